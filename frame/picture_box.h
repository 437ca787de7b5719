#pragma once
// A small window that shows one picture: the figure viewer and the spare picture window are both
// made from it, each with its own form and picture settings.
#include "controls.h"
#include "forms.h"

struct PictureBoxSpec {
  FormSpec form;
  ImageSpec image;
  bool okCloses = false;  // the hidden OK button is the form's default and closes it
};

class TPictureBox : public TForm {
  Q_OBJECT
 public:
  explicit TPictureBox(const PictureBoxSpec& spec);
  TImage* Image1;
  TButton* OKButton;  // never shown
  void OKButtonClick(QObject* sender);
};
