#pragma once
// The spare picture window: created with the others, never shown.
#include "picture_box.h"

class TAboutBox2 : public TPictureBox {
  Q_OBJECT
 public:
  TAboutBox2();
};

extern TAboutBox2* AboutBox2;
