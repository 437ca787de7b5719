#include "KelTop03.h"
#include "Ishod.h"
#include "Karta.h"
#include "KelPict.h"

TForm35* Form35 = nullptr;
std::array<bool, 9> SampleProgramFlags{};

TForm35::TForm35() : TScreen(kFrames[3]) { OnCreate = [this](QObject* s) { FormCreate(s); }; }

void TForm35::FormCreate(QObject*) {
  ShadeFooter();
  SetActiveControl(NavPanel);
}

void TForm35::BeforeOpeningPlayers() { SampleProgramFlags.fill(false); }

void TForm35::LeaveSteps() {
  AboutBox1->Close();
  AboutBox2->Close();
  AboutBox3->Close();
}
