#pragma once
// The reference-book screen.
#include "articles.h"

class TForm38 : public TArticleScreen {
  Q_OBJECT
 public:
  TForm38();
};

extern TForm38* Form38;
extern const ArticleScreenSpec kReferenceScreen;
