#pragma once
// The Delphi environment article screen.
#include "articles.h"

class TForm36 : public TArticleScreen {
  Q_OBJECT
 public:
  TForm36();
};

extern TForm36* Form36;
extern const ArticleScreenSpec kEnvironmentScreen;
