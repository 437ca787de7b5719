// The save button: exercise files copied into "C:\DELPHIFILES" (the home folder here), with a
// report for every folder and every file.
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

void Pick(int series, int number) {
  if (!Form5->Visible()) ScreenFor(ScreenId::Form1)->SwitchScreen(ScreenId::Form5);
  Click(Form5->ExercisePanels[std::size_t((series - 1) * 15 + number - 1)]);
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class ExerciseFilesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QVERIFY(tree_.emplace().Ok());
    QVERIFY(home_.emplace().isValid());
    previousHome_ = qgetenv("HOME");
    qputenv("HOME", home_->path().toLocal8Bit());
    ExerciseFlags.fill(false);
    SampleProgramFlags.fill(false);
    kp::SetProgramStarter([](const QString&) { return true; });
  }
  void cleanup() {
    kp::SetProgramStarter({});
    qputenv("HOME", previousHome_);
    home_.reset();
    tree_.reset();
  }

  void singleFileThenAlreadyThere() {
    Tutorial t;
    Pick(1, 3);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList({"Папка DELPHIFILES успешно создана",
                                       "Файл  ARROWS.WMF создан в папке DELPHIFILES"}));
    QCOMPARE(t.dialogs.calls[0].caption, QStringLiteral("Келмора DELPHI"));
    QCOMPARE(Read(home_->filePath("DELPHIFILES/ARROWS.WMF")), Read(tree_->Path("files/ARROWS.WMF")));
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList{"Этот файл уже существует в папке DELPHIFILES"});
  }

  void buttonBitmapsAreCopiedAgainEachTime() {
    Tutorial t;
    Pick(3, 15);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QStringList expected{"Папка DELPHIFILES успешно создана", "Папка BUTTONS успешно создана"};
    for (int i = 1; i <= 18; ++i)
      expected << QStringLiteral("Файл  button%1.bmp создан в папке DELPHIFILES\\BUTTONS").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(Messages(t), expected);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), expected.mid(2));
    QVERIFY(QFile::exists(home_->filePath("DELPHIFILES/buttons/button018.bmp")));
  }

  void gifFilesOnASecondPress() {
    Tutorial t;
    Pick(3, 12);
    Click(Form35->SpeedButton2);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QStringList expected{"Файл GIFImage.dcu уже существует в папке DELPHIFILES\\GIF",
                         "Файл Music.wav уже существует в папке DELPHIFILES\\GIF"};
    for (int i = 1; i <= 20; ++i)
      expected << QStringLiteral("Файл  %1.gif создан в папке DELPHIFILES\\GIF").arg(i, 3, 10, QLatin1Char('0'));
    QCOMPARE(Messages(t), expected);
  }

  void visualFilesSkipWhatIsThere() {
    QVERIFY(QDir().mkpath(home_->filePath("DELPHIFILES/visual")));
    QFile mine(home_->filePath("DELPHIFILES/visual/5.bmp"));
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("pupil's own") > 0);
    mine.close();
    Tutorial t;
    Pick(4, 10);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    const QStringList messages = Messages(t);
    QCOMPARE(messages.size(), 20);
    QCOMPARE(messages[4], QStringLiteral("Файл 5.bmp уже существует в папке DELPHIFILES\\VISUAL"));
    QCOMPARE(messages[5], QStringLiteral("Файл  6.bmp создан в папке DELPHIFILES\\VISUAL"));
    QCOMPARE(Read(mine.fileName()), QByteArray("pupil's own"));
  }

  void aMissingSourceIsReportedAndTheRestGoesOn() {
    QVERIFY(tree_->Remove("files/STOP.WMF"));
    Tutorial t;
    Pick(1, 9);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList({"Папка DELPHIFILES успешно создана", "Файл  CAR.WMF создан в папке DELPHIFILES",
                                       "Файл  WOMEN.WMF создан в папке DELPHIFILES",
                                       "Ошибка при создании файла STOP.WMF"}));
    QVERIFY(!QFile::exists(home_->filePath("DELPHIFILES/STOP.WMF")));
  }

  // A source that cannot be read never empties a copy the pupil already has.
  void aFailedCopyLeavesAnExistingTargetAlone() {
    QVERIFY(tree_->Remove("files/buttons/button001.bmp"));
    QVERIFY(QDir().mkpath(home_->filePath("DELPHIFILES/buttons")));
    QFile mine(home_->filePath("DELPHIFILES/buttons/button001.bmp"));
    QVERIFY(mine.open(QIODevice::WriteOnly) && mine.write("kept") > 0);
    mine.close();
    Tutorial t;
    Pick(3, 15);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t).first(), QStringLiteral("Ошибка при создании файла button001.bmp"));
    QCOMPARE(Read(mine.fileName()), QByteArray("kept"));
  }

  void aFolderThatCannotBeMade() {
    QFile blocker(home_->filePath("DELPHIFILES"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Tutorial t;
    Pick(1, 5);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList({"При создании папки DELPHIFILES произошла ошибка", "Ошибка при создании файла"}));
  }

  void sampleArchiveOf415() {
    Tutorial t;
    Pick(4, 15);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);  // hidden until a sample: nothing
    QVERIFY(t.dialogs.calls.empty());
    Click(Form35->SampleButtons[7]);  // Tetris
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList({"Папка DELPHIFILES успешно создана", "Папка SOURCE успешно создана",
                                       "Файл  Tetris.rar создан в папке DELPHIFILES\\SOURCE"}));
    QVERIFY(QFile::exists(home_->filePath("DELPHIFILES/source/Tetris.rar")));
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList{"Этот файл уже существует в папке DELPHIFILES\\SOURCE"});
    // After a visit to the about box the choice is gone: the save copies nothing.
    Form35->Menu()->Find("N9")->Click();
    Click(Form35->Panel10);
    t.dialogs.Clear();
    Click(Form35->SpeedButton2);
    QVERIFY(t.dialogs.calls.empty());
  }

  void copiesAreByteForByte() {
    QVERIFY(tree_->Write("files/TEST1.txt", QByteArray("\x00\x01\xff\r\n", 5)));
    QVERIFY(tree_->Write("files/TrayIcon.rar", QByteArray()));
    Tutorial t;
    Pick(3, 10);
    Click(Form35->SpeedButton2);
    QCOMPARE(Read(home_->filePath("DELPHIFILES/TEST1.txt")), QByteArray("\x00\x01\xff\r\n", 5));
    Click(Form35->NavPanel);
    t.dialogs.Clear();
    Pick(4, 14);
    Click(Form35->SpeedButton2);
    QCOMPARE(Messages(t), QStringList{"Файл  TrayIcon.rar создан в папке DELPHIFILES"});
    QCOMPARE(Read(home_->filePath("DELPHIFILES/TrayIcon.rar")), QByteArray());
  }

 private:
  static QStringList Messages(const Tutorial& t) {
    QStringList texts;
    for (const auto& call : t.dialogs.calls)
      if (call.kind == DialogCall::Message) texts << call.text;
    return texts;
  }
  std::optional<ContentTree> tree_;
  std::optional<QTemporaryDir> home_;
  QByteArray previousHome_;
};

QTEST_MAIN(ExerciseFilesTest)
#include "tst_exercise_files.moc"
