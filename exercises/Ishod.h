#pragma once
// The listing viewer: an example program's source beside the exercise screen.
#include "controls.h"
#include "forms.h"

class TAboutBox3 : public TForm {
  Q_OBJECT
 public:
  TAboutBox3();
  TRichEdit* RichEdit1;
  TBitBtn *BitBtn1, *BitBtn2;
  TButton* OKButton;
  void BitBtn1Click(QObject* sender);
  void BitBtn2Click(QObject* sender);
  void OKButtonClick(QObject* sender);
};

extern TAboutBox3* AboutBox3;
