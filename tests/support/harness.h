#pragma once
// Runs the real tutorial in a private copy of the sample content tree, with every box answered
// and recorded instead of shown.
#include "application.h"
#include "clock.h"
#include "dialogs.h"
#include "patience.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>

struct RecordedDialog {
  DialogCall::Kind kind;
  QString caption;
  QString text;
};

class DialogRecorder {
 public:
  DialogRecorder();
  ~DialogRecorder();
  std::vector<RecordedDialog> calls;
  std::deque<int> answers;  // for confirmations; No when empty
  QStringList Errors() const;
  void Clear() { calls.clear(); }
};

// The generated sample tree laid out again in a temporary folder (folders made, files linked),
// made the working directory. A suite's trees are one folder, put back as the build made it for
// each new tree: what a test wrote, removed, renamed or locked there is gone, and nothing of the
// generated tree is touched. A tree made while another one lives has a folder of its own.
class ContentTree {
 public:
  ContentTree();
  ~ContentTree();
  bool Ok() const { return ok_; }
  QString Root() const { return root_; }
  QString Path(const QString& relative) const;
  bool Remove(const QString& relative);
  bool Write(const QString& relative, const QByteArray& bytes);

 private:
  std::optional<QTemporaryDir> own_;
  bool shared_ = false;
  QString root_;
  QString previous_;
  bool ok_ = false;
};

// The sample tree the build generated.
QString GeneratedTree();

// Writes BYTES to PATH anew, making its folders: a link standing there is replaced, not written
// through.
bool WriteFile(const QString& path, const QByteArray& bytes);

// A temporary folder made the home folder, where "C:\DELPHIFILES" lies; the previous home comes
// back with its end.
class PrivateHome : public QTemporaryDir {
 public:
  PrivateHome();
  ~PrivateHome();

 private:
  QByteArray previous_;
};

// Records the programs the tutorial starts, by path, instead of starting them.
class ProgramRecorder {
 public:
  ProgramRecorder();
  ~ProgramRecorder();
  QStringList started;
};

// No exercise chosen and no sample program of 4:15 started, as when the program starts.
void ForgetExercises();

// What the suites of the exercises run each test in: a private copy of the content tree, a home
// folder of its own, no exercise chosen yet, and the programs the tutorial starts recorded.
class ExerciseSandbox {
 protected:
  bool EnterSandbox();
  void LeaveSandbox();
  std::optional<ContentTree> tree_;
  std::optional<PrivateHome> home_;
  std::optional<ProgramRecorder> programs_;
};

// The tutorial started as at start-up: title, twelve windows, the main form shown. The screens'
// timers run on CLOCK, which only the test moves.
class Tutorial {
 public:
  explicit Tutorial(bool showMainForm = true);
  ~Tutorial();
  TApplication& App() { return *app_; }
  TestClock clock;
  DialogRecorder dialogs;

 private:
  std::unique_ptr<TApplication> app_;
};

// The form events of the log ("Form2 OnShow", "Form1 OnDeactivate", ...), without player lines.
QStringList FormEvents();
// The player lines of the log ("MediaPlayer2 Open sound/ding.wav", ...).
QStringList PlayerEvents();
// Which of the program's windows are visible, by name.
QStringList VisibleForms(const TApplication& app);
