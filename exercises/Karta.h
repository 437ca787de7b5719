#pragma once
// The spare picture window: created with the others, never shown.
#include "controls.h"
#include "forms.h"

class TAboutBox2 : public TForm {
  Q_OBJECT
 public:
  TAboutBox2();
  TImage* Image1;
  TButton* OKButton;
  void OKButtonClick(QObject* sender);
};

extern TAboutBox2* AboutBox2;
