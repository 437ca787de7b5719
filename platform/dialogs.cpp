#include "dialogs.h"
#include "application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
DialogHandler g_handler;
int g_running = 0;

struct Running {
  Running() { ++g_running; }
  ~Running() { --g_running; }
};

void CentreOnScreen(QMessageBox& box) {
  box.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
  }
}

int Ask(const DialogCall& call) {
  kp::LogEvent(QStringLiteral("Dialog ") + call.caption + QStringLiteral(": ") + call.text);
  Running running;
  if (g_handler) return g_handler(call);
  QMessageBox box;
  box.setWindowTitle(call.caption);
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
      CentreOnScreen(box);
      box.exec();
      return box.clickedButton() == yes ? mrYes : mrNo;
    }
  }
  CentreOnScreen(box);
  box.exec();
  return mrOk;
}
}  // namespace

void SetDialogHandler(DialogHandler handler) { g_handler = std::move(handler); }
bool DialogRunning() { return g_running > 0; }

void ShowErrorBox(const QString& caption, const QString& text) {
  Ask({DialogCall::Error, caption, text});
}

int ConfirmYesNo(const QString& text) {
  return Ask({DialogCall::Confirmation, QStringLiteral("Confirm"), text}) == mrYes ? mrYes : mrNo;
}

void ShowMessage(const QString& text) {
  Ask({DialogCall::Message, Application ? Application->Title : QString(), text});
}
