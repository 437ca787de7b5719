#pragma once
// The Object Pascal article screen, with its four language diagrams.
#include "articles.h"

#include <array>

class TForm37 : public TArticleScreen {
  Q_OBJECT
 public:
  TForm37();
  // Panel24, Panel25, Panel22, Panel23 from left to right.
  std::array<TPanel*, 4> DiagramPanels;
  void DiagramClick(std::size_t diagram);
};

extern TForm37* Form37;
extern const ArticleScreenSpec kLanguageScreen;
// One diagram per button, whatever article is chosen.
extern const std::array<FigureSpec, 4> kLanguageDiagrams;
