#include "picture_box.h"

TPictureBox::TPictureBox(const PictureBoxSpec& spec) : TForm(spec.form) {
  Image1 = new TImage(Client(), spec.image);
  OKButton = new TButton(Client(), {.name = "OKButton",
                                    .left = 112,
                                    .top = 180,
                                    .width = 75,
                                    .height = 25,
                                    .caption = "OK",
                                    .isDefault = spec.okCloses});
  OKButton->hide();
  if (spec.okCloses) OKButton->OnClick = [this](QObject* s) { OKButtonClick(s); };
}

void TPictureBox::OKButtonClick(QObject*) { Close(); }
