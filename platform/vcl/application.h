#pragma once
// The application object: title, the forms in creation order, the main form, the message loop,
// the default error handler and the program's own record of which form is active.
#include "vcl_error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TForm;
class QWidget;

namespace kp {
// A record of form and player events, kept only while a test has switched it on.
void EnableEventLog(bool on);
void LogEvent(const QString& line);
QStringList EventLog();
void ClearEventLog();
}  // namespace kp

class TApplication : public QObject {
  Q_OBJECT
 public:
  TApplication();
  ~TApplication() override;

  // Before the Qt application exists: windows must be placeable, so on a Wayland desktop the
  // program runs through its X11 compatibility server.
  static void PreparePlatform();

  void Initialize();
  QString Title;
  // The title, or for a program without one its executable's name: what boxes and the task bar show.
  QString DisplayTitle() const;
  // The program's icon, a picture stored with the program.
  void SetIcon(const QString& resource);

  // Builds a form, stores it in ref before its creation handler runs, and runs that handler.
  template <class F>
  void CreateForm(F*& ref) {
    ref = new F();
    Adopt(ref);
  }

  TForm* MainForm() const { return mainForm_; }
  const std::vector<TForm*>& Forms() const { return forms_; }
  TForm* ActiveForm() const { return activeForm_; }

  // Shows the main form, then runs the message loop until Terminate.
  int Run();
  void ShowMainForm();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Frees every form; the message loop has ended.
  void DestroyForms();

  // Every handler runs through here: an error that escapes it is shown in the error box and
  // the program goes on.
  void Dispatch(const std::function<void()>& handler);
  void HandleException(const QString& message);
  // The error text as the box shows it: a full stop added after a letter, a digit and the like.
  static QString WithFullStop(const QString& message);

  // Activation as the screens see it: only focus passing between the program's own non-modal
  // windows counts. With askWindowSystem the window system is asked, once, to give the form the
  // focus; an activation that the window system itself reported is only recorded.
  void ActivateForm(TForm* form, bool askWindowSystem);
  void FormShown(TForm* form);
  void FormHidden(TForm* form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(TForm* form);
  void SettleActivation();
  TForm* FormOf(QObject* object) const;

  std::vector<TForm*> forms_;
  std::vector<TForm*> zOrder_;  // most recently activated last
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;
  bool terminated_ = false;
  bool honourWindowSystem_ = false;
  int depth_ = 0;
  bool pendingSettle_ = false;
};

extern TApplication* Application;
