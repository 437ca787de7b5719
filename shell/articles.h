#pragma once
// What the three article screens share: the list box on the left, the article view on the
// right, the decorations in the list box's corner and the welcome text.
#include "frame.h"

#include <vector>

struct ArticleScreenSpec {
  int frame;  // index into kFrames
  ImageSpec flag, smile;
  bool hideWithScreen;
  bool hasMarker;
  ImageSpec marker;
  int viewTop;
  const char* welcome;
  int articleCount;
};

class TArticleScreen : public TScreen {
  Q_OBJECT
 public:
  explicit TArticleScreen(const ArticleScreenSpec& spec);
  TGroupBox* GroupBox1;
  TRichEdit* RichEdit1;
  std::vector<bool> ArticleFlags;
  void FormCreate(QObject* sender);
  const ArticleScreenSpec& ArticleSpec() const { return spec_; }

 protected:
  void LeaveSteps() override;

 private:
  const ArticleScreenSpec& spec_;
};

extern const std::array<ArticleScreenSpec, 3> kArticleScreens;
