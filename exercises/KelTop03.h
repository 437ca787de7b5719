#pragma once
// The exercise screen.
#include "frame.h"

#include <array>

class TForm35 : public TScreen {
  Q_OBJECT
 public:
  TForm35();
  void FormCreate(QObject* sender);
 protected:
  void BeforeOpeningPlayers() override;
  void LeaveSteps() override;
};

extern TForm35* Form35;
// The sample program of exercise 4:15 started last, one flag per program.
extern std::array<bool, 9> SampleProgramFlags;
