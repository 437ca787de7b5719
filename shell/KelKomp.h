#pragma once
// The VCL component reference.
#include "frame.h"

#include <array>

class TForm59 : public TScreen {
  Q_OBJECT
 public:
  TForm59();
  TRichEdit* RichEdit1;
  void FormCreate(QObject* sender);
 protected:
  void LeaveSteps() override;
};

extern TForm59* Form59;
// One flag per palette page and class group.
extern std::array<bool, 9> PageFlags;
extern const char* const kKompWelcome;
