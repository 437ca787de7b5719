#include "dialogs.h"
#include "application.h"
#include "forms.h"
#include "window_manager.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

namespace {
DialogHandler g_handler;
int g_running = 0;

struct Running {
  Running() { ++g_running; }
  ~Running() { --g_running; }
};

// Room that a caption bar needs besides its text: the window icon, the close box and margins.
constexpr int kCaptionBarExtra = 60;

// A box as a modal window of the program: above the screen that raised it, wide enough for its
// caption, and centred on the desktop by its whole frame.
class Box : public QMessageBox {
 public:
  explicit Box(const QString& caption) { setWindowTitle(caption); }

 protected:
  void showEvent(QShowEvent* event) override {
    // The caption is drawn in the window manager's bold title font, which is larger than the
    // boxes' own: measured in a bold sans font of that size it is never cut short. The box
    // builds its layout anew with every setting, so the room is made only now.
    QFont title(QStringLiteral("Sans"));
    title.setPointSize(9);
    title.setBold(true);
    const int width = QFontMetrics(title).horizontalAdvance(windowTitle()) + kCaptionBarExtra;
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
      grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                    grid->columnCount());
    QMessageBox::showEvent(event);  // settles the box's size
    QWindow* window = windowHandle();
    if (!window) return;
    window->setTransientParent(OwnerWindow());
    kp::DescribeWindow(window, kp::WindowKind::Box);
    const std::optional<QMargins> told = kp::FrameExtents(window, true);
    if (told && !told->isNull()) {
      KnownFrame() = *told;
      Centre(*told);
      return;
    }
    // A window manager that tells the frame only once it has framed the box: centred by the frame
    // of the last box until then, and again once the frame is known.
    Centre(KnownFrame().value_or(window->frameMargins()));
    if (kp::FramedByWindowManager()) CentreOnceFramed(40);
  }

 private:
  static std::optional<QMargins>& KnownFrame() {
    static std::optional<QMargins> frame;
    return frame;
  }

  void Centre(const QMargins& m) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint frame = CentredFrame(size().grownBy(m), screen->availableGeometry());
    setGeometry(QRect(frame + QPoint(m.left(), m.top()), size()));
  }

  void CentreOnceFramed(int attemptsLeft) {
    QTimer::singleShot(50, this, [this, attemptsLeft] {
      const std::optional<QMargins> m = kp::FrameExtents(windowHandle());
      if (m && !m->isNull()) {
        KnownFrame() = *m;
        Centre(*m);
      } else if (attemptsLeft > 0) {
        CentreOnceFramed(attemptsLeft - 1);
      }
    });
  }
};

int Ask(const DialogCall& call) {
  kp::LogEvent(QStringLiteral("Dialog ") + call.caption + QStringLiteral(": ") + call.text);
  Running running;
  if (g_handler) return g_handler(call);
  Box box(call.caption);
  box.setText(call.text);
  switch (call.kind) {
    case DialogCall::Error:
      box.setIcon(QMessageBox::Critical);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case DialogCall::Message:
      box.setIcon(QMessageBox::NoIcon);
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case DialogCall::Confirmation: {
      box.setIcon(QMessageBox::Question);
      QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
      QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
      box.setDefaultButton(yes);
      box.setEscapeButton(no);
      box.exec();
      return box.clickedButton() == yes ? mrYes : mrNo;
    }
  }
  box.exec();
  return mrOk;
}
}  // namespace

void SetDialogHandler(DialogHandler handler) { g_handler = std::move(handler); }
bool DialogRunning() { return g_running > 0; }

void ShowErrorBox(const QString& caption, const QString& text) { Ask({DialogCall::Error, caption, text}); }

int ConfirmYesNo(const QString& text) {
  return Ask({DialogCall::Confirmation, QStringLiteral("Confirm"), text}) == mrYes ? mrYes : mrNo;
}

void ShowMessage(const QString& text) {
  Ask({DialogCall::Message, Application ? Application->Title : QString(), text});
}
