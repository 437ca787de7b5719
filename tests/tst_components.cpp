// The component reference: page entries, component slots, single-level articles.
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "frame.h"
#include "harness.h"

#include <QtTest>
#include <optional>

namespace {
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

QStringList SlotCaptions() {
  QStringList captions;
  for (TPanel* slot : Form59->Slots) captions << slot->Caption();
  return captions;
}

int LiveSlots() {
  int live = 0;
  for (TPanel* slot : Form59->Slots) live += slot->isEnabled();
  return live;
}

bool AllTeal() {
  return std::all_of(Form59->Slots.begin(), Form59->Slots.end(), [](TPanel* s) { return s->Color() == clTeal; });
}

int PlayCount() { return int(PlayerEvents().count(QStringLiteral("MediaPlayer1 Play"))); }
}  // namespace

class ComponentsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QVERIFY(tree_.emplace().Ok());
    ComponentFlags.fill(false);  // as at program start: creation leaves them alone
  }
  void cleanup() { tree_.reset(); }

  void welcome() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    QCOMPARE(Form59->Panel27->Caption(), QStringLiteral("НАЗВАНИЕ СТРАНИЦЫ"));
    QCOMPARE(Form59->Panel29->Caption(), QStringLiteral("КОМПОНЕНТ"));
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("Название"));
    QCOMPARE(Form59->GroupBox1->Caption(), QStringLiteral(" ВЫБОР КОМПОНЕНТА VCL "));
    QCOMPARE(Form59->GroupBox2->Caption(), QStringLiteral(" ВЫБОР СТРАНИЦЫ VCL ИЛИ КЛАССА "));
    QCOMPARE(SlotCaptions(), QStringList(21, QStringLiteral("---")));
    QCOMPARE(LiveSlots(), 0);
    QVERIFY(AllTeal());
    for (std::size_t p = 0; p < 9; ++p) QCOMPARE(Form59->PagePanels[p]->Color(), p < 6 ? clMaroon : clPurple);
    QCOMPARE(Form59->ActiveControl(), static_cast<QWidget*>(Form59->NavPanel));
    QVERIFY(Form59->RichEdit1->Text().contains(QStringLiteral("Библиотека визуальных компонентов VCL")));
    // The slots: seven rows of three, columns at 8, 96 and 168.
    QCOMPARE(Form59->Slots[0]->geometry(), QRect(8, 24, 89, 17));
    QCOMPARE(Form59->Slots[4]->geometry(), QRect(96, 48, 73, 17));
    QCOMPARE(Form59->Slots[20]->geometry(), QRect(168, 168, 57, 17));
    QCOMPARE(Form59->Slots[20]->objectName(), QStringLiteral("Panel26"));
    // A disabled slot ignores the click.
    kp::ClearEventLog();
    Click(Form59->Slots[0]);
    QCOMPARE(PlayCount(), 0);
  }

  void pages_data() {
    QTest::addColumn<int>("page");
    for (int p = 0; p < 9; ++p) QTest::newRow(kComponentPages[std::size_t(p)].caption) << p;
  }

  void pages() {
    QFETCH(int, page);
    const ComponentPage& p = kComponentPages[std::size_t(page)];
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    AboutBox1->SetVisible(true);
    Click(Form59->PagePanels[std::size_t(page)]);
    QVERIFY2(t.dialogs.Errors().size() <= 0, qPrintable(t.dialogs.Errors().join('\n')));
    QVERIFY(!AboutBox1->Visible());
    for (int i = 0; i < 9; ++i) QCOMPARE(PageFlags[std::size_t(i)], i == page);
    for (int i = 0; i < 9; ++i)
      QCOMPARE(Form59->PagePanels[std::size_t(i)]->Color(),
               i == page ? clGray : kComponentPages[std::size_t(i)].colour);
    QCOMPARE(Form59->Panel27->Caption(), QString::fromUtf8(p.pageTitle));
    QCOMPARE(Form59->Panel29->Caption(), QString::fromUtf8(p.kind));
    QCOMPARE(Form59->GroupBox1->Caption(), QString::fromUtf8(p.groupCaption));
    QStringList expected;
    for (const Component& c : p.components) expected << QString::fromUtf8(c.caption);
    while (expected.size() < 21) expected << QStringLiteral("---");
    QCOMPARE(SlotCaptions(), expected);
    QCOMPARE(LiveSlots(), int(p.components.size()));
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("Название"));
    QVERIFY(Form59->RichEdit1->Text().contains(QString::fromUtf8(p.pageTitle)));
    QCOMPARE(Form59->ActiveControl(),
             p.focusArticle ? static_cast<QWidget*>(Form59->RichEdit1) : static_cast<QWidget*>(Form59->NavPanel));
    QCOMPARE(QString::fromUtf8(p.caption) == "DIALOGS", p.focusArticle);
  }

  // Every article behind every slot, in one run of the screen: each choice starts from its page.
  void everyArticle() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    for (std::size_t page = 0; page < kComponentPages.size(); ++page) {
      const ComponentPage& p = kComponentPages[page];
      for (std::size_t position = 1; position <= p.components.size(); ++position) {
        const Component& a = p.components[position - 1];
        const QByteArray where = QByteArray(p.caption) + " " + a.Title();
        Click(Form59->PagePanels[page]);
        TPanel* slot = Form59->Slots[position - 1];
        QVERIFY2(slot->isEnabled(), where);
        kp::ClearEventLog();
        Click(slot);
        QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
        QVERIFY2(PlayCount() == 1, where);
        QCOMPARE(Form59->Panel28->Caption(), QString::fromUtf8(a.Title()));
        for (std::size_t k = 0; k < 21; ++k)
          QVERIFY2(Form59->Slots[k]->Color() == (k + 1 == position ? clGray : clTeal), where);
        QCOMPARE(Form59->Panel29->Caption(), QString::fromUtf8(*a.kind ? a.kind : p.kind));
        QVERIFY2(Form59->RichEdit1->Text().contains(QString::fromUtf8(a.Title())), where);
        QVERIFY2(Form59->ActiveControl() == static_cast<QWidget*>(Form59->RichEdit1), where);
      }
    }
    // One flag per page's run: each page holds its own last choice.
    QCOMPARE(std::count(ComponentFlags.begin(), ComponentFlags.end(), true), 9);
  }

  void titlesDifferFromCaptions() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[4]);  // DIALOGS
    QCOMPARE(Form59->Slots[0]->Caption(), QStringLiteral("OpenPictureDlg"));
    Click(Form59->Slots[0]);
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("OpenPictureDialog"));
    Click(Form59->PagePanels[7]);  // TGraphic
    Click(Form59->Slots[1]);
    QCOMPARE(Form59->Slots[1]->Caption(), QStringLiteral("TPiture"));
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("TPicture"));
    QVERIFY(t.dialogs.calls.empty());
  }

  void kindLabelOnTheComponentPage() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[6]);
    QCOMPARE(Form59->Panel29->Caption(), QStringLiteral("КЛАСС"));
    Click(Form59->Slots[2]);  // DragDrop
    QCOMPARE(Form59->Panel29->Caption(), QStringLiteral("ИНТЕРФЕЙС"));
    Click(Form59->Slots[0]);  // TComponent
    QCOMPARE(Form59->Panel29->Caption(), QStringLiteral("КЛАСС"));
    Click(Form59->Slots[3]);
    Click(Form59->PagePanels[0]);
    QCOMPARE(Form59->Panel29->Caption(), QStringLiteral("КОМПОНЕНТ"));
  }

  // Each page keeps its last choice in its run of flags, but a page choice shows none as chosen.
  void pagesKeepTheirRuns() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[3]);  // SYSTEM
    Click(Form59->Slots[2]);       // Timer
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("Timer"));
    Click(Form59->PagePanels[0]);  // STANDARD
    Click(Form59->PagePanels[3]);  // SYSTEM again
    QVERIFY(AllTeal());
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("Название"));
    QVERIFY(Form59->RichEdit1->Text().contains(QStringLiteral("Страница SYSTEM")));
    QVERIFY(ComponentFlags[16 + 21 + 20 + 2]);  // SYSTEM's run, position 3
    QCOMPARE(std::count(ComponentFlags.begin(), ComponentFlags.end(), true), 1);
    QCOMPARE(LiveSlots(), 4);
    QVERIFY(!Form59->Slots[4]->isEnabled());
  }

  void singleLevel_data() {
    QTest::addColumn<int>("entry");
    for (int e = 0; e < 3; ++e) QTest::newRow(kSingleLevelArticles[std::size_t(e)].caption) << e;
  }

  void singleLevel() {
    QFETCH(int, entry);
    const SingleLevelArticle& a = kSingleLevelArticles[std::size_t(entry)];
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[1]);  // ADDITIONAL: all 21 slots live
    Click(Form59->Slots[20]);
    Click(Form59->SinglePanels[std::size_t(entry)]);
    QVERIFY(t.dialogs.calls.empty());
    QVERIFY(std::none_of(PageFlags.begin(), PageFlags.end(), [](bool f) { return f; }));
    for (std::size_t p = 0; p < 9; ++p) QCOMPARE(Form59->PagePanels[p]->Color(), p < 6 ? clMaroon : clPurple);
    QCOMPARE(Form59->SinglePanels[std::size_t(entry)]->Color(), a.colour);
    QCOMPARE(Form59->Panel27->Caption(), QString::fromUtf8(a.pageTitle));
    QCOMPARE(Form59->Panel29->Caption(), QString::fromUtf8(a.kind));
    QCOMPARE(Form59->Panel28->Caption(), QString::fromUtf8(a.itemTitle));
    QCOMPARE(Form59->GroupBox1->Caption(), QStringLiteral(" ВЫБОР КОМПОНЕНТА VCL "));
    QCOMPARE(SlotCaptions(), QStringList(21, QStringLiteral("---")));
    QCOMPARE(LiveSlots(), 0);
    QVERIFY(AllTeal());
    QVERIFY(Form59->RichEdit1->Text().contains(QString::fromUtf8(a.itemTitle)));
    QCOMPARE(Form59->ActiveControl(), static_cast<QWidget*>(Form59->RichEdit1));
  }

  void stateSurvivesLeaving() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[2]);
    Click(Form59->Slots[5]);
    const QString text = Form59->RichEdit1->Text();
    Form59->SwitchScreen(ScreenId::Form2);
    Form2->SwitchScreen(ScreenId::Form59);
    QCOMPARE(Form59->PagePanels[2]->Color(), clGray);
    QCOMPARE(Form59->Slots[5]->Color(), clGray);
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("RichEdit"));
    QCOMPARE(Form59->RichEdit1->Text(), text);
  }

  // A closed notify player: the page choice records the page and stops there.
  void closedNotifyPlayer() {
    QVERIFY(tree_->Remove("sound/notify.wav"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    t.dialogs.Clear();
    Click(Form59->PagePanels[3]);
    QCOMPARE(t.dialogs.Errors(), QStringList{"No MCI device open."});
    QVERIFY(PageFlags[3]);
    QCOMPARE(Form59->PagePanels[3]->Color(), clMaroon);
    QCOMPARE(Form59->Panel27->Caption(), QStringLiteral("НАЗВАНИЕ СТРАНИЦЫ"));
    QCOMPARE(LiveSlots(), 0);
  }

  void missingArticleFile() {
    QVERIFY(tree_->Remove("doc/topic/komp/komp04/timer.rtf"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[3]);
    const QString overview = Form59->RichEdit1->Text();
    Click(Form59->Slots[2]);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(t.dialogs.Errors()[0].contains("timer.rtf"));
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("Timer"));
    QCOMPARE(Form59->Slots[2]->Color(), clGray);
    QCOMPARE(Form59->RichEdit1->Text(), overview);
    QCOMPARE(Form59->ActiveControl(), static_cast<QWidget*>(Form59->NavPanel));
  }

  void missingOverview() {
    QVERIFY(tree_->Remove("doc/topic/komp/logo02.rtf"));
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form59);
    Click(Form59->PagePanels[1]);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QCOMPARE(Form59->PagePanels[1]->Color(), clGray);
    QCOMPARE(LiveSlots(), 21);
    Click(Form59->Slots[0]);
    QCOMPARE(Form59->Panel28->Caption(), QStringLiteral("SpeedButton"));
  }

 private:
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(ComponentsTest)
#include "tst_components.moc"
