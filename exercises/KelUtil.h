#pragma once
// The exercise chooser: sixty exercises in four series of fifteen.
#include "frame.h"

#include <array>

struct ExerciseEntry {
  int series;  // 1 to 4
  int number;  // 1 to 15
  const char* panel;
  const char* caption;  // on the chooser
};

// The exercise catalogue, in series and number order.
extern const std::array<ExerciseEntry, 60> kExercises;

// The ExerciseFlags slot of exercise S:NN.
constexpr int ExerciseSlot(int series, int number) { return (series - 1) * 30 + (number - 1); }

class TForm5 : public TScreen {
  Q_OBJECT
 public:
  TForm5();
  std::array<TPanel*, 4> SeriesHeaders;   // Panel7 to Panel10
  std::array<TPanel*, 60> ExercisePanels;  // in catalogue order
  void FormCreate(QObject* sender);
  void ExerciseClick(std::size_t exercise);
};

extern TForm5* Form5;
