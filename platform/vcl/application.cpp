#include "application.h"
#include "dialogs.h"
#include "fonts.h"
#include "forms.h"
#include "media_player.h"
#include "paths.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <algorithm>

TApplication* Application = nullptr;

namespace kp {
namespace {
bool g_logOn = false;
QStringList& LogLines() {
  static QStringList lines;
  return lines;
}
}  // namespace
void EnableEventLog(bool on) { g_logOn = on; }
void LogEvent(const QString& line) {
  if (g_logOn) LogLines().append(line);
}
QStringList EventLog() { return LogLines(); }
void ClearEventLog() { LogLines().clear(); }
}  // namespace kp

TApplication::TApplication() { Application = this; }

TApplication::~TApplication() {
  DestroyForms();
  if (Application == this) Application = nullptr;
}

void TApplication::PreparePlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
}

void TApplication::Initialize() {
  QApplication::setQuitOnLastWindowClosed(false);
  // The screens were drawn for the classic Windows look: flat grey buttons with a 3-D edge.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
  // Menus and boxes use the system font of those screens.
  QApplication::setFont(MakeFont(FontSpec{}));
  // Off-screen and minimal platforms send focus changes of their own invention; there only the
  // program's own record counts.
  const QString platform = QGuiApplication::platformName();
  honourWindowSystem_ = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
  qApp->installEventFilter(this);
  kp::TMediaPlayer::SetPathResolver(kp::ResolveContentPath);
  kp::TMediaPlayer::SetEventLog(kp::LogEvent);
}

void TApplication::SetIcon(const QString& resource) { QApplication::setWindowIcon(QIcon(resource)); }

void TApplication::Adopt(TForm* form) {
  forms_.push_back(form);
  if (!mainForm_) mainForm_ = form;
  form->RunCreate();
}

int TApplication::Run() {
  ShowMainForm();
  if (terminated_) return 0;
  return qApp->exec();
}

void TApplication::ShowMainForm() {
  if (mainForm_) Dispatch([&] { mainForm_->SetVisible(true); });
}

void TApplication::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  kp::LogEvent(QStringLiteral("Application Terminate"));
  qApp->exit(0);
}

void TApplication::DestroyForms() {
  terminated_ = true;
  activeForm_ = nullptr;
  zOrder_.clear();
  auto forms = std::move(forms_);
  forms_.clear();
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) delete *it;
  mainForm_ = nullptr;
}

QString TApplication::WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

QString TApplication::DisplayTitle() const {
  return Title.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() : Title;
}

void TApplication::HandleException(const QString& message) {
  kp::LogEvent(QStringLiteral("Error ") + message);
  ShowErrorBox(DisplayTitle(), WithFullStop(message));
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  ++depth_;
  try {
    handler();
  } catch (const EVclError& e) {
    HandleException(e.Message);
  } catch (const std::bad_alloc&) {
    HandleException(QStringLiteral("Out of memory"));
  } catch (const std::exception& e) {
    HandleException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    HandleException(QStringLiteral("Unknown error"));
  }
  if (--depth_ == 0 && pendingSettle_) {
    pendingSettle_ = false;
    SettleActivation();
  }
}

void TApplication::ActivateForm(TForm* form, bool askWindowSystem) {
  if (terminated_ || form == activeForm_ || !form || !form->Visible()) return;
  TForm* old = activeForm_;
  activeForm_ = form;
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
  zOrder_.push_back(form);
  if (old) old->RunDeactivate();
  if (activeForm_ == form) form->RunActivate(askWindowSystem);
}

void TApplication::FormShown(TForm* form) {
  // A window shown again while it is still the active one (a figure replacing the last) asks anew.
  if (form == activeForm_)
    form->AskActivation();
  else
    ActivateForm(form, true);
}

void TApplication::FormHidden(TForm* form) {
  zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
  if (form != activeForm_ || terminated_) return;
  // In a screen switch the next screen is shown within the same handler; only when the handler
  // is done is it known whether activation has to pass back to a window that stayed.
  if (depth_ > 0)
    pendingSettle_ = true;
  else
    QTimer::singleShot(0, this, [this] { SettleActivation(); });
}

void TApplication::SettleActivation() {
  if (terminated_ || !activeForm_ || activeForm_->Visible()) return;
  TForm* next = nullptr;
  for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
    if ((*it)->Visible()) {
      next = *it;
      break;
    }
  if (next) {
    ActivateForm(next, true);
  } else {
    TForm* old = activeForm_;
    activeForm_ = nullptr;
    old->RunDeactivate();
  }
}

TForm* TApplication::FormOf(QObject* object) const {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  auto* form = qobject_cast<TForm*>(widget->window());
  if (!form) return nullptr;
  return std::find(forms_.begin(), forms_.end(), form) != forms_.end() ? form : nullptr;
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress ||
      (type == QEvent::WindowActivate && honourWindowSystem_)) {
    if (!terminated_ && !DialogRunning() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
      TForm* form = FormOf(watched);
      // The window manager has put the window in front already, or does so for the click: its
      // answer is taken as it is. Asking again would bring back a late activation of a window
      // that has since been left, and some window managers then alternate between two windows
      // for ever.
      if (form && form != activeForm_ && form->Visible() && (type != QEvent::WindowActivate || watched == form))
        Dispatch([&] { ActivateForm(form, !honourWindowSystem_); });
    }
  }
  return QObject::eventFilter(watched, event);
}
