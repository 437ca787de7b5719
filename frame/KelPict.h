#pragma once
// The figure viewer shared by every screen with figures.
#include "picture_box.h"

class TAboutBox1 : public TPictureBox {
  Q_OBJECT
 public:
  TAboutBox1();
};

extern TAboutBox1* AboutBox1;

// Closes the viewer, sizes and titles it for the figure, loads the picture and shows it again.
// W and H are the whole window's size, w and h the picture area's.
void ShowFigure(const QString& title, const QString& file, int W, int H, int w, int h);
