// The exercise screen: what each exercise shows, the decoration cycle, the example program,
// the listing and the sample programs of 4:15.
#include "Ishod.h"
#include "KelPict.h"
#include "KelAbot.h"
#include "KelLogo.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"
#include "processes.h"

#include <QtTest>
#include <optional>

namespace {
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

std::size_t IndexOf(int series, int number) { return std::size_t((series - 1) * 15 + number - 1); }

void Pick(int series, int number) {
  if (!Form5->Visible()) static_cast<TScreen*>(ScreenFor(ScreenId::Form1))->SwitchScreen(ScreenId::Form5);
  Click(Form5->ExercisePanels[IndexOf(series, number)]);
}

QStringList VisibleFigureButtons() {
  QStringList names;
  for (TPanel* p : {Form35->Panel4, Form35->Panel18, Form35->Panel19, Form35->Panel20, Form35->Panel21, Form35->Panel25,
                    Form35->Panel22})
    if (!p->isHidden()) names << p->objectName();
  return names;
}

QStringList ExpectedButtons(int set) {
  switch (set) {
    case 1: return {"Panel4"};
    case 2: return {"Panel18", "Panel19"};
    case 3: return {"Panel18", "Panel19", "Panel25"};
    case 4: return {"Panel18", "Panel19", "Panel20", "Panel21"};
    case 5: return {"Panel18", "Panel19", "Panel20", "Panel21", "Panel22"};
    default: return {};
  }
}
}  // namespace

class ExerciseScreenTest : public QObject, ExerciseSandbox {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(EnterSandbox()); }
  void cleanup() { LeaveSandbox(); }

  void designedState() {
    Tutorial t(false);
    QCOMPARE(Form35->Panel10->Caption(), QStringLiteral("0:00 НАЗВАНИЕ УПРАЖНЕНИЯ"));
    QCOMPARE(Form35->Panel10->Color(), RGB(109, 0, 0));
    QCOMPARE(Form35->Panel9->Caption(), QStringLiteral("ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ"));
    QCOMPARE(Form35->RichEdit1->Text(), QStringLiteral("RichEdit1"));
    QVERIFY(VisibleFigureButtons().isEmpty());
    QCOMPARE(Form35->BitBtn3->text(), QStringLiteral("ЗАПУСК ПРОГРАММЫ"));
    QCOMPARE(Form35->BitBtn5->text(), QStringLiteral("СМОТРЕТЬ ЛИСТИНГ"));
    QCOMPARE(Form35->BitBtn4->toolTip(), QStringLiteral("ВЫДЕЛИТЕ ФРАГМЕНТ ТЕКСТА"));
    QCOMPARE(Form35->SpeedButton2->toolTip(), QStringLiteral("СОХРАНИТЬ"));
  }

  // Every exercise in one run of the program: pick, check, back to the chooser.
  void everyExercise() {
    Tutorial t;
    for (const Exercise& e : kExercises) {
      const QByteArray where = QByteArray::number(e.series) + ":" + QByteArray::number(e.number);
      Pick(e.series, e.number);
      QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
      QVERIFY2(Form35->Visible(), where);
      const QString id = QStringLiteral("%1:%2").arg(e.series).arg(e.number, 2, 10, QLatin1Char('0'));
      QCOMPARE(Form35->Panel9->Caption(), QStringLiteral("ИНСТРУКЦИЯ ПО ВЫПОЛНЕНИЮ УПРАЖНЕНИЯ  ") + id);
      QCOMPARE(Form35->Panel10->Caption(), QString::fromUtf8(e.title));
      QVERIFY2(Form35->Panel10->Caption().startsWith(id + QStringLiteral("  ")), where);
      QCOMPARE(VisibleFigureButtons(), ExpectedButtons(int(e.FigureCount())));
      QCOMPARE(!Form35->GroupBox2->isHidden(), e.samplePrograms);
      QCOMPARE(!Form35->Panel12->isHidden(), e.fileLabel != nullptr);
      QCOMPARE(!Form35->SpeedButton2->isHidden(), e.fileLabel != nullptr);
      QCOMPARE(!Form35->Label6->isHidden(), e.fileLabel != nullptr);
      if (e.fileLabel) {
        QCOMPARE(Form35->Panel12->Caption(), QString::fromUtf8(e.fileLabel));
        QCOMPARE(Form35->Label6->Caption(), QString::fromUtf8(e.folderLabel));
        QVERIFY(Form35->Label6->Caption().startsWith(QStringLiteral("Папка С:")));
        QCOMPARE(Form35->Label6->Caption()[6], QChar(0x0421));  // the Cyrillic Es
      }
      QVERIFY2(Form35->RichEdit1->Text().contains(QString::fromUtf8(e.title).mid(6)), where);
      QCOMPARE(Form35->ActiveControl(), static_cast<QWidget*>(Form35->RichEdit1));
      // The decoration cycle: flag in the box, then beside the save controls where there are any.
      QVERIFY(!Form35->FlagImage->isHidden());
      QVERIFY(Form35->Timer1->Enabled());
      Form35->Timer1->Fire();
      QVERIFY(Form35->FlagImage->isHidden());
      QCOMPARE(!Form35->SaveFlagImage->isHidden(), e.fileLabel != nullptr);
      QCOMPARE(Form35->Timer1->Enabled(), e.fileLabel != nullptr);
      if (e.fileLabel) {
        Form35->Timer1->Fire();
        QVERIFY(!Form35->Timer1->Enabled());
        QVERIFY(Form35->SaveFlagImage->isHidden());
      }
      Click(Form35->NavPanel);  // "УПРАЖНЕНИЯ"
      QVERIFY2(Form5->Visible(), where);
      QVERIFY(Form35->Panel12->isHidden() && Form35->Label6->isHidden() && Form35->SpeedButton2->isHidden() &&
              Form35->Panel4->isHidden());
    }
  }

  // All 165 figures, each from its own button on its own exercise.
  void everyFigure() {
    Tutorial t;
    int figures = 0;
    for (const Exercise& e : kExercises) {
      if (!e.FigureCount()) continue;
      if (Form35->Visible()) Click(Form35->NavPanel);
      Pick(e.series, e.number);
      const QStringList buttons = ExpectedButtons(int(e.FigureCount()));
      for (std::size_t i = 0; i < e.FigureCount(); ++i, ++figures) {
        const ExerciseFigure& f = e.figures[i];
        const QByteArray where = QByteArray(f.file);
        auto* button = Form35->findChild<TPanel*>(buttons[int(i)]);
        QVERIFY2(button && !button->isHidden(), where);
        Click(button);
        QVERIFY2(t.dialogs.calls.empty(), qPrintable(t.dialogs.Errors().join('\n')));
        QVERIFY2(AboutBox1->Visible(), where);
        QCOMPARE(AboutBox1->Caption(), QString::fromUtf8(f.title));
        QCOMPARE(AboutBox1->OuterSize(), QSize(f.W, f.H));
        QCOMPARE(AboutBox1->Image1->size(), QSize(f.w, f.h));
        QVERIFY2(!AboutBox1->Image1->Empty(), where);
      }
    }
    QCOMPARE(figures, 165);
    // Leaving the screen closes the viewer.
    Click(Form35->NavPanel);
    QVERIFY(!AboutBox1->Visible());
  }

  void figureTitlesFollowTheirRule() {
    int rows = 0;
    for (const Exercise& e : kExercises)
      for (std::size_t i = 0; i < e.FigureCount(); ++i) {
        const ExerciseFigure& f = e.figures[i];
        ++rows;
        const QString title = QString::fromUtf8(f.title);
        const bool single = e.FigureCount() == 1;
        QVERIFY2(title.startsWith(QStringLiteral("РИСУНОК ")), f.title);
        QCOMPARE(f.W, f.w + 37);
        QVERIFY(f.H == f.h + 63 || f.H == f.h + 64);
        const QString prefix =
            QStringLiteral("doc\\upr\\upr%1\\picture\\pic%2").arg(e.series).arg(e.number, 2, 10, QLatin1Char('0'));
        QVERIFY2(QString::fromLatin1(f.file).startsWith(prefix), f.file);
        if (single)
          QVERIFY(title.startsWith(QStringLiteral("РИСУНОК 1.")) || title.startsWith(QStringLiteral("РИСУНОК .")));
      }
    QCOMPARE(rows, 165);
  }

  void runStartsTheExampleProgramEachTime() {
    Tutorial t;
    Pick(2, 11);
    Click(Form35->BitBtn3);
    Click(Form35->BitBtn3);
    QCOMPARE(programs_->started, QStringList({"programs/prog2/upr11/Vostrel.exe", "programs/prog2/upr11/Vostrel.exe"}));
    QVERIFY(t.dialogs.calls.empty());
    Click(Form35->NavPanel);
    Pick(4, 15);
    Click(Form35->BitBtn3);
    QCOMPARE(programs_->started.last(), QStringLiteral("programs/prog4/upr15/Vostrel.exe"));
  }

  // The real start: a program file of the tree, started by its path with no shell.
  void aRealProgramStarts() {
    kp::SetProgramStarter({});
    const QString marker = tree_->Path("started-marker");
    QVERIFY(tree_->Remove("programs/prog1/upr01/Vostrel.exe") || true);
    QVERIFY(tree_->Write("programs/prog1/upr01/Vostrel.exe", "#!/bin/sh\necho started > started-marker\n"));
    QFile::setPermissions(tree_->Path("programs/prog1/upr01/Vostrel.exe"), QFile::ReadOwner | QFile::ExeOwner);
    Tutorial t;
    Pick(1, 1);
    Click(Form35->BitBtn3);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), kPatience);
    // A program that cannot be started: no message, nothing changes.
    Click(Form35->NavPanel);
    Pick(1, 2);
    Click(Form35->BitBtn3);
    QVERIFY(t.dialogs.calls.empty());
  }

  void listing_data() {
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("file");
    QTest::newRow("2:11") << 2 << 11 << "programs/prog2/upr11/Unit1.pas";
    QTest::newRow("3:11") << 3 << 11 << "programs/prog3/upr11/Unit1-2.pas";
    QTest::newRow("1:01") << 1 << 1 << "programs/prog1/upr01/Unit1.pas";
  }

  void listing() {
    QFETCH(int, series);
    QFETCH(int, number);
    QFETCH(QString, file);
    Tutorial t;
    Pick(series, number);
    Click(Form35->BitBtn5);
    QVERIFY(t.dialogs.calls.empty());
    QVERIFY(AboutBox3->Visible());
    QCOMPARE(AboutBox3->Caption(), QStringLiteral("Листинг программы"));
    QFile f(tree_->Path(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(AboutBox3->RichEdit1->Text(),
             kp_Decode(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(AboutBox3));
    // Pressed again while open: hidden, reloaded, shown where it was.
    AboutBox3->move(50, 60);
    Click(Form35->BitBtn5);
    QVERIFY(AboutBox3->Visible());
    QCOMPARE(AboutBox3->pos(), QPoint(50, 60));
  }

  void noListingFor415() {
    Tutorial t;
    Pick(4, 15);
    Click(Form35->BitBtn5);
    QVERIFY(!AboutBox3->Visible());
    QVERIFY(t.dialogs.calls.empty());
  }

  void missingListing() {
    QVERIFY(tree_->Remove("programs/prog2/upr11/Unit1.pas"));
    Tutorial t;
    Pick(2, 11);
    Click(Form35->BitBtn5);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(t.dialogs.Errors()[0].contains("Unit1.pas"));
    QVERIFY(!AboutBox3->Visible());
  }

  void samplePrograms() {
    Tutorial t;
    Pick(4, 15);
    QVERIFY(!Form35->GroupBox2->isHidden());
    QCOMPARE(Form35->SampleButtons[4]->text(), QStringLiteral("Snow"));
    Click(Form35->SampleButtons[4]);  // Snow
    Click(Form35->SampleButtons[5]);  // Lamp
    QCOMPARE(programs_->started,
             QStringList({"programs/prog4/upr15/Snow/Vostrel.exe", "programs/prog4/upr15/Lamp/Lamp.exe"}));
    for (std::size_t i = 0; i < 9; ++i) QCOMPARE(SampleProgramFlags[i], i == 5);
    QCOMPARE(Form35->Panel12->Caption(), QStringLiteral("LAMP.RAR"));
    QCOMPARE(Form35->Label6->Caption(), QStringLiteral("Папка С:\\DELPHIFILES\\SOURCE"));
    QVERIFY(!Form35->SpeedButton2->isHidden());
    // 4:15 never shows the flag beside the save controls.
    Form35->Timer1->Fire();
    QVERIFY(Form35->SaveFlagImage->isHidden());
    QVERIFY(!Form35->Timer1->Enabled());
    // A visit to the about box clears the choice; the labels stay.
    Form35->Menu()->Find("N9")->Click();
    Click(Form35->Panel10);
    QVERIFY(std::none_of(SampleProgramFlags.begin(), SampleProgramFlags.end(), [](bool f) { return f; }));
    QVERIFY(!Form35->Panel12->isHidden());
  }

  void leaveStepsHideTheSaveControls() {
    Tutorial t;
    Pick(4, 14);
    QCOMPARE(VisibleFigureButtons(), QStringList{"Panel4"});
    QVERIFY(!Form35->Panel12->isHidden());
    Click(Form35->NavPanel);
    Pick(2, 2);
    QCOMPARE(VisibleFigureButtons(), QStringList({"Panel18", "Panel19"}));
    QVERIFY(Form35->Panel12->isHidden());
    QVERIFY(Form35->SpeedButton2->isHidden());
  }

  void leavingEarlyStopsTheCycle() {
    Tutorial t;
    Pick(1, 3);
    Click(Form35->NavPanel);
    QVERIFY(!Form35->Timer1->Enabled());
    QVERIFY(Form35->FlagImage->isHidden() && Form35->SaveFlagImage->isHidden());
    QCOMPARE(Form35->TimerTicks, 0);
  }

  void missingSmileKeepsThePreviousExercise() {
    Tutorial t;
    Pick(1, 4);
    Click(Form35->NavPanel);
    QVERIFY(tree_->Remove("xmages/logo/smile.gif"));
    t.dialogs.Clear();
    Pick(2, 11);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(Form35->Visible());
    QCOMPARE(Form35->Panel10->Caption(), QStringLiteral("1:04  СЛОЖЕНИЕ ДВУХ ЧИСЕЛ"));
    QVERIFY(!Form35->Timer1->Enabled());
    // The buttons already act for the new exercise.
    Click(Form35->BitBtn3);
    QCOMPARE(programs_->started.last(), QStringLiteral("programs/prog2/upr11/Vostrel.exe"));
  }

  void missingInstructions() {
    QVERIFY(tree_->Remove("doc/upr/upr3/upr05.rtf"));
    Tutorial t;
    Pick(3, 5);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QCOMPARE(Form35->Panel10->Caption(), QStringLiteral("3:05  СОЗДАНИЕ МУЛЬТИПЛИАЦИИ"));
    QCOMPARE(Form35->Panel12->Caption(), QStringLiteral("3 GRAPH FILES"));
    QCOMPARE(Form35->RichEdit1->Text(), QStringLiteral("RichEdit1"));
    QVERIFY(Form35->ActiveControl() != static_cast<QWidget*>(Form35->RichEdit1));
  }

 private:
  static QString kp_Decode(const QByteArray& bytes);
};

#include "codepages.h"
QString ExerciseScreenTest::kp_Decode(const QByteArray& bytes) { return kp::DecodeCodePage(1251, bytes); }

QTEST_MAIN(ExerciseScreenTest)
#include "tst_exercise_screen.moc"
