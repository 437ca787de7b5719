#pragma once
// The exercise chooser.
#include "frame.h"

class TForm5 : public TScreen {
  Q_OBJECT
 public:
  TForm5();
  void FormCreate(QObject* sender);
};

extern TForm5* Form5;
