#pragma once
// The exercise chooser: sixty exercises in four series of fifteen.
#include "exercise_catalogue.h"
#include "frame.h"

#include <array>

class TForm5 : public TScreen {
  Q_OBJECT
 public:
  TForm5();
  std::array<TPanel*, 4> SeriesHeaders;    // Panel7 to Panel10
  std::array<TPanel*, 60> ExercisePanels;  // in catalogue order
  void FormCreate(QObject* sender);
  void ExerciseClick(std::size_t exercise);
};

extern TForm5* Form5;
