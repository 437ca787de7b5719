#include "forms.h"
#include "application.h"
#include "controls.h"
#include "window_manager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <map>

namespace {
Qt::WindowFlags FlagsFor(TBorderStyle border, int icons) {
  // Small windows and boxes are of the platform's transient kinds, so that it keeps them above
  // the window they belong to.
  Qt::WindowFlags flags = Qt::Window;
  switch (border) {
    case TBorderStyle::bsNone: return Qt::Dialog | Qt::FramelessWindowHint;
    case TBorderStyle::bsDialog:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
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

kp::WindowKind KindOf(TBorderStyle border, int icons) {
  switch (border) {
    case TBorderStyle::bsNone: return kp::WindowKind::BareBox;
    case TBorderStyle::bsToolWindow:
      return (icons & biSystemMenu) ? kp::WindowKind::ToolWindow : kp::WindowKind::BareToolWindow;
    case TBorderStyle::bsDialog: return kp::WindowKind::Box;
    default: return kp::WindowKind::Screen;
  }
}

// The frames learnt so far, by kind of window: a window that has not been framed yet gets the
// frame of its kind.
std::map<std::pair<TBorderStyle, int>, QMargins>& KnownFrames() {
  static std::map<std::pair<TBorderStyle, int>, QMargins> known;
  return known;
}
}  // namespace

TForm::TForm(const FormSpec& spec)
    : QWidget(nullptr, FlagsFor(spec.border, spec.icons)),
      client_(new QWidget(this)),
      color_(spec.color),
      border_(spec.border),
      icons_(spec.icons),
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
  Relayout();
  if (spec.position == TPosition::poDesigned) MoveFrameTo(designed_);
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

namespace {
// The height of the menu bars placed so far: the room a form keeps for its own until it is built.
int builtMenuHeight = 0;

int MenuRoom(const TMainMenu* menu, bool pending) {
  if (menu) builtMenuHeight = menu->Bar()->sizeHint().height();
  return menu || pending ? builtMenuHeight : 0;
}
}  // namespace

void TForm::SetMenuWhenNeeded(std::function<void()> build) {
  if (builtMenuHeight == 0) {
    build();
    return;
  }
  pendingMenu_ = std::move(build);
  Relayout();
}

TMainMenu* TForm::Menu() const {
  if (pendingMenu_) std::exchange(pendingMenu_, {})();
  return menu_;
}

void TForm::Relayout() {
  const int top = MenuRoom(menu_, bool(pendingMenu_));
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
  // The window manager tells a window's frame once it has framed it, or when asked before; a
  // window that it no longer frames (a hidden one) has the frame of its kind.
  const auto key = std::make_pair(border_, icons_);
  if (QWindow* w = windowHandle()) {
    std::optional<QMargins> m = kp::FrameExtents(w);
    if (!m || m->isNull()) m = w->frameMargins();
    if (!m->isNull()) {
      KnownFrames()[key] = *m;
      return *m;
    }
  }
  if (auto it = KnownFrames().find(key); it != KnownFrames().end()) return it->second;
  return TypicalFrame(border_);
}

void TForm::Describe() {
  winId();  // a native window, so that the window manager can be told about it
  const kp::WindowKind kind = KindOf(border_, icons_);
  kp::DescribeWindow(windowHandle(), kind);
  // The screens' task-bar entry reads the program's title where the window manager takes it from
  // the icon name.
  if (kind == kp::WindowKind::Screen && Application) setWindowIconText(Application->DisplayTitle());
}

void TForm::LearnFrame() {
  if (frameAsked_) return;
  frameAsked_ = true;
  // A frame already learnt from a window of the same kind is this window's frame too.
  if (border_ == TBorderStyle::bsNone || KnownFrames().contains({border_, icons_})) {
    frameTold_ = true;
    return;
  }
  const std::optional<QMargins> told = kp::FrameExtents(windowHandle(), true);
  frameTold_ = told && !told->isNull();
}

void TForm::MoveFrameTo(QPoint topLeft) {
  const QMargins m = FrameMargins();
  setGeometry(QRect(topLeft + QPoint(m.left(), m.top()), size()));
}

void TForm::SetOuterSize(int width, int height) {
  outerSize_ = QSize(width, height);
  const QMargins m = FrameMargins();
  clientSize_ = QSize(std::max(0, width - m.left() - m.right()),
                      std::max(0, height - m.top() - m.bottom() - MenuRoom(menu_, bool(pendingMenu_))));
  Relayout();
}

QSize TForm::OuterSize() const {
  const QMargins m = FrameMargins();
  return QSize(width() + m.left() + m.right(), height() + m.top() + m.bottom());
}

QRect TForm::Bounds() const {
  const QMargins m = FrameMargins();
  return QRect(geometry().topLeft() - QPoint(m.left(), m.top()), OuterSize());
}

void TForm::SetActiveControl(QWidget* control) {
  activeControl_ = control;
  // Until the form is active the control waits for the next activation to take the focus.
  focusPending_ = true;
  if (control && isVisible() && Application && Application->ActiveForm() == this) {
    control->setFocus();
    focusPending_ = false;
  }
}

void TForm::Place() {
  LearnFrame();
  if (!outerSize_.isEmpty()) SetOuterSize(outerSize_.width(), outerSize_.height());
  MoveFrameTo(PlacedFrameTopLeft());
}

QPoint TForm::PlacedFrameTopLeft() const {
  QRect over;
  if (position_ == TPosition::poScreenCenter || (Application && Application->MainForm() == this)) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) over = screen->availableGeometry();
  } else if (position_ == TPosition::poOwnerFormCenter && Application && Application->MainForm()) {
    over = Application->MainForm()->Bounds();
  }
  if (position_ == TPosition::poDesigned || over.isNull()) return designed_;
  return CentredFrame(OuterSize(), over);
}

void TForm::CorrectFrame(int attemptsLeft) {
  // A window manager that does not answer before mapping still tells the frame once it has
  // framed the window: then the size and the first place are set again, once.
  const std::optional<QMargins> frame = kp::FrameExtents(windowHandle());
  const bool framed = frame && !frame->isNull();
  if (!framed) {
    if (attemptsLeft > 0) QTimer::singleShot(50, this, [this, attemptsLeft] { CorrectFrame(attemptsLeft - 1); });
    return;
  }
  if (!outerSize_.isEmpty()) SetOuterSize(outerSize_.width(), outerSize_.height());
  MoveFrameTo(PlacedFrameTopLeft());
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
    Menu();
    Fire(OnShow, "OnShow");
    if (!shown_) return;  // the show hook hid the form again
    const bool first = !placed_;
    Describe();
    if (first) {
      Place();
      placed_ = true;
      kp::LogEvent(objectName() + QStringLiteral(" Placed"));
    }
    SetOwner();
    QWidget::show();
    if (first && !frameTold_ && kp::FramedByWindowManager()) CorrectFrame(40);
    if (Application) Application->FormShown(this);
  } else {
    Fire(OnHide, "OnHide");
    TForm* next = handingOverTo_;
    handingOverTo_ = nullptr;
    if (next && kp::FramedByWindowManager())
      LeaveWhenDrawn(next);
    else
      QWidget::hide();
    if (Application) Application->FormHidden(this);
  }
}

void TForm::HandOverTo(TForm* next) {
  handingOverTo_ = next;
  SetVisible(false);
  handingOverTo_ = nullptr;
}

namespace {
// Takes a form's window off the desktop once the window that replaces it has been drawn: the
// drawing is sent to the window system before the request to take the old one away, so nothing
// behind them shows in between. A form shown again meanwhile stays.
class Leaving : public QObject {
 public:
  Leaving(TForm* form, TForm* next) : QObject(form), form_(form) {
    next->winId();  // the window to watch, before its first showing creates it
    QWindow* window = next->windowHandle();
    if (!window || window->isExposed()) {
      Leave();
      return;
    }
    window->installEventFilter(this);
    // A window manager that never draws the next window does not keep this one for ever.
    QTimer::singleShot(2000, this, [this] { Leave(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // The window draws itself as it handles the event; the old one leaves after that.
    if (event->type() == QEvent::Expose) Leave();
    return false;
  }

 private:
  void Leave() {
    if (leaving_) return;
    leaving_ = true;
    QTimer::singleShot(0, this, [this] {
      if (!form_->Visible()) form_->QWidget::hide();
      deleteLater();
    });
  }
  TForm* form_;
  bool leaving_ = false;
};
}  // namespace

void TForm::LeaveWhenDrawn(TForm* next) { new Leaving(this, next); }

void TForm::SetOwner() {
  // A small window stays above the screen that opened it.
  if (KindOf(border_, icons_) == kp::WindowKind::Screen || !windowHandle()) return;
  windowHandle()->setTransientParent(OwnerWindow(this));
}

QPoint CentredFrame(QSize size, const QRect& over) {
  QPoint topLeft(over.left() + (over.width() - size.width()) / 2, over.top() + (over.height() - size.height()) / 2);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    topLeft.setX(std::max(area.left(), topLeft.x()));
    topLeft.setY(std::max(area.top(), topLeft.y()));
  }
  return topLeft;
}

QWindow* OwnerWindow(const QWidget* self) {
  TForm* owner = Application ? Application->ActiveForm() : nullptr;
  return owner && owner != self && owner->isVisible() ? owner->windowHandle() : nullptr;
}

QWidget* TForm::FirstInTabOrder() const {
  for (QWidget* w = client_->nextInFocusChain(); w && w != client_; w = w->nextInFocusChain())
    if (client_->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(client_))
      return w;
  return nullptr;
}

void TForm::RunActivate(bool askWindowSystem) {
  if (!activatedOnce_ || focusPending_) {
    activatedOnce_ = true;
    focusPending_ = false;
    if (activeControl_)
      activeControl_->setFocus(Qt::ActiveWindowFocusReason);
    else if (QWidget* first = FirstInTabOrder())
      first->setFocus(Qt::ActiveWindowFocusReason);
  }
  if (askWindowSystem) AskActivation();
  Fire(OnActivate, "OnActivate");
}

void TForm::AskActivation() {
  if (!isVisible()) return;
  Raise();
  activateWindow();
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
  // F10 takes the keyboard into the menu bar, as Alt does: the bar reads Alt's press and release
  // from the window. An event of a modifier key tells that modifier reversed, as it stands after
  // the press (held) and after the release (let go).
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && menu_ && menu_->Bar()->isVisible()) {
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(this, &release);
    return;
  }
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
