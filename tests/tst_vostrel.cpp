#include "Unit1.h"
#include "application.h"
#include "dialogs.h"
#include "patience.h"
#include "sysutils.h"
#include "vcl_error.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

using vostrel::Form1;

namespace {
// The error's text ends in a letter, so the error box adds a full stop to it.
const QString kEmptyNotInteger = QStringLiteral("'' is not a valid integer value.");

// Feeds the given draws in turn and records the range asked for with each.
struct FixedDraws {
  std::vector<int> draws;
  std::vector<int> ranges;
  std::size_t next = 0;
  vostrel::RandomSource Source() {
    return [this](int range) {
      ranges.push_back(range);
      return draws[next++ % draws.size()];
    };
  }
};

// The first draws in 0..100 that give pairwise different elements, so each cell tells its draw.
std::vector<int> DistinctDraws(std::size_t count) {
  std::vector<int> draws;
  std::set<int> seen;
  for (int r = 0; r <= 100 && draws.size() < count; ++r)
    if (seen.insert(vostrel::ElementFor(r)).second) draws.push_back(r);
  return draws;
}

struct Results {
  int min = INT_MAX, max = INT_MIN, diag = 0, sum = 0;
};

// Computed here from the texts the grid shows, independently of the form's own code.
Results FromGrid(const TStringGrid* g) {
  Results res;
  for (int c = 1; c <= 5; ++c)
    for (int r = 1; r <= 5; ++r) {
      bool ok = false;
      const int v = g->Cells(c, r).toInt(&ok);
      if (!ok) continue;
      res.min = std::min(res.min, v);
      res.max = std::max(res.max, v);
      res.sum += v;
      if (c == r) res.diag += v;
    }
  return res;
}
}  // namespace

class TestVostrel : public QObject {
  Q_OBJECT
 private:
  TApplication* app_ = nullptr;
  QList<DialogCall> dialogs_;
  FixedDraws fixed_;

  vostrel::TForm1* F() { return Form1; }
  std::array<TCheckBox*, 4> Boxes() { return {F()->CheckBox1, F()->CheckBox2, F()->CheckBox3, F()->CheckBox4}; }
  std::array<TEdit*, 4> Edits() { return {F()->Edit1, F()->Edit2, F()->Edit3, F()->Edit4}; }
  void Tick(int mask) {
    for (int k = 0; k < 4; ++k) Boxes()[k]->SetChecked(mask & (1 << k));
  }
  void SetSentinels() {
    for (int k = 0; k < 4; ++k) Edits()[k]->SetText(QStringLiteral("s%1").arg(k + 1));
  }
  QStringList EditTexts() {
    QStringList out;
    for (TEdit* e : Edits()) out << e->Text();
    return out;
  }
  void ClickFill() { QTest::mouseClick(F()->Button1, Qt::LeftButton); }
  void ClickCompute() { QTest::mouseClick(F()->Button2, Qt::LeftButton); }
  void FillWith(std::vector<int> draws) {
    fixed_ = FixedDraws{std::move(draws)};
    vostrel::SetRandomSource(fixed_.Source());
    ClickFill();
  }

 private slots:
  void init() {
    dialogs_.clear();
    SetDialogHandler([this](const DialogCall& call) {
      dialogs_.append(call);
      return int(mrOk);
    });
    vostrel::SetRandomSource({});
    app_ = new TApplication;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->ShowMainForm();
  }

  void cleanup() {
    delete app_;
    app_ = nullptr;
    vostrel::SetRandomSource({});
    SetDialogHandler({});
    QVERIFY(Form1 == nullptr);
  }

  // --- the window ---------------------------------------------------------------------------

  void windowSettings() {
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(Form1));
    QCOMPARE(Application->Forms().size(), std::size_t(1));
    QCOMPARE(F()->objectName(), QStringLiteral("Form1"));
    QCOMPARE(F()->Caption(), QStringLiteral("Обработка двумерного массива"));
    QCOMPARE(F()->ClientSize(), QSize(542, 366));
    QCOMPARE(F()->Client()->size(), QSize(542, 366));
    QCOMPARE(F()->BorderStyle(), TBorderStyle::bsSingle);
    QCOMPARE(F()->Position(), TPosition::poDesigned);
    QCOMPARE(F()->pos(), QPoint(476, 0));
    QCOMPARE(F()->Color(), clBtnFace);
    const Qt::WindowFlags flags = F()->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(F()->font().pixelSize(), 11);
    QVERIFY(Application->Title.isEmpty());
  }

  void controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::newRow("grid") << "StringGrid1"
                          << "client" << QRect(32, 24, 393, 153) << "";
    QTest::newRow("fill") << "Button1"
                          << "client" << QRect(448, 88, 75, 25) << "Заполнить";
    QTest::newRow("compute") << "Button2"
                             << "client" << QRect(448, 208, 75, 25) << "Вычислить";
    QTest::newRow("exit") << "Button3"
                          << "client" << QRect(448, 312, 75, 25) << "ВЫХОД";
    QTest::newRow("group") << "GroupBox1"
                           << "client" << QRect(32, 200, 329, 137) << "Определить";
    QTest::newRow("min box") << "CheckBox1"
                             << "GroupBox1" << QRect(24, 24, 177, 17) << "Минимальный элемент";
    QTest::newRow("max box") << "CheckBox2"
                             << "GroupBox1" << QRect(24, 48, 169, 17) << "Максимальный элемент";
    QTest::newRow("diag box") << "CheckBox3"
                              << "GroupBox1" << QRect(24, 72, 225, 17) << "Сумма на главной диагонали";
    QTest::newRow("sum box") << "CheckBox4"
                             << "GroupBox1" << QRect(24, 96, 169, 17) << "Сумма всех элементов массива";
    QTest::newRow("edit1") << "Edit1"
                           << "GroupBox1" << QRect(256, 24, 41, 21) << "";
    QTest::newRow("edit2") << "Edit2"
                           << "GroupBox1" << QRect(256, 48, 41, 21) << "";
    QTest::newRow("edit3") << "Edit3"
                           << "GroupBox1" << QRect(256, 72, 41, 21) << "";
    QTest::newRow("edit4") << "Edit4"
                           << "GroupBox1" << QRect(256, 96, 41, 21) << "";
  }

  void controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    auto* w = F()->findChild<QWidget*>(name);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->geometry(), rect);
    if (auto* b = qobject_cast<TButton*>(w)) QCOMPARE(b->text(), text);
    if (auto* g = qobject_cast<TGroupBox*>(w)) QCOMPARE(g->Caption(), text);
    if (auto* c = qobject_cast<TCheckBox*>(w)) {
      QCOMPARE(c->Caption(), text);
      QVERIFY(!c->Checked());
    }
    if (auto* e = qobject_cast<TEdit*>(w)) {
      QCOMPARE(e->Text(), text);
      QVERIFY(e->ReadOnly());
    }
  }

  void gridSettings() {
    TStringGrid* g = F()->StringGrid1;
    QCOMPARE(g->ColCount(), 6);
    QCOMPARE(g->RowCount(), 6);
    QCOMPARE(g->FixedCols(), 1);
    QCOMPARE(g->FixedRows(), 1);
    QCOMPARE(g->DefaultColWidth(), 64);
    QCOMPARE(g->DefaultRowHeight(), 24);
    QCOMPARE(g->GridLineWidth(), 1);
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 6; ++r) QVERIFY(g->Cells(c, r).isEmpty());
    // Every cell is whole inside the control: nothing to scroll to.
    const QRect inside = g->rect().adjusted(2, 2, -2, -2);
    QVERIFY(inside.contains(g->CellRect(5, 5)));
    QCOMPARE(g->CellRect(1, 1).size(), QSize(64, 24));
    QCOMPARE(g->CellRect(2, 1).left() - g->CellRect(1, 1).left(), 65);
    QCOMPARE(g->CellRect(1, 2).top() - g->CellRect(1, 1).top(), 25);
    QCOMPARE(g->focusPolicy(), Qt::StrongFocus);
  }

  void gridColours() {
    TStringGrid* g = F()->StringGrid1;
    const QImage shot = g->grab().toImage();
    auto inCell = [&](int c, int r) { return shot.pixelColor(g->CellRect(c, r).center() + QPoint(20, 5)); };
    QCOMPARE(inCell(0, 2), ToQColor(clBtnFace));
    QCOMPARE(inCell(3, 0), ToQColor(clBtnFace));
    QCOMPARE(inCell(2, 2), ToQColor(clWindow));
    QCOMPARE(inCell(5, 5), ToQColor(clWindow));
    // A one-pixel line between two data cells, then the next cell.
    const QRect cell = g->CellRect(2, 3);
    const QPoint line(cell.right() + 1, cell.center().y());
    QVERIFY(shot.pixelColor(line) != ToQColor(clWindow));
    QCOMPARE(shot.pixelColor(line + QPoint(1, 0)), ToQColor(clWindow));
  }

  void gridIsReadOnly() {
    FillWith({7});
    TStringGrid* g = F()->StringGrid1;
    g->setFocus();
    QStringList before;
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 6; ++r) before << g->Cells(c, r);
    const QPoint centre = g->CellRect(2, 2).center();
    QTest::mouseDClick(g, Qt::LeftButton, {}, centre);
    QTest::keyClicks(g, "12");
    QTest::keyClick(g, Qt::Key_F2);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Backspace);
    QTest::keyClick(g, Qt::Key_Delete);
    QStringList after;
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 6; ++r) after << g->Cells(c, r);
    QCOMPARE(after, before);
    QVERIFY(g->findChildren<QLineEdit*>().isEmpty());
  }

  void gridNavigationStaysInData() {
    TStringGrid* g = F()->StringGrid1;
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(1, 1));
    QTest::keyClick(g, Qt::Key_Left);
    QTest::keyClick(g, Qt::Key_Up);
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(1, 1));
    QTest::keyClick(g, Qt::Key_Right);
    QTest::keyClick(g, Qt::Key_Down);
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(2, 2));
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(5, 5));
    QTest::mouseClick(g, Qt::LeftButton, {}, g->CellRect(0, 3).center());  // a header cell
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(5, 5));
    QTest::mouseClick(g, Qt::LeftButton, {}, g->CellRect(3, 4).center());
    QCOMPARE(QPoint(g->Col(), g->Row()), QPoint(3, 4));
  }

  void tabOrder() {
    F()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(F(), kPatience));
    F()->StringGrid1->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(F()->StringGrid1));
    QStringList order{F()->StringGrid1->objectName()};
    for (int k = 0; k < 12; ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"StringGrid1", "Button1", "Button2", "Button3", "CheckBox1", "CheckBox2", "CheckBox3",
                                 "CheckBox4", "Edit1", "Edit2", "Edit3", "Edit4", "StringGrid1"}));
  }

  // --- Заполнить ----------------------------------------------------------------------------

  void drawToText_data() {
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1") << 1 << "84";
    QTest::newRow("2") << 2 << "91";
    QTest::newRow("3") << 3 << "14";
    QTest::newRow("4") << 4 << "-76";
    QTest::newRow("5") << 5 << "-96";
    QTest::newRow("11") << 11 << "-100";
    QTest::newRow("33") << 33 << "100";
    QTest::newRow("55") << 55 << "-100";
    QTest::newRow("77") << 77 << "100";
    QTest::newRow("99") << 99 << "-100";
    QTest::newRow("100") << 100 << "-51";
  }

  void drawToText() {
    QFETCH(int, draw);
    QFETCH(QString, text);
    FillWith({draw});
    for (int c = 1; c <= 5; ++c)
      for (int r = 1; r <= 5; ++r) QCOMPARE(F()->StringGrid1->Cells(c, r), text);
  }

  void elementRange() {
    std::set<int> values;
    for (int r = 0; r <= 100; ++r) values.insert(vostrel::ElementFor(r));
    QCOMPARE(values.size(), std::size_t(85));
    QCOMPARE(*values.begin(), -100);
    QCOMPARE(*values.rbegin(), 100);
  }

  void headersAfterFill() {
    FillWith({3});
    TStringGrid* g = F()->StringGrid1;
    QVERIFY(g->Cells(0, 0).isEmpty());
    for (int k = 1; k <= 5; ++k) {
      QCOMPARE(g->Cells(0, k), QString::number(k));
      QCOMPARE(g->Cells(k, 0), QString::number(k));
    }
  }

  void drawsGoDownColumns() {
    const std::vector<int> draws = DistinctDraws(25);
    QCOMPARE(draws.size(), std::size_t(25));
    FillWith(draws);
    QCOMPARE(fixed_.ranges, std::vector<int>(25, 101));
    for (int k = 0; k < 25; ++k)
      QCOMPARE(F()->StringGrid1->Cells(1 + k / 5, 1 + k % 5), QString::number(vostrel::ElementFor(draws[k])));
  }

  void clockSeededFillsDiffer() {
    std::set<int> possible;
    for (int r = 0; r <= 100; ++r) possible.insert(vostrel::ElementFor(r));
    auto texts = [this, &possible] {
      QStringList out;
      for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r) {
          const QString t = F()->StringGrid1->Cells(c, r);
          bool ok = false;
          const int v = t.toInt(&ok);
          if (!ok || !possible.count(v)) return QStringList{QStringLiteral("bad ") + t};
          out << t;
        }
      return out;
    };
    ClickFill();
    const QStringList first = texts();
    ClickFill();
    const QStringList second = texts();
    QVERIFY(!first.first().startsWith("bad"));
    QVERIFY(!second.first().startsWith("bad"));
    QVERIFY(first != second);
  }

  // --- Вычислить ----------------------------------------------------------------------------

  void computeCombinations_data() {
    QTest::addColumn<int>("mask");
    for (int mask = 0; mask < 16; ++mask)
      QTest::newRow(
          qPrintable(QStringLiteral("boxes %1%2%3%4")
                         .arg(mask & 1 ? "1" : "-", mask & 2 ? "2" : "-", mask & 4 ? "3" : "-", mask & 8 ? "4" : "-")))
          << mask;
  }

  void computeCombinations() {
    QFETCH(int, mask);
    std::vector<int> draws;
    for (int k = 0; k < 25; ++k) draws.push_back((k * 37 + 5) % 101);
    FillWith(draws);
    const Results want = FromGrid(F()->StringGrid1);
    SetSentinels();
    Tick(mask);
    ClickCompute();
    QVERIFY(dialogs_.isEmpty());
    const QStringList expected{
        mask & 1 ? QString::number(want.min) : QString(), mask & 2 ? QString::number(want.max) : QString(),
        mask & 4 ? QString::number(want.diag) : QString(), mask & 8 ? QString::number(want.sum) : QString()};
    QCOMPARE(EditTexts(), expected);
  }

  void repeatComputeAndUntick() {
    FillWith({1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 0, 2});
    Tick(15);
    ClickCompute();
    const QStringList first = EditTexts();
    const Results want = FromGrid(F()->StringGrid1);
    QCOMPARE(first, (QStringList{QString::number(want.min), QString::number(want.max), QString::number(want.diag),
                                 QString::number(want.sum)}));
    ClickCompute();
    QCOMPARE(EditTexts(), first);
    QTest::mouseClick(F()->CheckBox2, Qt::LeftButton);
    QVERIFY(!F()->CheckBox2->Checked());
    ClickCompute();
    QCOMPARE(EditTexts(), (QStringList{first[0], QString(), first[2], first[3]}));
    QVERIFY(dialogs_.isEmpty());
  }

  void diagonalIsMainOnly() {
    TStringGrid* g = F()->StringGrid1;
    g->SetCells(0, 0, "junk");  // the header corner is never read
    for (int c = 1; c <= 5; ++c)
      for (int r = 1; r <= 5; ++r) g->SetCells(c, r, c == r ? QString::number(c * 10) : QStringLiteral("1000"));
    g->SetCells(5, 1, "-7000");  // the other diagonal
    Tick(4);
    ClickCompute();
    QVERIFY(dialogs_.isEmpty());
    QCOMPARE(F()->Edit3->Text(), QStringLiteral("150"));
  }

  void emptyCellAfterFill() {
    FillWith({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    TStringGrid* g = F()->StringGrid1;
    g->SetCells(3, 2, QString());
    const Results want = FromGrid(g);  // without the emptied cell
    Tick(8);
    ClickCompute();
    QVERIFY(dialogs_.isEmpty());
    QCOMPARE(F()->Edit4->Text(), QString::number(want.sum));

    SetSentinels();
    Tick(1 | 8);
    ClickCompute();
    QCOMPARE(dialogs_.size(), 1);
    QCOMPARE(dialogs_[0].text, kEmptyNotInteger);
    QCOMPARE(EditTexts(), (QStringList{"s1", "s2", "s3", "s4"}));
  }

  void beforeFirstFill_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<bool>("fails");
    QTest::newRow("none") << 0 << QStringList{"", "", "", ""} << false;
    QTest::newRow("1") << 1 << QStringList{"s1", "s2", "s3", "s4"} << true;
    QTest::newRow("2") << 2 << QStringList{"", "s2", "s3", "s4"} << true;
    QTest::newRow("3") << 4 << QStringList{"", "", "s3", "s4"} << true;
    QTest::newRow("4") << 8 << QStringList{"", "", "", "0"} << false;
    QTest::newRow("1+2+3+4") << 15 << QStringList{"s1", "s2", "s3", "s4"} << true;
    QTest::newRow("2+3+4") << 14 << QStringList{"", "s2", "s3", "s4"} << true;
    QTest::newRow("3+4") << 12 << QStringList{"", "", "s3", "s4"} << true;
    QTest::newRow("1+4") << 9 << QStringList{"s1", "s2", "s3", "s4"} << true;
  }

  void beforeFirstFill() {
    QFETCH(int, mask);
    QFETCH(QStringList, edits);
    QFETCH(bool, fails);
    SetSentinels();
    Tick(mask);
    ClickCompute();
    QCOMPARE(EditTexts(), edits);
    if (fails) {
      QCOMPARE(dialogs_.size(), 1);
      QCOMPARE(dialogs_[0].kind, DialogCall::Error);
      QCOMPARE(dialogs_[0].text, kEmptyNotInteger);
      // No title is set, so the box carries the executable's name.
      QCOMPARE(dialogs_[0].caption, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    } else {
      QVERIFY(dialogs_.isEmpty());
    }
    // The program goes on: a fill then makes the same computation succeed.
    FillWith({2});
    dialogs_.clear();
    ClickCompute();
    QVERIFY(dialogs_.isEmpty());
    QCOMPARE(F()->Edit1->Text(), mask & 1 ? QStringLiteral("91") : QString());
  }

  // --- ВЫХОД --------------------------------------------------------------------------------

  void exitEndsProgram() {
    QVERIFY(!Application->Terminated());
    QTest::mouseClick(F()->Button3, Qt::LeftButton);
    QVERIFY(Application->Terminated());
    QVERIFY(dialogs_.isEmpty());
  }

  // --- StrToInt -----------------------------------------------------------------------------

  void strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("negative") << "-100" << true << -100;
    QTest::newRow("leading blank") << " 5" << true << 5;
    QTest::newRow("leading blanks and sign") << "   -12" << true << -12;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1f" << true << 31;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    QTest::newRow("largest") << "2147483647" << true << INT_MAX;
    QTest::newRow("smallest") << "-2147483648" << true << INT_MIN;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << " " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("trailing blank") << "1 " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    QTest::newRow("hex too large") << "$100000000" << false << 0;
    QTest::newRow("hex digit in decimal") << "1F" << false << 0;
  }

  void strToInt() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    if (ok) {
      QCOMPARE(StrToInt(text), value);
      return;
    }
    try {
      StrToInt(text);
      QFAIL("accepted");
    } catch (const EConvertError& e) {
      QCOMPARE(e.Message, QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    }
  }

  void intToStr() {
    QCOMPARE(IntToStr(0), QStringLiteral("0"));
    QCOMPARE(IntToStr(-51), QStringLiteral("-51"));
    QCOMPARE(IntToStr(INT_MIN), QStringLiteral("-2147483648"));
    QCOMPARE(StrToInt(IntToStr(INT_MAX)), INT_MAX);
  }
};

QTEST_MAIN(TestVostrel)
#include "tst_vostrel.moc"
