#pragma once
// The Object Pascal article screen.
#include "articles.h"

class TForm37 : public TArticleScreen {
  Q_OBJECT
 public:
  TForm37() : TArticleScreen(kArticleScreens[1]) {}
};

extern TForm37* Form37;
