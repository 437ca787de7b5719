#pragma once
// The controls the screens are built from. Each is created from a record of its design-time
// settings, so that a screen's layout is data.
#include "colors.h"
#include "fonts.h"
#include "forms.h"
#include "picture_codecs.h"

#include <QImage>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <memory>

class QMenuBar;
class QMenu;
class QAction;

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Fires OnClick through the application's dispatcher when a press and release land on the widget.
class TClickable : public QWidget {
 public:
  explicit TClickable(QWidget* parent) : QWidget(parent) {}
  TNotifyEvent OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool armed_ = false;
};

// A clickable control that draws its own caption, in its font and the font's colour.
class TCaptionedControl : public TClickable {
 public:
  TCaptionedControl(QWidget* parent, const char* name, const char* caption, const FontSpec& font, TAlignment alignment);
  QString Caption() const { return caption_; }
  TColor FontColor() const { return fontColor_; }
  TAlignment Alignment() const { return alignment_; }

 protected:
  QString caption_;
  TColor fontColor_;
  TAlignment alignment_;
};

struct PanelSpec {
  const char* name;
  int left, top, width, height;
  const char* caption = "";
  TColor color = clBtnFace;
  TBevelCut outer = TBevelCut::bvRaised;
  TBevelCut inner = TBevelCut::bvNone;
  FontSpec font{};
  TAlignment alignment = TAlignment::taCenter;
};

class TPanel : public TCaptionedControl {
  Q_OBJECT
 public:
  TPanel(QWidget* parent, const PanelSpec& spec);
  void SetCaption(const QString& caption);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TBevelCut BevelOuter() const { return outer_; }
  TBevelCut BevelInner() const { return inner_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  TColor color_;
  TBevelCut outer_, inner_;
};

struct LabelSpec {
  const char* name;
  int left, top;
  const char* caption;
  FontSpec font{};
  int width = 0;  // 0: the label sizes itself to its text
  bool wordWrap = false;
  TAlignment alignment = TAlignment::taLeftJustify;
};

class TLabel : public TCaptionedControl {
  Q_OBJECT
 public:
  TLabel(QWidget* parent, const LabelSpec& spec);
  void SetCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  bool WordWrap() const { return wordWrap_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Fit();
  bool autoSize_, wordWrap_;
  int designedWidth_;
};

// An animated GIF held apart from any image; each image it is assigned to gets its own copy.
// One whose frames together are too large to play shows only its first frame, or nothing where
// that frame alone is too large to draw (kp::ProbeGif).
class TGIFImage {
 public:
  // Raises EFOpenError or EInvalidGraphic. The file is looked at every time, and read and
  // checked again only once it has changed: a file loaded before and unchanged since gives the
  // same data, which an image playing it already keeps decoded.
  void LoadFromFile(const QString& path);
  // Files read since the program started: loads that found the file changed or new.
  static qint64 FilesRead();
  bool Animate = false;
  const QByteArray& Data() const { return data_; }
  bool Empty() const { return data_.isEmpty(); }
  QString FileName() const { return fileName_; }  // the file last loaded
  kp::GifPlayback Playback() const { return playback_; }
  const kp::GifInfo& Info() const { return info_; }

 private:
  QByteArray data_;
  QString fileName_;
  kp::GifPlayback playback_ = kp::GifPlayback::Nothing;
  kp::GifInfo info_;
};

struct ImageSpec {
  const char* name;
  int left, top, width, height;
  bool stretch = false;
  bool center = false;
  bool proportional = false;
  bool transparent = false;
  const char* hint = "";
  const char* resource = "";  // a picture stored with the form (Qt resource path)
};

class TImage : public TClickable {
  Q_OBJECT
 public:
  TImage(QWidget* parent, const ImageSpec& spec);
  ~TImage() override;
  // Loads a picture file by its extension; the old picture stays until the new one is whole.
  void LoadFromFile(const QString& path);
  // Plays the GIF from its first frame. Each frame is decoded once and kept where all of them fit
  // the budget kept for a GIF (kp::kMaxCachedGifArea): whole where they fit at their own size,
  // else as they are drawn (the part inside the image, at the size shown), else each frame is
  // decoded anew when its turn comes. A GIF assigned again keeps what it has decoded. Frames
  // asking for less than 20 ms show for 100 ms, as browsers play them; an image that is hidden
  // holds its frame until it is shown again.
  void Assign(const TGIFImage& gif);
  void SetBitmap(const QImage& image);
  void Clear();
  bool Empty() const;
  bool Animated() const;  // an animation that has not played its last loop
  // What the control shows now, before scaling; of an animation kept as drawn, as drawn.
  QImage CurrentImage() const;
  // Of the animation assigned last: frames decoded since it was first assigned, frames kept, and
  // how long the frame shown stays, in ms.
  qint64 FramesDecoded() const;
  int FramesKept() const;
  int FrameDelay() const;
  void NextFrame();  // as if the frame's time had passed; tests use it
  QRect DestRect() const;
  void SetSize(int width, int height) { resize(width, height); }
  // Where the picture shown came from: the file loaded, the GIF's file, or the stored picture.
  QString PictureSource() const { return source_; }
  bool Stretch() const { return stretch_; }
  bool Center() const { return center_; }
  bool Proportional() const { return proportional_; }
  bool Transparent() const { return transparent_; }

  class Animation;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void SetStill(QImage image, bool key);  // key: a bitmap, keyed here when transparent
  const QImage& Shown();
  QRect DrawnRect() const;  // the part of DestRect inside the control
  bool stretch_, center_, proportional_, transparent_;
  QString source_;
  QImage still_;
  QImage shown_;         // still_ as it is drawn: at DestRect's size, in a format drawn without conversion
  QByteArray stillGif_;  // the GIF whose first frame still_ is
  std::unique_ptr<Animation> animation_;
};

struct ButtonSpec {
  const char* name;
  int left, top, width, height;
  const char* caption;
  FontSpec font{};
  bool isDefault = false;
  const char* glyph = "";  // a bitmap stored with the form, for TBitBtn
};

class TButton : public QPushButton {
  Q_OBJECT
 public:
  TButton(QWidget* parent, const ButtonSpec& spec);
  TNotifyEvent OnClick;
  void Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class TBitBtn : public TButton {
  Q_OBJECT
 public:
  TBitBtn(QWidget* parent, const ButtonSpec& spec);
};

// A flat button that never takes the keyboard focus.
class TSpeedButton : public TBitBtn {
  Q_OBJECT
 public:
  TSpeedButton(QWidget* parent, const ButtonSpec& spec);
};

struct GroupBoxSpec {
  const char* name;
  int left, top, width, height;
  const char* caption = "";
  FontSpec font{};
  TColor color = clBtnFace;
};

class TGroupBox : public QWidget {
  Q_OBJECT
 public:
  TGroupBox(QWidget* parent, const GroupBoxSpec& spec);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) {
    caption_ = caption;
    update();
  }
  TColor Color() const { return color_; }
  TColor FontColor() const { return fontColor_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString caption_;
  TColor color_, fontColor_;
};

// A menu item; a top-level item may carry a small bitmap, drawn to the left of its caption with
// the bitmap's bottom-left colour transparent.
class TMenuItem {
 public:
  TMenuItem(QString name, QString caption, bool enabled, QString bitmap);
  ~TMenuItem();
  QString Name() const { return name_; }
  QString Caption() const;
  QString Bitmap() const { return bitmap_; }  // the stored picture it carries
  bool Enabled() const;
  void SetEnabled(bool enabled);
  TNotifyEvent OnClick;
  QAction* Action() const { return action_; }
  TMenuItem* Add(QString name, QString caption, bool enabled = true);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  void Click();  // as the pupil's choice of the item
 private:
  friend class TMainMenu;
  QString name_;
  QString bitmap_;
  QAction* action_;
  QMenu* submenu_ = nullptr;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMainMenu {
 public:
  TMainMenu();
  ~TMainMenu();
  TMenuItem* Add(QString name, QString caption, bool enabled = true, QString bitmap = {});
  TMenuItem* Find(const QString& name) const;
  QMenuBar* Bar() const { return bar_; }
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }

 private:
  QMenuBar* bar_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TTimer;

// What the timers run on. Without one set, each timer is the system's (a QTimer); a test sets a
// clock of its own before the timers are made and keeps it until they are gone, and then every
// timer made meanwhile is started, stopped and fired by that clock alone.
class TimerClock {
 public:
  virtual ~TimerClock() = default;
  // TIMER is due Interval() milliseconds from now, and every Interval() after that until stopped.
  virtual void Start(TTimer& timer) = 0;
  virtual void Stop(TTimer& timer) = 0;
  // Milliseconds until TIMER is due; -1 when it is stopped.
  virtual int Remaining(const TTimer& timer) const = 0;
};
void SetTimerClock(TimerClock* clock);

class TTimer {
 public:
  TTimer(QObject* owner, int interval, bool enabled);
  ~TTimer();
  bool Enabled() const { return clock_ ? clock_->Remaining(*this) >= 0 : timer_.isActive(); }
  // Enabling a running timer keeps its schedule.
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  // From the next start on; a running timer keeps its schedule until then.
  void SetInterval(int interval);
  int RemainingTime() const { return clock_ ? clock_->Remaining(*this) : timer_.remainingTime(); }
  TNotifyEvent OnTimer;
  void Fire();  // as if the interval had elapsed; tests and their clocks use it
 private:
  QTimer timer_;
  QObject* owner_;
  int interval_;
  TimerClock* clock_;
};

// A flat frame of two bevels, each `width` pixels wide, in place of the sunken 3-D border.
struct BevelSpec {
  TBevelCut outer = TBevelCut::bvNone;
  TBevelCut inner = TBevelCut::bvNone;
  int width = 1;
};

struct RichEditSpec {
  const char* name;
  int left, top, width, height;
  const char* text;
  TColor color = clWindow;
  FontSpec font{};
  bool readOnly = true;
  bool vertScrollBar = true;
  BevelSpec bevel{};  // no bevel: the sunken 3-D border
};

class TRichEdit : public QTextEdit {
  Q_OBJECT
 public:
  TRichEdit(QWidget* parent, const RichEditSpec& spec);
  ~TRichEdit() override;
  // Replaces the whole text with the file's: RTF when it is RTF, plain text otherwise. The file
  // is read, and its errors raised, at once; a view not on the screen lays the text out only
  // when it is first shown, so that the texts that hidden screens load cost no layout.
  void LoadFromFile(const QString& path);
  QString Text() const;
  void SetText(const QString& text);
  void CopyToClipboard() { copy(); }
  const BevelSpec& Bevel() const { return bevel_; }
  QString FileName() const { return fileName_; }  // the file last loaded, empty after SetText
  // Whether a text loaded waits for the view to be shown to be laid out.
  bool LayoutPending() const { return pending_ != nullptr; }
  // Texts that views have begun to lay out since the program started, all views together.
  static qint64 LayoutsBegun();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool Flat() const { return bevel_.outer != TBevelCut::bvNone || bevel_.inner != TBevelCut::bvNone; }
  void Take(std::unique_ptr<QTextDocument> document);
  QFont baseFont_;
  BevelSpec bevel_;
  QString fileName_;
  std::unique_ptr<QTextDocument> pending_;  // loaded while hidden, laid out when shown
};
