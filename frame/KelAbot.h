#pragma once
// The about box: a small borderless window over the screen, gone as soon as the pupil turns away.
#include "controls.h"
#include "forms.h"

class TAboutBox : public TForm {
  Q_OBJECT
 public:
  TAboutBox();
  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel *ProductName, *Version, *Comments;
  TButton* OKButton;
  void OKButtonClick(QObject* sender);
};

extern TAboutBox* AboutBox;
