#pragma once
// A top-level window with the settings and events the screens are written against.
#include "colors.h"
#include "fonts.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>

class TMainMenu;
class TButton;
class QWindow;

using TNotifyEvent = std::function<void(QObject* sender)>;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
enum class TCloseAction { caNone, caHide, caFree };
using TCloseEvent = std::function<void(QObject* sender, TCloseAction& action)>;

struct FormSpec {
  const char* name;
  const char* caption;
  TBorderStyle border = TBorderStyle::bsSingle;
  int icons = biSystemMenu | biMinimize;
  int clientWidth = 0;
  int clientHeight = 0;
  TColor color = clBtnFace;
  FontSpec font{};
  TPosition position = TPosition::poDesigned;
  int left = 0;
  int top = 0;
};

class TForm : public QWidget {
  Q_OBJECT
 public:
  explicit TForm(const FormSpec& spec);
  ~TForm() override;

  QString Name() const { return objectName(); }
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBorderStyle BorderStyle() const { return border_; }
  TPosition Position() const { return position_; }
  int BorderIcons() const { return icons_; }
  QPoint DesignedPosition() const { return designed_; }  // Left, Top of the form's settings

  // The area below the menu bar; controls are placed in it.
  QWidget* Client() const { return client_; }
  void SetClientSize(int width, int height);
  QSize ClientSize() const;
  // The whole window, frame and caption bar included.
  void SetOuterSize(int width, int height);
  QSize OuterSize() const;
  QRect Bounds() const;  // outer bounds on the desktop

  void SetMenu(TMainMenu* menu);
  // A menu that `build` makes and sets only when it is first needed: before the form's first
  // showing, or when it is asked for. Until then the form keeps the room of the menu bars built
  // so far; the first menu of the program is built at once.
  void SetMenuWhenNeeded(std::function<void()> build);
  TMainMenu* Menu() const;

  void SetActiveControl(QWidget* control);
  QWidget* ActiveControl() const { return activeControl_; }
  void SetDefaultButton(TButton* button) { defaultButton_ = button; }
  TButton* DefaultButton() const { return defaultButton_; }

  bool Visible() const { return shown_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Close();
  // Hides the form as SetVisible(false) does, for `next` to be shown in its place within the same
  // handler: the window system takes this window away only once `next` is drawn over it.
  void HandOverTo(TForm* next);
  bool Placed() const { return placed_; }

  TNotifyEvent OnCreate, OnShow, OnHide, OnActivate, OnDeactivate;
  TCloseEvent OnClose;

  // Called by the application object.
  void RunCreate();
  void RunActivate(bool askWindowSystem);
  // Asks the window system once to put the window in front with the keyboard focus.
  void AskActivation();
  void RunDeactivate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Describe();
  void Place();
  QPoint PlacedFrameTopLeft() const;
  void LearnFrame();
  void MoveFrameTo(QPoint topLeft);
  void CorrectFrame(int attemptsLeft);
  void LeaveWhenDrawn(TForm* next);
  void SetOwner();
  void Relayout();
  QMargins FrameMargins() const;
  QWidget* FirstInTabOrder() const;
  void Raise();
  void Fire(const TNotifyEvent& handler, const char* what);

  QWidget* client_;
  TMainMenu* menu_ = nullptr;
  mutable std::function<void()> pendingMenu_;
  QPointer<QWidget> activeControl_;
  TButton* defaultButton_ = nullptr;
  TColor color_;
  TBorderStyle border_;
  int icons_;
  TPosition position_;
  QPoint designed_;
  QSize clientSize_;
  QSize outerSize_;  // when set, the client follows the window's actual frame
  bool shown_ = false;
  bool placed_ = false;
  bool activatedOnce_ = false;
  bool focusPending_ = false;  // an active control set since the last activation
  bool frameAsked_ = false;
  bool frameTold_ = false;  // the window manager told the frame before the first showing
  TForm* handingOverTo_ = nullptr;
};

// Where a frame of `size` goes when it is centred on `over`, kept inside the desktop's work area:
// a frame larger than the work area goes to its top-left corner, so that the caption bar can
// always be grabbed.
QPoint CentredFrame(QSize size, const QRect& over);

// The window of the active form, which a small window or a box opened from it stays above; null
// when there is none to stay above, or when that form is `self`.
QWindow* OwnerWindow(const QWidget* self = nullptr);
