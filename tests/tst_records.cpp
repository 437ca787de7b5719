// The reviewed records of what the pupil sees: one record per window (every control with its
// class, parent, place, caption, hint, font, colours, visibility, pictures, the timers and the
// menu) and one per table that the screens show (articles, figures, component articles,
// exercises, material files). Each record is dumped from the running program, driven as the
// pupil drives it, and compared with its fixture in tests/records, which was reviewed line by line
// against what the screens must show. A difference fails with the lines that differ.
//
// After a deliberate change, refresh the fixtures, then review the diff before committing it:
//   make records
// which runs, in build-test:
//   KELMORA_REFRESH_RECORDS=1 QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy tests/tst_records
#include "Ishod.h"
#include "KelAbot.h"
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "Unit1.h"
#include "frame.h"
#include "harness.h"
#include "processes.h"
#include "records.h"

#include <QDirIterator>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>

using records::Quoted;
using records::WindowsPath;

namespace {
void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, 4)); }

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

template <class T>
T* Child(const QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (!w) qFatal("no control %s in %s", name, qPrintable(parent->objectName()));
  return w;
}

// Controls of a kind in reading order: by row, then from left to right.
template <class T>
std::vector<T*> InReadingOrder(const QWidget* parent, const std::function<bool(const T*)>& which) {
  std::vector<T*> found;
  for (T* w : parent->findChildren<T*>())
    if (which(w)) found.push_back(w);
  std::sort(found.begin(), found.end(), [](const T* a, const T* b) {
    const QPoint pa = a->mapTo(a->window(), QPoint()), pb = b->mapTo(b->window(), QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  return found;
}

// The panels under the chooser's series headers, column by column.
std::vector<TPanel*> ExercisePanels() {
  std::vector<TPanel*> panels;
  for (TPanel* p : Form5->findChildren<TPanel*>())
    if (p->height() == 17 && p->y() >= 128) panels.push_back(p);
  std::sort(panels.begin(), panels.end(),
            [](const TPanel* a, const TPanel* b) { return a->x() != b->x() ? a->x() < b->x() : a->y() < b->y(); });
  return panels;
}

QString ExerciseId(std::size_t index) {
  return QStringLiteral("%1:%2").arg(index / 15 + 1).arg(int(index % 15) + 1, 2, 10, QLatin1Char('0'));
}

// The figure buttons the exercise screen shows now.
std::vector<TPanel*> ShownFigureButtons(const QWidget* screen) {
  return InReadingOrder<TPanel>(
      screen, [](const TPanel* p) { return p->isVisible() && p->Caption().startsWith(QStringLiteral("Рис")); });
}

QString Names(const std::vector<TPanel*>& panels) {
  QStringList names;
  for (const TPanel* p : panels) names << p->objectName();
  return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char(' '));
}

QString Shown(const QWidget* w) { return w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"); }

// What the figure viewer shows after a figure button: its caption, outer size, picture area and
// picture file.
QString Viewer() {
  if (!AboutBox1->Visible()) return QStringLiteral("no viewer");
  const QSize outer = AboutBox1->OuterSize(), area = AboutBox1->Image1->size();
  return QStringLiteral("%1 %2 %3x%4 %5x%6")
      .arg(Quoted(AboutBox1->Caption()), WindowsPath(AboutBox1->Image1->PictureSource()))
      .arg(outer.width())
      .arg(outer.height())
      .arg(area.width())
      .arg(area.height());
}

QString Header(const QString& what) {
  return QStringLiteral("# %1. Dumped by tests/tst_records.cpp and reviewed; refresh with `make records`.").arg(what);
}

void Compare(const QString& name, const QStringList& lines) {
  const QString diff = records::CompareWithFixture(name, lines);
  QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

// Goes from the screen shown to a section through the main menu, as the pupil does.
TScreen* Goto(ScreenId id) {
  TScreen* target = ScreenFor(id);
  if (target->Visible()) return target;
  const char* item = id == ScreenId::Form5    ? "N2"
                     : id == ScreenId::Form36 ? "N25"
                     : id == ScreenId::Form37 ? "N1"
                     : id == ScreenId::Form38 ? "N3"
                                              : "N4";
  for (const FrameSpec& f : kFrames)
    if (ScreenFor(f.id)->Visible()) {
      ScreenFor(f.id)->Menu()->Find(QString::fromLatin1(item))->Click();
      break;
    }
  Settle();
  if (!target->Visible()) qFatal("%s not reached", kFrames[int(id)].name);
  return target;
}

void PickExercise(std::size_t index) {
  Goto(ScreenId::Form5);
  Click(ExercisePanels()[index]);
  Settle();
}

// Whether the screen's decoration timer has not ticked since it was shown: a record taken then
// is the one of the showing. The timers run on the test's clock, which nothing here moves.
bool NotTicked(const TForm* form) {
  const auto* screen = qobject_cast<const TScreen*>(form);
  if (!screen || !screen->Timer1) return true;
  if (screen == Form35) return Form35->TimerTicks == 0;
  return screen->Timer1->Enabled();
}
}  // namespace

class RecordsTest : public QObject, ExerciseSandbox {
  Q_OBJECT
 private slots:
  void init() { QVERIFY(EnterSandbox()); }
  void cleanup() { LeaveSandbox(); }

  // Each window as created at start-up, then what showing it the pupil's way changes: one run
  // of the tutorial, each window recorded at its first showing.
  void windows() {
    struct Entry {
      const char* name;
      const char* what;
      QStringList created, shown;
      QString how;
    };
    std::vector<Entry> entries{{"Form1", "the start screen"},
                               {"Form2", "the mode menu"},
                               {"Form5", "the exercise chooser"},
                               {"Form35", "the exercise screen"},
                               {"Form36", "the Delphi environment screen"},
                               {"Form37", "the Object Pascal screen"},
                               {"Form38", "the reference-book screen"},
                               {"Form59", "the component reference"},
                               {"AboutBox", "the about box"},
                               {"AboutBox1", "the figure viewer"},
                               {"AboutBox2", "the spare picture window"},
                               {"AboutBox3", "the listing viewer"}};
    std::optional<Tutorial> t;
    const auto form = [&](const char* name) {
      for (TForm* f : t->App().Forms())
        if (f->objectName() == QLatin1String(name)) return f;
      qFatal("no window %s", name);
    };
    t.emplace(false);
    for (Entry& e : entries) e.created = records::WindowLines(form(e.name));
    const auto record = [&](const char* name, const QString& how) {
      Settle();
      Entry& e =
          *std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.name == QLatin1String(name); });
      TForm* f = form(name);
      if (!f->Visible()) qFatal("%s not shown", name);
      e.shown = records::WindowLines(f);
      e.how = how;
      QVERIFY2(NotTicked(f), name);
    };
    t->App().ShowMainForm();
    record("Form1", QStringLiteral("at start-up"));
    Form1->Menu()->Find(QStringLiteral("N9"))->Click();
    record("AboutBox", QStringLiteral("by \"О программе\" on the start screen"));
    Click(Child<TButton>(AboutBox, "OKButton"));
    Click(Form1->NavPanel);
    record("Form2", QStringLiteral("by \"НАЧАТЬ\""));
    Click(Child<TBitBtn>(Form2, "BitBtn6"));
    record("Form5", QStringLiteral("by the mode menu's \"ПРОГРАММИРУЕМ В СРЕДЕ  DELPHI\""));
    PickExercise(2);
    record("Form35", QStringLiteral("by the chooser's \"03 Работа с цветами формы\" (exercise 1:03)"));
    Goto(ScreenId::Form36);
    record("Form36", QStringLiteral("from the exercise screen's menu"));
    Goto(ScreenId::Form37);
    record("Form37", QStringLiteral("from the Delphi environment screen's menu"));
    Click(Child<TPanel>(Form37, "Panel23"));
    record("AboutBox1", QStringLiteral("by \"КЛАССЫ VCL\" on the Object Pascal screen"));
    Goto(ScreenId::Form38);
    record("Form38", QStringLiteral("from the Object Pascal screen's menu"));
    Goto(ScreenId::Form59);
    record("Form59", QStringLiteral("from the reference-book screen's menu"));
    PickExercise(15 + 10);
    Click(Child<TBitBtn>(Form35, "BitBtn5"));
    record("AboutBox3", QStringLiteral("by \"СМОТРЕТЬ ЛИСТИНГ\" of exercise 2:11"));
    QCOMPARE(t->dialogs.Errors(), QStringList());
    QStringList failures;
    for (const Entry& e : entries) {
      const QString name = QString::fromLatin1(e.name);
      const QString diff = records::CompareWithFixture(
          name,
          records::WindowRecord(Header(name + QStringLiteral(": ") + QString::fromUtf8(e.what)), e.created, e.how,
                                e.shown, e.how.isEmpty() ? QStringList() : records::MenuLines(form(e.name)->Menu())));
      if (!diff.isEmpty()) failures << diff;
    }
    t.reset();
    if (const QString diff = VostrelRecord(); !diff.isEmpty()) failures << diff;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
  }

 private:
  static QString VostrelRecord() {
    TApplication app;
    Application->Initialize();
    Application->CreateForm(vostrel::Form1);
    const QStringList created = records::WindowLines(vostrel::Form1);
    Application->ShowMainForm();
    Settle();
    const QStringList shown = records::WindowLines(vostrel::Form1);
    app.DestroyForms();
    return records::CompareWithFixture(
        QStringLiteral("Vostrel"),
        records::WindowRecord(Header(QStringLiteral("Vostrel's Form1: the example program of exercise 2:11")), created,
                              QStringLiteral("at start-up"), shown, {}));
  }

 private slots:
  // The three article screens: every list entry as the pupil chooses it, and every figure
  // button it shows, opened.
  void articles() {
    Tutorial t;
    QStringList lines{
        Header(QStringLiteral("The articles of the three article screens, each entry clicked in list order"))};
    QStringList figures{
        Header(QStringLiteral("The figures of the article screens: screen, article, button -> the viewer's "
                              "caption, picture file, outer size W x H, picture area w x h"))};
    for (const ScreenId id : {ScreenId::Form36, ScreenId::Form37, ScreenId::Form38}) {
      TScreen* screen = Goto(id);
      TGroupBox* list = Child<TGroupBox>(screen, "GroupBox1");
      const auto entries = InReadingOrder<TPanel>(list, [](const TPanel* p) { return p->width() == 185; });
      TPanel* title = Child<TPanel>(screen, "Panel9");
      TImage* icon = Child<TImage>(list, "Image1");
      TImage* marker = list->findChild<TImage*>(QStringLiteral("Image5"));
      lines << QStringLiteral("%1 %2, %3 entries")
                   .arg(screen->objectName(), Quoted(screen->Caption()))
                   .arg(entries.size());
      int row = 0;
      for (TPanel* entry : entries) {
        Click(entry);
        Settle();
        lines << QStringLiteral("  %1 %2 %3 -> title %4  file %5")
                     .arg(++row, 2)
                     .arg(entry->objectName(), Quoted(entry->Caption()), Quoted(title->Caption()),
                          WindowsPath(Child<TRichEdit>(screen, "RichEdit1")->FileName()))
              << QStringLiteral("       icon %1  marker %2  figure buttons %3  entry %4  focus %5")
                     .arg(Shown(icon), marker ? Shown(marker) : QStringLiteral("none"),
                          Names(ShownFigureButtons(screen)), records::ColorName(entry->Color()),
                          screen->ActiveControl() ? screen->ActiveControl()->objectName() : QStringLiteral("none"));
        for (TPanel* button : ShownFigureButtons(screen)) {
          Click(button);
          Settle();
          figures << QStringLiteral("%1 %2 %3 %4: %5")
                         .arg(screen->objectName(), Quoted(entry->Caption()), button->objectName(),
                              Quoted(button->Caption()), Viewer());
        }
      }
      if (id != ScreenId::Form37) continue;
      // The four diagrams below the view, whatever article is chosen.
      for (TPanel* button : InReadingOrder<TPanel>(screen, [](const TPanel* p) { return p->width() == 105; })) {
        Click(button);
        Settle();
        figures << QStringLiteral("Form37 %1 %2: %3").arg(button->objectName(), Quoted(button->Caption()), Viewer());
      }
    }
    QCOMPARE(t.dialogs.Errors(), QStringList());
    const QString diff = records::CompareWithFixture(QStringLiteral("articles"), lines) +
                         records::CompareWithFixture(QStringLiteral("article_figures"), figures);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }

  // The component reference: every page entry, every component slot it fills, the single-level
  // entries.
  void components() {
    Tutorial t;
    TScreen* screen = Goto(ScreenId::Form59);
    QStringList lines{
        Header(QStringLiteral("The component reference: each page entry, then each live slot of the page, "
                              "then the single-level entries"))};
    TPanel* page = Child<TPanel>(screen, "Panel27");
    TPanel* kind = Child<TPanel>(screen, "Panel29");
    TPanel* item = Child<TPanel>(screen, "Panel28");
    TGroupBox* grid = Child<TGroupBox>(screen, "GroupBox1");
    TRichEdit* view = Child<TRichEdit>(screen, "RichEdit1");
    const auto slotPanels = InReadingOrder<TPanel>(grid, [](const TPanel*) { return true; });
    const auto state = [&] {
      return QStringLiteral("page %1  kind %2  item %3  group %4  file %5  focus %6")
          .arg(Quoted(page->Caption()), Quoted(kind->Caption()), Quoted(item->Caption()), Quoted(grid->Caption()),
               WindowsPath(view->FileName()),
               screen->ActiveControl() ? screen->ActiveControl()->objectName() : QStringLiteral("none"));
    };
    const auto slotCaptions = [&] {
      QStringList live, dead;
      for (const TPanel* s : slotPanels) (s->isEnabled() ? live : dead) << Quoted(s->Caption());
      const qsizetype disabled = dead.size();
      dead.removeDuplicates();
      return QStringLiteral("%1 live slots: %2; %3 disabled: %4")
          .arg(live.size())
          .arg(live.join(QLatin1Char(' ')))
          .arg(disabled)
          .arg(dead.join(QLatin1Char(' ')));
    };
    const auto pages =
        InReadingOrder<TPanel>(Child<TGroupBox>(screen, "GroupBox2"), [](const TPanel*) { return true; });
    for (TPanel* entry : pages) {
      Click(entry);
      Settle();
      lines << QStringLiteral("%1 %2 (%3): %4")
                   .arg(entry->objectName(), Quoted(entry->Caption()), records::ColorName(entry->Color()), state())
            << QStringLiteral("  ") + slotCaptions();
      for (TPanel* s : slotPanels) {
        if (!s->isEnabled()) continue;
        Click(s);
        Settle();
        lines << QStringLiteral("  %1 %2 (%3): item %4  kind %5  file %6  focus %7")
                     .arg(s->objectName(), Quoted(s->Caption()), records::ColorName(s->Color()),
                          Quoted(item->Caption()), Quoted(kind->Caption()), WindowsPath(view->FileName()),
                          screen->ActiveControl() ? screen->ActiveControl()->objectName() : QStringLiteral("none"));
      }
    }
    for (const char* single : {"Panel30", "Panel31", "Panel32"}) {
      TPanel* entry = Child<TPanel>(screen, single);
      Click(entry);
      Settle();
      lines << QStringLiteral("%1 %2 (%3): %4")
                   .arg(entry->objectName(), Quoted(entry->Caption()), records::ColorName(entry->Color()), state())
            << QStringLiteral("  ") + slotCaptions();
    }
    QCOMPARE(t.dialogs.Errors(), QStringList());
    Compare(QStringLiteral("components"), lines);
  }

  // Each exercise as the chooser opens it: title, instructions, figure buttons, save controls,
  // what the flag does at the timer's ticks, the program started and the listing shown, the
  // sample programs of 4:15; each figure opened; and what the save button copies, pressed once in
  // a home without the folder.
  void exercises() {
    Tutorial t;
    Goto(ScreenId::Form5);
    QStringList lines{
        Header(QStringLiteral("The sixty exercises as the chooser opens them, with the sample programs "
                              "of exercise 4:15"))};
    QStringList figures{
        Header(QStringLiteral("The figures of the exercises: exercise, button -> the viewer's caption, "
                              "picture file, outer size W x H, picture area w x h"))};
    QStringList materials{
        Header(QStringLiteral("The save button of every exercise that shows it, pressed once with no "
                              "C:\\DELPHIFILES yet: its reports in order, then the files made"))};
    TPanel* caption = Child<TPanel>(Form35, "Panel9");
    TPanel* title = Child<TPanel>(Form35, "Panel10");
    TPanel* fileLabel = Child<TPanel>(Form35, "Panel12");
    TLabel* folderLabel = Child<TLabel>(Form35, "Label6");
    QWidget* save = Child<QWidget>(Form35, "SpeedButton2");
    QWidget* samples = Child<QWidget>(Form35, "GroupBox2");
    TImage* flag = Child<TImage>(Form35, "Image5");
    TImage* saveFlag = Child<TImage>(Form35, "Image6");
    const auto saveControls = [&] {
      if (fileLabel->isHidden() && folderLabel->isHidden() && save->isHidden())
        return QStringLiteral("no save controls");
      return QStringLiteral("file label %1 %2  folder label %3 %4  save button %5")
          .arg(Quoted(fileLabel->Caption()), Shown(fileLabel), Quoted(folderLabel->Caption()), Shown(folderLabel),
               Shown(save));
    };
    const auto flags = [&] {
      return QStringLiteral("flag %1 %2, beside the save button %3 %4")
          .arg(Shown(flag), WindowsPath(flag->PictureSource()), Shown(saveFlag),
               WindowsPath(saveFlag->PictureSource()));
    };
    const QString target = home_->filePath(QStringLiteral("DELPHIFILES"));
    const auto press = [&](const QString& what) {
      QDir(target).removeRecursively();
      t.dialogs.Clear();
      Click(save);
      Settle();
      QStringList captions;
      for (const auto& call : t.dialogs.calls) captions << Quoted(call.caption);
      captions.removeDuplicates();
      materials << QStringLiteral("%1: %2 reports, captioned %3")
                       .arg(what)
                       .arg(t.dialogs.calls.size())
                       .arg(captions.join(QLatin1Char(' ')));
      for (const auto& call : t.dialogs.calls)
        materials << QStringLiteral("  %1 %2").arg(
            call.kind == DialogCall::Message ? QStringLiteral("message") : QStringLiteral("other box"),
            Quoted(call.text));
      std::map<QString, QStringList> made;
      QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo file(it.next());
        made[QDir(home_->path()).relativeFilePath(file.path())] << file.fileName();
      }
      for (auto& [folder, names] : made) {
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
          return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        materials << QStringLiteral("  made in ~/%1: %2").arg(folder, names.join(QLatin1Char(' ')));
      }
    };
    const auto panels = ExercisePanels();
    QCOMPARE(panels.size(), std::size_t(60));
    for (std::size_t i = 0; i < panels.size(); ++i) {
      const QString id = ExerciseId(i), chooser = panels[i]->Caption();
      PickExercise(i);
      const QStringList shown{
          QStringLiteral("%1 %2 %3").arg(id, panels[i]->objectName(), Quoted(chooser)),
          QStringLiteral("  title %1  caption %2").arg(Quoted(title->Caption()), Quoted(caption->Caption())),
          QStringLiteral("  instructions %1  focus %2")
              .arg(WindowsPath(Child<TRichEdit>(Form35, "RichEdit1")->FileName()),
                   Form35->ActiveControl() ? Form35->ActiveControl()->objectName() : QStringLiteral("none")),
          QStringLiteral("  figure buttons %1%2")
              .arg(Names(ShownFigureButtons(Form35)),
                   samples->isVisible() ? QStringLiteral("  programs shown") : QString()),
          QStringLiteral("  ") + saveControls(),
          QStringLiteral("  at show: ") + flags()};
      QVERIFY2(NotTicked(Form35), qPrintable(id));
      lines << shown;
      for (int tick = 1; tick <= 2 && Form35->Timer1->Enabled(); ++tick) {
        Form35->Timer1->Fire();
        lines << QStringLiteral("  tick %1: %2; timer %3")
                     .arg(tick)
                     .arg(flags(), Form35->Timer1->Enabled() ? QStringLiteral("running") : QStringLiteral("stopped"));
      }
      programs_->started.clear();
      Click(Child<TBitBtn>(Form35, "BitBtn3"));
      Click(Child<TBitBtn>(Form35, "BitBtn5"));
      Settle();
      lines << QStringLiteral("  starts %1  listing %2")
                   .arg(programs_->started.isEmpty() ? QStringLiteral("nothing")
                                                     : WindowsPath(programs_->started.join(QLatin1Char(' '))),
                        AboutBox3->Visible() ? WindowsPath(AboutBox3->RichEdit1->FileName())
                                             : QStringLiteral("none shown"));
      AboutBox3->Close();
      for (TPanel* button : ShownFigureButtons(Form35)) {
        Click(button);
        Settle();
        figures << QStringLiteral("%1 %2 %3: %4").arg(id, button->objectName(), Quoted(button->Caption()), Viewer());
      }
      AboutBox1->Close();
      Settle();
      if (save->isVisible()) press(id + QLatin1Char(' ') + Quoted(fileLabel->Caption()));
      if (samples->isVisible()) {
        for (TBitBtn* sample : InReadingOrder<TBitBtn>(samples, [](const TBitBtn*) { return true; })) {
          programs_->started.clear();
          Click(sample);
          Settle();
          lines << QStringLiteral("  sample %1 %2: starts %3  %4")
                       .arg(sample->objectName(), Quoted(sample->text()),
                            WindowsPath(programs_->started.join(QLatin1Char(' '))), saveControls());
          press(id + QStringLiteral(" after ") + Quoted(sample->text()));
        }
      }
      Goto(ScreenId::Form5);
    }
    QCOMPARE(t.dialogs.Errors(), QStringList());
    const QString diff = records::CompareWithFixture(QStringLiteral("exercises"), lines) +
                         records::CompareWithFixture(QStringLiteral("exercise_figures"), figures) +
                         records::CompareWithFixture(QStringLiteral("materials"), materials);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
  }
};

QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
