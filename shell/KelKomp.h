#pragma once
// The VCL component reference: palette pages and class groups, their component slots, and
// three single-level articles.
#include "frame.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

// One component of a page: the caption of its slot and its article.
struct Component {
  const char* caption;          // on the slot
  const char* file;             // its article
  const char* title = nullptr;  // put into Panel28; none: the same as the caption
  const char* kind = "";        // put into Panel29; only on the TComponent page
  constexpr const char* Title() const { return title ? title : caption; }
};

struct ComponentPage {
  const char* panel;
  const char* caption;
  int left, top, width;  // inside GroupBox2
  TColor colour;         // the group colour
  const char* pageTitle;
  const char* kind;
  const char* groupCaption;
  const char* overview;
  bool focusArticle = false;              // the DIALOGS page puts the focus into the article
  std::span<const Component> components;  // in slot order: positions 1 to n
};

struct SingleLevelArticle {
  const char* panel;
  const char* caption;
  int left, width;
  TColor colour;
  const char* pageTitle;
  const char* kind;
  const char* itemTitle;
  const char* file;
};

extern const std::array<ComponentPage, 9> kComponentPages;
extern const std::array<SingleLevelArticle, 3> kSingleLevelArticles;
extern const char* const kKompWelcome;

class TForm59 : public TScreen {
  Q_OBJECT
 public:
  TForm59();
  TGroupBox *GroupBox1, *GroupBox2;
  std::array<TPanel*, 9> PagePanels;    // Panel77 to Panel85
  std::array<TPanel*, 21> Slots;        // in position order
  std::array<TPanel*, 3> SinglePanels;  // Panel30, Panel31, Panel32
  TPanel *Panel27, *Panel28, *Panel29;
  TRichEdit* RichEdit1;

  void FormCreate(QObject* sender);
  void ChoosePage(std::size_t page);          // 0-based
  void ChooseSingleLevel(std::size_t entry);  // 0-based
  void SlotClick(std::size_t position);       // 1-based, as the slots count

 protected:
  void LeaveSteps() override;

 private:
  void ResetSlots(std::span<const Component> live);
};

extern TForm59* Form59;
// One flag per page entry, in page order.
extern std::array<bool, 9> PageFlags;
// One run per page, the flag of position k the k-th of its page's run.
extern std::array<bool, 91> ComponentFlags;

// The articles of the reference with their titles, for the sample tree.
std::vector<std::pair<const char*, const char*>> ComponentReferenceFiles();
