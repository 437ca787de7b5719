#pragma once
// The reference book article screen.
#include "articles.h"

class TForm38 : public TArticleScreen {
  Q_OBJECT
 public:
  TForm38() : TArticleScreen(kArticleScreens[2]) {}
};

extern TForm38* Form38;
