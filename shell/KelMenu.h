#pragma once
// The mode menu: five working modes of the tutorial.
#include "frame.h"

class TForm2 : public TScreen {
  Q_OBJECT
 public:
  TForm2();
  TImage* Image1;
  TBitBtn *BitBtn1, *BitBtn9, *BitBtn6, *BitBtn7, *BitBtn8;
  void FormCreate(QObject* sender);
};

extern TForm2* Form2;
