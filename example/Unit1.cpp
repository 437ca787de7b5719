#include "Unit1.h"
#include "sysutils.h"

#include <chrono>
#include <cmath>
#include <random>

namespace vostrel {

TForm1* Form1 = nullptr;

// The loop counters of both handlers, shared as in the original unit.
int i = 0;  // column
int j = 0;  // row

namespace {

constexpr FormSpec kForm{
    .name = "Form1",
    .caption = "Обработка двумерного массива",
    .border = TBorderStyle::bsSingle,
    .icons = biSystemMenu | biMinimize,
    .clientWidth = 542,
    .clientHeight = 366,
    .color = clBtnFace,
    .font = {.name = "MS Sans Serif", .height = -11},
    .position = TPosition::poDesigned,
    .left = 476,
    .top = 0,
};

constexpr StringGridSpec kGrid{
    .name = "StringGrid1",
    .left = 32,
    .top = 24,
    .width = 393,
    .height = 153,
    .colCount = 6,
    .rowCount = 6,
    .fixedCols = 1,
    .fixedRows = 1,
    .defaultColWidth = 64,
    .defaultRowHeight = 24,
    .gridLineWidth = 1,
};

// clang-format off
constexpr std::array<ButtonSpec, 3> kButtons{{
    {.name = "Button1", .left = 448, .top = 88, .width = 75, .height = 25, .caption = "Заполнить"},
    {.name = "Button2", .left = 448, .top = 208, .width = 75, .height = 25, .caption = "Вычислить"},
    {.name = "Button3", .left = 448, .top = 312, .width = 75, .height = 25, .caption = "ВЫХОД"},
}};
// clang-format on

constexpr GroupBoxSpec kGroup{
    .name = "GroupBox1", .left = 32, .top = 200, .width = 329, .height = 137, .caption = "Определить"};

// clang-format off
constexpr std::array<CheckBoxSpec, 4> kChecks{{
    {.name = "CheckBox1", .left = 24, .top = 24, .width = 177, .height = 17, .caption = "Минимальный элемент"},
    {.name = "CheckBox2", .left = 24, .top = 48, .width = 169, .height = 17, .caption = "Максимальный элемент"},
    {.name = "CheckBox3", .left = 24, .top = 72, .width = 225, .height = 17, .caption = "Сумма на главной диагонали"},
    {.name = "CheckBox4", .left = 24, .top = 96, .width = 169, .height = 17, .caption = "Сумма всех элементов массива"},
}};
// clang-format on

// clang-format off
constexpr std::array<EditSpec, 4> kEdits{{
    {.name = "Edit1", .left = 256, .top = 24, .width = 41, .height = 21, .readOnly = true},
    {.name = "Edit2", .left = 256, .top = 48, .width = 41, .height = 21, .readOnly = true},
    {.name = "Edit3", .left = 256, .top = 72, .width = 41, .height = 21, .readOnly = true},
    {.name = "Edit4", .left = 256, .top = 96, .width = 41, .height = 21, .readOnly = true},
}};
// clang-format on

static_assert(kButtons.size() == 3 && kChecks.size() == 4 && kEdits.size() == 4);
static_assert(kGrid.colCount * (kGrid.defaultColWidth + kGrid.gridLineWidth) - kGrid.gridLineWidth + 4 <= kGrid.width,
              "every column fits without scrolling");
static_assert(kGrid.rowCount * (kGrid.defaultRowHeight + kGrid.gridLineWidth) - kGrid.gridLineWidth + 4 <= kGrid.height,
              "every row fits without scrolling");

constexpr int kDrawRange = 101;  // draws 0 .. 100

std::mt19937& Engine() {
  static std::mt19937 engine;
  return engine;
}

// A fresh seed at every fill, fine enough that quick repeated fills differ.
void Randomize() {
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(std::uint64_t(ticks) >> 32)};
  Engine().seed(seed);
}

int DefaultRandom(int range) { return std::uniform_int_distribution<int>(0, range - 1)(Engine()); }

RandomSource& Source() {
  static RandomSource source;
  return source;
}

int Random(int range) { return Source() ? Source()(range) : DefaultRandom(range); }

int Value(TStringGrid* grid, int col, int row) { return StrToInt(grid->Cells(col, row)); }

}  // namespace

void SetRandomSource(RandomSource source) { Source() = std::move(source); }

int ElementFor(int draw) {
  // Ties cannot occur for whole radians, so the rounding mode does not matter here.
  return static_cast<int>(std::lround(std::sin(double(draw)) * 100.0));
}

TForm1::TForm1() : TForm(kForm) {
  QWidget* client = Client();
  StringGrid1 = new TStringGrid(client, kGrid);
  Button1 = new TButton(client, kButtons[0]);
  Button2 = new TButton(client, kButtons[1]);
  Button3 = new TButton(client, kButtons[2]);
  GroupBox1 = new TGroupBox(client, kGroup);
  CheckBox1 = new TCheckBox(GroupBox1, kChecks[0]);
  CheckBox2 = new TCheckBox(GroupBox1, kChecks[1]);
  CheckBox3 = new TCheckBox(GroupBox1, kChecks[2]);
  CheckBox4 = new TCheckBox(GroupBox1, kChecks[3]);
  Edit1 = new TEdit(GroupBox1, kEdits[0]);
  Edit2 = new TEdit(GroupBox1, kEdits[1]);
  Edit3 = new TEdit(GroupBox1, kEdits[2]);
  Edit4 = new TEdit(GroupBox1, kEdits[3]);

  const std::array<QWidget*, 12> tabOrder{StringGrid1, Button1,   Button2, Button3, CheckBox1, CheckBox2,
                                          CheckBox3,   CheckBox4, Edit1,   Edit2,   Edit3,     Edit4};
  for (std::size_t k = 1; k < tabOrder.size(); ++k) QWidget::setTabOrder(tabOrder[k - 1], tabOrder[k]);

  Button1->OnClick = [this](QObject* sender) { Button1Click(sender); };
  Button2->OnClick = [this](QObject* sender) { Button2Click(sender); };
  Button3->OnClick = [this](QObject* sender) { Button3Click(sender); };
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::Button1Click(QObject*) {
  Randomize();
  TStringGrid* g = StringGrid1;
  i = 0;
  for (j = 1; j <= g->RowCount() - 1; ++j) g->SetCells(i, j, IntToStr(j));
  j = 0;
  for (i = 1; i <= g->ColCount() - 1; ++i) g->SetCells(i, j, IntToStr(i));
  for (i = 1; i <= g->ColCount() - 1; ++i)
    for (j = 1; j <= g->RowCount() - 1; ++j) g->SetCells(i, j, IntToStr(ElementFor(Random(kDrawRange))));
}

void TForm1::Button2Click(QObject*) {
  TStringGrid* g = StringGrid1;
  if (CheckBox1->Checked()) {
    int m = Value(g, 1, 1);
    for (i = 1; i <= g->ColCount() - 1; ++i)
      for (j = 1; j <= g->RowCount() - 1; ++j)
        if (Value(g, i, j) < m) m = Value(g, i, j);
    Edit1->SetText(IntToStr(m));
  } else {
    Edit1->SetText(QString());
  }
  if (CheckBox2->Checked()) {
    int m = Value(g, 1, 1);
    for (i = 1; i <= g->ColCount() - 1; ++i)
      for (j = 1; j <= g->RowCount() - 1; ++j)
        if (Value(g, i, j) > m) m = Value(g, i, j);
    Edit2->SetText(IntToStr(m));
  } else {
    Edit2->SetText(QString());
  }
  if (CheckBox3->Checked()) {
    int s = 0;
    for (i = 1; i <= g->ColCount() - 1; ++i) s += Value(g, i, i);
    Edit3->SetText(IntToStr(s));
  } else {
    Edit3->SetText(QString());
  }
  if (CheckBox4->Checked()) {
    int t = 0;
    for (j = 1; j <= g->RowCount() - 1; ++j)
      for (i = 1; i <= g->ColCount() - 1; ++i)
        if (!g->Cells(i, j).isEmpty()) t += Value(g, i, j);
    Edit4->SetText(IntToStr(t));
  } else {
    Edit4->SetText(QString());
  }
}

void TForm1::Button3Click(QObject*) { Close(); }

}  // namespace vostrel
