#include "forms.h"
#include "application.h"
#include "controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <map>

namespace {
Qt::WindowFlags FlagsFor(TBorderStyle border, int icons) {
  Qt::WindowFlags flags = Qt::Window;
  switch (border) {
    case TBorderStyle::bsNone:
      return flags | Qt::FramelessWindowHint;
    case TBorderStyle::bsToolWindow:
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (icons & biSystemMenu) flags |= Qt::WindowCloseButtonHint;
      return flags;
    default:
      flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
      if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
      return flags;
  }
}

// What a window manager usually adds, until the real frame is known.
QMargins TypicalFrame(TBorderStyle border) {
  switch (border) {
    case TBorderStyle::bsNone: return {};
    case TBorderStyle::bsToolWindow: return {3, 19, 3, 3};
    default: return {4, 23, 4, 4};
  }
}
}  // namespace

TForm::TForm(const FormSpec& spec)
    : QWidget(nullptr, FlagsFor(spec.border, spec.icons)),
      client_(new QWidget(this)),
      color_(spec.color),
      border_(spec.border),
      position_(spec.position),
      designed_(spec.left, spec.top),
      clientSize_(spec.clientWidth, spec.clientHeight) {
  setObjectName(QString::fromUtf8(spec.name));
  setWindowTitle(QString::fromUtf8(spec.caption));
  setAttribute(Qt::WA_QuitOnClose, false);
  client_->setObjectName(QStringLiteral("client"));
  QFont font = MakeFont(spec.font);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(spec.font.color));
  pal.setColor(QPalette::Text, ToQColor(spec.font.color));
  pal.setColor(QPalette::ButtonText, ToQColor(clBtnText));
  pal.setColor(QPalette::Button, ToQColor(clBtnFace));
  setPalette(pal);
  SetColor(spec.color);
  if (spec.position == TPosition::poDesigned) move(designed_);
  Relayout();
}

TForm::~TForm() = default;

void TForm::SetColor(TColor color) {
  color_ = color;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(color));
  setPalette(pal);
  client_->setAutoFillBackground(true);
  update();
}

void TForm::SetMenu(TMainMenu* menu) {
  menu_ = menu;
  if (menu_) {
    QMenuBar* bar = menu_->Bar();
    bar->setParent(this);
    // The bar is drawn in the menu colour across the whole width and in the menu font, not in
    // the form's. Disabled items keep the style's own colours for disabled text.
    QPalette pal = bar->palette();
    const QPalette styled = bar->style()->standardPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      pal.setColor(group, QPalette::Window, ToQColor(clMenu));
      pal.setColor(group, QPalette::Button, ToQColor(clMenu));
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(group, QPalette::WindowText, ToQColor(clMenuText));
      pal.setColor(group, QPalette::ButtonText, ToQColor(clMenuText));
    }
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::Light})
      pal.setColor(QPalette::Disabled, role, styled.color(QPalette::Disabled, role));
    bar->setPalette(pal);
    bar->setFont(QApplication::font(bar));
    bar->setAutoFillBackground(true);
    bar->show();
  }
  Relayout();
}

int MenuHeight(const TMainMenu* menu) { return menu ? menu->Bar()->sizeHint().height() : 0; }

void TForm::Relayout() {
  const int top = MenuHeight(menu_);
  if (menu_) menu_->Bar()->setGeometry(0, 0, clientSize_.width(), top);
  client_->setGeometry(0, top, clientSize_.width(), clientSize_.height());
  setFixedSize(clientSize_.width(), clientSize_.height() + top);
}

void TForm::SetClientSize(int width, int height) {
  clientSize_ = QSize(width, height);
  outerSize_ = QSize();
  Relayout();
}

QSize TForm::ClientSize() const { return clientSize_; }

QMargins TForm::FrameMargins() const {
  if (border_ == TBorderStyle::bsNone) return {};
  // The window manager tells a window's frame only once it has framed it; until then the frame
  // of a window of the same kind is the best guess.
  static std::map<TBorderStyle, QMargins> known;
  if (QWindow* w = windowHandle()) {
    const QMargins m = w->frameMargins();
    if (!m.isNull()) {
      known[border_] = m;
      return m;
    }
  }
  if (auto it = known.find(border_); it != known.end()) return it->second;
  return TypicalFrame(border_);
}

void TForm::SetOuterSize(int width, int height) {
  outerSize_ = QSize(width, height);
  const QMargins m = FrameMargins();
  clientSize_ = QSize(std::max(0, width - m.left() - m.right()),
                      std::max(0, height - m.top() - m.bottom() - MenuHeight(menu_)));
  Relayout();
}

QSize TForm::OuterSize() const {
  const QMargins m = FrameMargins();
  return QSize(width() + m.left() + m.right(), height() + m.top() + m.bottom());
}

QRect TForm::Bounds() const {
  const QMargins m = FrameMargins();
  const QPoint topLeft = isVisible() ? frameGeometry().topLeft() : pos();
  return QRect(topLeft, QSize(width() + m.left() + m.right(), height() + m.top() + m.bottom()));
}

void TForm::SetActiveControl(QWidget* control) {
  activeControl_ = control;
  if (control && isVisible() && Application && Application->ActiveForm() == this) control->setFocus();
}

void TForm::Place() {
  winId();  // a native window, so that the platform can tell its frame
  if (!outerSize_.isEmpty()) SetOuterSize(outerSize_.width(), outerSize_.height());
  const QSize outer = OuterSize();
  QRect over;
  if (position_ == TPosition::poScreenCenter || (Application && Application->MainForm() == this)) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) over = screen->availableGeometry();
  } else if (position_ == TPosition::poOwnerFormCenter && Application && Application->MainForm()) {
    over = Application->MainForm()->Bounds();
  }
  if (position_ == TPosition::poDesigned || over.isNull()) {
    move(designed_);
    return;
  }
  QPoint topLeft(over.left() + (over.width() - outer.width()) / 2,
                 over.top() + (over.height() - outer.height()) / 2);
  move(topLeft);
}

void TForm::Fire(const TNotifyEvent& handler, const char* what) {
  kp::LogEvent(objectName() + QLatin1Char(' ') + QLatin1String(what));
  if (handler && Application) Application->Dispatch([&] { handler(this); });
}

void TForm::RunCreate() { Fire(OnCreate, "OnCreate"); }

void TForm::SetVisible(bool visible) {
  if (visible == shown_) return;
  shown_ = visible;
  if (visible) {
    Fire(OnShow, "OnShow");
    if (!shown_) return;  // the show hook hid the form again
    if (!placed_) {
      Place();
      placed_ = true;
      kp::LogEvent(objectName() + QStringLiteral(" Placed"));
    }
    QWidget::show();
    Raise();
    if (!outerSize_.isEmpty()) {
      // The real frame is known only once the window manager has framed the window.
      QTimer::singleShot(0, this, [this] {
        if (!outerSize_.isEmpty()) SetOuterSize(outerSize_.width(), outerSize_.height());
      });
    }
    if (Application) Application->FormShown(this);
  } else {
    Fire(OnHide, "OnHide");
    QWidget::hide();
    if (Application) Application->FormHidden(this);
  }
}

QWidget* TForm::FirstInTabOrder() const {
  for (QWidget* w = client_->nextInFocusChain(); w && w != client_; w = w->nextInFocusChain())
    if (client_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(client_))
      return w;
  return nullptr;
}

void TForm::RunActivate() {
  if (!activatedOnce_) {
    activatedOnce_ = true;
    if (activeControl_) activeControl_->setFocus(Qt::ActiveWindowFocusReason);
    else if (QWidget* first = FirstInTabOrder()) first->setFocus(Qt::ActiveWindowFocusReason);
  }
  if (isVisible()) {
    Raise();
    activateWindow();
  }
  Fire(OnActivate, "OnActivate");
}

void TForm::Raise() {
  // The off-screen platform has no stacking order to change.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
}

void TForm::RunDeactivate() { Fire(OnDeactivate, "OnDeactivate"); }

void TForm::Close() {
  const bool isMain = Application && Application->MainForm() == this;
  TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
  if (OnClose) {
    kp::LogEvent(objectName() + QStringLiteral(" OnClose"));
    OnClose(this, action);
  }
  if (action == TCloseAction::caNone) return;
  if (isMain) {
    Application->Terminate();
    return;
  }
  SetVisible(false);
}

void TForm::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (Application) Application->Dispatch([&] { Close(); });
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (defaultButton_ && defaultButton_->isVisible() && defaultButton_->isEnabled()) {
      defaultButton_->Click();
      return;
    }
  }
  // Escape closes nothing: these windows have no cancel button.
  event->accept();
}

void TForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(color_));
}

bool TForm::event(QEvent* event) {
  if (event->type() == QEvent::Show && !outerSize_.isEmpty()) {
    QTimer::singleShot(0, this, [this] {
      if (!outerSize_.isEmpty()) SetOuterSize(outerSize_.width(), outerSize_.height());
    });
  }
  return QWidget::event(event);
}
