#include "controls.h"
#include "application.h"
#include "codepages.h"
#include "paths.h"
#include "picture_codecs.h"
#include "rtf_reader.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QString Utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

void Dispatch(const TNotifyEvent& handler, QObject* sender) {
  if (handler && Application) Application->Dispatch([&] { handler(sender); });
}

void ApplyFont(QWidget* w, const FontSpec& spec) {
  w->setFont(MakeFont(spec));
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, ToQColor(spec.color));
  pal.setColor(QPalette::ButtonText, ToQColor(spec.color));
  pal.setColor(QPalette::Text, ToQColor(spec.color));
  w->setPalette(pal);
}

void DrawBevel(QPainter& p, QRect r, TBevelCut cut) {
  if (cut == TBevelCut::bvNone) return;
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  const QColor topLeft = cut == TBevelCut::bvRaised ? light : dark;
  const QColor bottomRight = cut == TBevelCut::bvRaised ? dark : light;
  p.setPen(topLeft);
  p.drawLine(r.left(), r.top(), r.right(), r.top());
  p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  p.setPen(bottomRight);
  p.drawLine(r.right(), r.top(), r.right(), r.bottom());
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

int BevelFrameWidth(const BevelSpec& b) {
  return (b.outer != TBevelCut::bvNone ? b.width : 0) + (b.inner != TBevelCut::bvNone ? b.width : 0);
}

// The outer bevel's edge lies on the rectangle, the inner one's right around what the bevels
// enclose; returns that enclosed rectangle.
QRect DrawBevels(QPainter& p, QRect r, const BevelSpec& b) {
  const int frame = BevelFrameWidth(b);
  DrawBevel(p, r, b.outer);
  if (frame > 0) DrawBevel(p, r.adjusted(frame - 1, frame - 1, 1 - frame, 1 - frame), b.inner);
  return r.adjusted(frame, frame, -frame, -frame);
}

Qt::Alignment QtAlign(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify: return Qt::AlignRight;
    case TAlignment::taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// A bitmap drawn transparently lets the background through wherever it has the colour of its
// bottom-left pixel. It is keyed once, when loaded; an opaque picture is keyed in place, into
// the format the painter draws without converting it at every paint.
QImage WithBottomLeftTransparent(QImage image) {
  // Opaque RGB32 pixels are premultiplied already.
  if (image.format() == QImage::Format_RGB32)
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  else
    image.convertTo(QImage::Format_ARGB32);  // in place where the format allows
  const int width = image.width(), height = image.height();
  const QRgb key = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1))[0] | 0xFF000000u;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0;
  }
  return image;
}

// Pictures stored with the forms decode like the content's: JPEG through libjpeg, BMP as BMP.
// Each resource is decoded once: every screen repeats the same header, footer and menu pictures.
QImage StoredPicture(const QString& resource) {
  if (resource.isEmpty()) return {};
  static QHash<QString, QImage> decoded;
  if (const auto it = decoded.constFind(resource); it != decoded.cend()) return *it;
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  const auto kind = kp::PictureKindForPath(file.fileName());
  auto image = kind == kp::PictureKind::Jpeg ? kp::DecodeJpeg(data) : kp::DecodeBmp(data);
  QImage picture = image ? *image : QImage();
  if (resource.startsWith(u":/")) decoded.insert(resource, picture);
  return picture;
}

// A glyph's bottom-left colour is its transparent colour, as on a bitmap button or a menu item;
// a stored picture is keyed once for all the controls that show it.
QImage StoredGlyph(const QString& resource) {
  static QHash<QString, QImage> keyed;
  if (const auto it = keyed.constFind(resource); it != keyed.cend()) return *it;
  QImage glyph = StoredPicture(resource);
  if (!glyph.isNull()) glyph = WithBottomLeftTransparent(std::move(glyph));
  if (resource.startsWith(u":/")) keyed.insert(resource, glyph);
  return glyph;
}

// Top-level menu items show their bitmap to the left of the caption (Qt's styles show either
// one or the other), and a disabled item keeps the style's look for disabled items: never
// highlighted under the mouse or by the keyboard.
class MenuBarStyle : public QProxyStyle {
 public:
  MenuBarStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  // The arrow keys pass over a disabled item, as the mouse does, instead of resting on it unseen.
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* data = nullptr) const override {
    if (hint == SH_Menu_AllowActiveAndDisabled) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || !item || item->icon.isNull())
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    // As high as the caption alone: the bitmap fits into the margins the style adds around it,
    // so the bar keeps its height.
    const QSize both(kBitmapSide + kGap + text.width(), text.height());
    return QProxyStyle::sizeFromContents(type, option, both, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item) return QProxyStyle::drawControl(element, option, p, widget);
    QStyleOptionMenuItem own = *item;
    const bool enabled = own.state & State_Enabled;
    if (!enabled) own.state &= ~(State_Selected | State_Sunken | State_HasFocus);
    if (own.icon.isNull()) return QProxyStyle::drawControl(element, &own, p, widget);
    // The style's background and edge first, then bitmap and caption side by side.
    QStyleOptionMenuItem background = own;
    background.icon = QIcon();
    background.text.clear();
    QProxyStyle::drawControl(element, &background, p, widget);
    DrawBitmapAndCaption(own, p, widget);
  }

 private:
  void DrawBitmapAndCaption(const QStyleOptionMenuItem& item, QPainter* p, const QWidget* widget) const {
    const bool enabled = item.state & State_Enabled;
    QRect r = item.rect;
    if ((item.state & State_Selected) && (item.state & State_Sunken))
      r.translate(pixelMetric(PM_ButtonShiftHorizontal, &item, widget),
                  pixelMetric(PM_ButtonShiftVertical, &item, widget));
    const int textWidth = item.fontMetrics.size(Qt::TextShowMnemonic, item.text).width();
    const int left = r.left() + (r.width() - (kBitmapSide + kGap + textWidth)) / 2;
    const QRect bitmap(left, r.top() + (r.height() - kBitmapSide) / 2, kBitmapSide, kBitmapSide);
    drawItemPixmap(p, bitmap, Qt::AlignCenter,
                   item.icon.pixmap(bitmap.size(), enabled ? QIcon::Normal : QIcon::Disabled));
    int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    if (!styleHint(SH_UnderlineShortcut, &item, widget)) flags |= Qt::TextHideMnemonic;
    const QRect text(bitmap.right() + 1 + kGap, r.top(), textWidth, r.height());
    drawItemText(p, text, flags, item.palette, enabled, item.text, QPalette::ButtonText);
  }

  static constexpr int kBitmapSide = 16, kGap = 3;
};
}  // namespace

// --- clicks -----------------------------------------------------------------------------------

void TClickable::mousePressEvent(QMouseEvent* event) { armed_ = event->button() == Qt::LeftButton; }

void TClickable::mouseReleaseEvent(QMouseEvent* event) {
  const bool fire = armed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  armed_ = false;
  if (fire && isEnabled()) Dispatch(OnClick, this);
}

TCaptionedControl::TCaptionedControl(QWidget* parent, const char* name, const char* caption, const FontSpec& font,
                                     TAlignment alignment)
    : TClickable(parent), caption_(Utf8(caption)), fontColor_(font.color), alignment_(alignment) {
  setObjectName(Utf8(name));
  setFont(MakeFont(font));
}

// --- TPanel -----------------------------------------------------------------------------------

TPanel::TPanel(QWidget* parent, const PanelSpec& spec)
    : TCaptionedControl(parent, spec.name, spec.caption, spec.font, spec.alignment),
      color_(spec.color),
      outer_(spec.outer),
      inner_(spec.inner) {
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  // Panels are focused only by the program (as a form's active control), never by a key.
  setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}

void TPanel::SetColor(TColor color) {
  color_ = color;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(color_));
  const QRect r = DrawBevels(p, rect(), {.outer = outer_, .inner = inner_});
  if (!caption_.isEmpty()) {
    p.setPen(ToQColor(fontColor_));
    p.setFont(font());
    p.drawText(r, int(QtAlign(alignment_) | Qt::AlignVCenter) | Qt::TextSingleLine, caption_);
  }
}

// --- TLabel -----------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, const LabelSpec& spec)
    : TCaptionedControl(parent, spec.name, spec.caption, spec.font, spec.alignment),
      autoSize_(spec.width == 0),
      wordWrap_(spec.wordWrap),
      designedWidth_(spec.width) {
  move(spec.left, spec.top);
  Fit();
}

void TLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  Fit();
  update();
}

void TLabel::Fit() {
  const QFontMetrics fm(font());
  if (wordWrap_ && designedWidth_ > 0) {
    const QRect r = fm.boundingRect(QRect(0, 0, designedWidth_, 10000), Qt::TextWordWrap, caption_);
    resize(designedWidth_, std::max(r.height(), fm.height()));
  } else if (autoSize_) {
    resize(std::max(1, fm.horizontalAdvance(caption_)), fm.height());
  } else {
    resize(designedWidth_, fm.height());
  }
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(ToQColor(fontColor_));
  p.setFont(font());
  int flags = int(QtAlign(alignment_)) | Qt::AlignTop;
  if (wordWrap_) flags |= Qt::TextWordWrap;
  p.drawText(rect(), flags, caption_);
}

// --- pictures ---------------------------------------------------------------------------------

void TGIFImage::LoadFromFile(const QString& path) {
  QByteArray data = kp::ReadContentFile(path, kp::ContentKind::Animation);
  auto info = kp::ProbeGif(data);
  if (!info) throw EInvalidGraphic(info.error());
  data_ = std::move(data);
  fileName_ = path;
  playback_ = info->playback;
}

namespace {
// The first frame of a probed GIF, or no picture where it is too large to draw.
QImage FirstGifFrame(const QByteArray& data, kp::GifPlayback playback) {
  if (playback == kp::GifPlayback::Nothing) return {};
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  const auto movie = kp::NewGifMovie(&buffer, playback);
  movie->jumpToFrame(0);
  return movie->currentImage();
}
}  // namespace

TImage::TImage(QWidget* parent, const ImageSpec& spec)
    : TClickable(parent),
      stretch_(spec.stretch),
      center_(spec.center),
      proportional_(spec.proportional),
      transparent_(spec.transparent) {
  setObjectName(Utf8(spec.name));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  if (spec.hint && *spec.hint) setToolTip(Utf8(spec.hint));
  setFocusPolicy(Qt::NoFocus);
  const QString resource = Utf8(spec.resource);
  if (QImage stored = transparent_ ? StoredGlyph(resource) : StoredPicture(resource); !stored.isNull()) {
    SetStill(std::move(stored), false);  // keyed already
    source_ = resource;
  }
}

TImage::~TImage() = default;

void TImage::SetStill(QImage image, bool key) {
  movie_.reset();
  buffer_.reset();
  if (transparent_ && key && !image.isNull()) image = WithBottomLeftTransparent(std::move(image));
  still_ = std::move(image);
  shown_ = QImage();
  // A picture drawn at its own size is held once, as it is drawn.
  if (Shown().size() == still_.size()) still_ = shown_;
  update();
}

// A still picture is scaled once, when it is loaded (or the control takes another size), not at
// every paint.
const QImage& TImage::Shown() {
  const QSize size = DestRect().size();
  if (still_.isNull() || size.isEmpty()) {
    shown_ = QImage();
  } else if (shown_.size() != size) {
    QImage shown =
        size == still_.size() ? still_ : still_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown_ =
        shown.convertToFormat(shown.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  }
  return shown_;
}

void TImage::SetBitmap(const QImage& image) {
  SetStill(image, true);
  source_.clear();
}

void TImage::LoadFromFile(const QString& path) {
  const auto kind = kp::PictureKindForPath(path);
  if (!kind) {
    const QString suffix = QFileInfo(path).suffix();
    throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
  }
  const QByteArray data = kp::ReadContentFile(path, kp::ContentKind::Picture);
  switch (*kind) {
    case kp::PictureKind::Bitmap: {
      auto image = kp::DecodeBmp(data);
      if (!image) throw EInvalidGraphic(image.error());
      SetStill(std::move(*image), true);
      break;
    }
    case kp::PictureKind::Jpeg: {
      // A picture scaled down to fit is decoded at the size it is shown at.
      auto image = proportional_ && !stretch_ ? kp::DecodeJpegToFit(data, size()) : kp::DecodeJpeg(data);
      if (!image) throw EInvalidGraphic(image.error());
      SetStill(std::move(*image), false);
      break;
    }
    case kp::PictureKind::Gif: {
      // A GIF loaded by name shows its first frame; animation comes through TGIFImage.
      auto info = kp::ProbeGif(data);
      if (!info) throw EInvalidGraphic(info.error());
      SetStill(FirstGifFrame(data, info->playback), false);
      break;
    }
  }
  source_ = path;
}

void TImage::Assign(const TGIFImage& gif) {
  if (gif.Empty()) {
    Clear();
    return;
  }
  source_ = gif.FileName();
  if (gif.Playback() == kp::GifPlayback::FirstFrame || gif.Playback() == kp::GifPlayback::Nothing) {
    SetStill(FirstGifFrame(gif.Data(), gif.Playback()), false);
    return;
  }
  still_ = QImage();
  shown_ = QImage();
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(gif.Data());
  buffer->open(QIODevice::ReadOnly);
  auto movie = kp::NewGifMovie(buffer.get(), gif.Playback());
  movie->setParent(this);  // where it can be seen how it plays; deleted by movie_ all the same
  connect(movie.get(), &QMovie::frameChanged, this, [this](int) { update(); });
  movie_ = std::move(movie);
  buffer_ = std::move(buffer);
  if (gif.Animate)
    movie_->start();
  else
    movie_->jumpToFrame(0);
  update();
}

void TImage::Clear() {
  source_.clear();
  movie_.reset();
  buffer_.reset();
  still_ = QImage();
  shown_ = QImage();
  update();
}

bool TImage::Empty() const { return !movie_ && still_.isNull(); }
bool TImage::Animated() const { return movie_ && movie_->state() == QMovie::Running; }

QImage TImage::CurrentImage() const { return movie_ ? movie_->currentImage() : still_; }

QRect TImage::DestRect() const {
  const QSize picture = movie_ ? movie_->currentImage().size() : still_.size();
  int w = picture.width(), h = picture.height();
  const int cw = width(), ch = height();
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      const QSize fit = kp::ScaledToFit(picture, size());
      w = fit.width();
      h = fit.height();
    } else {
      w = cw;
      h = ch;
    }
  }
  int x = 0, y = 0;
  if (center_) {
    x = (cw - w) / 2;
    y = (ch - h) / 2;
  }
  return QRect(x, y, w, h);
}

void TImage::paintEvent(QPaintEvent*) {
  if (movie_) {
    const QImage frame = movie_->currentImage();
    if (frame.isNull()) return;
    QPainter p(this);
    p.drawImage(DestRect(), frame);
    return;
  }
  if (Shown().isNull()) return;
  QPainter p(this);
  p.drawImage(DestRect().topLeft(), shown_);
}

// --- buttons ----------------------------------------------------------------------------------

TButton::TButton(QWidget* parent, const ButtonSpec& spec) : QPushButton(parent) {
  setObjectName(Utf8(spec.name));
  setText(Utf8(spec.caption));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  ApplyFont(this, spec.font);
  setAutoDefault(false);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QPushButton::clicked, this, [this] { Dispatch(OnClick, this); });
  if (spec.isDefault)
    if (auto* form = qobject_cast<TForm*>(parent ? parent->window() : nullptr)) form->SetDefaultButton(this);
}

void TButton::Click() { click(); }

void TButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    Click();
    return;
  }
  QPushButton::keyPressEvent(e);
}

TBitBtn::TBitBtn(QWidget* parent, const ButtonSpec& spec) : TButton(parent, spec) {
  if (const QImage glyph = StoredGlyph(Utf8(spec.glyph)); !glyph.isNull()) {
    setIcon(QIcon(QPixmap::fromImage(glyph)));
    setIconSize(glyph.size());
  }
}

TSpeedButton::TSpeedButton(QWidget* parent, const ButtonSpec& spec) : TBitBtn(parent, spec) {
  setFocusPolicy(Qt::NoFocus);
}

// --- group box --------------------------------------------------------------------------------

TGroupBox::TGroupBox(QWidget* parent, const GroupBoxSpec& spec)
    : QWidget(parent), caption_(Utf8(spec.caption)), color_(spec.color), fontColor_(spec.font.color) {
  setObjectName(Utf8(spec.name));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  setFont(MakeFont(spec.font));
}

void TGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(color_));
  const QFontMetrics fm(font());
  const int top = fm.height() / 2;
  const QRect frame = rect().adjusted(0, top, -1, -1);
  p.setPen(ToQColor(clBtnShadow));
  p.drawRect(frame.adjusted(0, 0, -1, -1));
  p.setPen(ToQColor(clBtnHighlight));
  p.drawRect(frame.adjusted(1, 1, 0, 0));
  if (!caption_.isEmpty()) {
    const QRect text(8, 0, fm.horizontalAdvance(caption_) + 2, fm.height());
    p.fillRect(text, ToQColor(color_));
    p.setPen(ToQColor(fontColor_));
    p.drawText(text.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_);
  }
}

// --- menus ------------------------------------------------------------------------------------

TMenuItem::TMenuItem(QString name, QString caption, bool enabled, QString bitmap)
    : name_(std::move(name)), bitmap_(bitmap), action_(new QAction(caption)) {
  action_->setObjectName(name_);
  action_->setEnabled(enabled);
  if (const QImage glyph = StoredGlyph(bitmap); !glyph.isNull()) action_->setIcon(QIcon(QPixmap::fromImage(glyph)));
  QObject::connect(action_, &QAction::triggered, action_, [this] { Dispatch(OnClick, action_); });
}

TMenuItem::~TMenuItem() {
  items_.clear();
  delete submenu_;
  delete action_;
}

QString TMenuItem::Caption() const { return action_->text(); }
bool TMenuItem::Enabled() const { return action_->isEnabled(); }
void TMenuItem::SetEnabled(bool enabled) { action_->setEnabled(enabled); }

TMenuItem* TMenuItem::Add(QString name, QString caption, bool enabled) {
  if (!submenu_) {
    submenu_ = new QMenu(action_->text());
    action_->setMenu(submenu_);
  }
  auto item = std::make_unique<TMenuItem>(std::move(name), std::move(caption), enabled, QString());
  submenu_->addAction(item->action_);
  items_.push_back(std::move(item));
  return items_.back().get();
}

void TMenuItem::Click() {
  if (action_->isEnabled() && !submenu_) action_->trigger();
}

TMainMenu::TMainMenu() : bar_(new QMenuBar) {
  bar_->setNativeMenuBar(false);
  bar_->setObjectName(QStringLiteral("MainMenu1"));
  auto* style = new MenuBarStyle;
  style->setParent(bar_);
  bar_->setStyle(style);
}

TMainMenu::~TMainMenu() {
  items_.clear();
  // The bar is owned by its form once placed on one.
  if (!bar_->parent()) delete bar_;
}

TMenuItem* TMainMenu::Add(QString name, QString caption, bool enabled, QString bitmap) {
  auto item = std::make_unique<TMenuItem>(std::move(name), std::move(caption), enabled, std::move(bitmap));
  bar_->addAction(item->action_);
  items_.push_back(std::move(item));
  return items_.back().get();
}

TMenuItem* TMainMenu::Find(const QString& name) const {
  for (const auto& item : items_) {
    if (item->Name() == name) return item.get();
    for (const auto& sub : item->Items())
      if (sub->Name() == name) return sub.get();
  }
  return nullptr;
}

// --- timer ------------------------------------------------------------------------------------

namespace {
TimerClock* g_timerClock = nullptr;
}

void SetTimerClock(TimerClock* clock) { g_timerClock = clock; }

TTimer::TTimer(QObject* owner, int interval, bool enabled) : owner_(owner), interval_(interval), clock_(g_timerClock) {
  if (!clock_) {
    timer_.setInterval(interval);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(); });
  }
  if (enabled) SetEnabled(true);
}

TTimer::~TTimer() {
  if (clock_) clock_->Stop(*this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled && Enabled()) return;
  if (clock_)
    enabled ? clock_->Start(*this) : clock_->Stop(*this);
  else
    enabled ? timer_.start() : timer_.stop();
}

void TTimer::Fire() { Dispatch(OnTimer, owner_); }

// --- rich text --------------------------------------------------------------------------------

TRichEdit::TRichEdit(QWidget* parent, const RichEditSpec& spec) : QTextEdit(parent) {
  setObjectName(Utf8(spec.name));
  setGeometry(spec.left, spec.top, spec.width, spec.height);
  setReadOnly(spec.readOnly);
  if (spec.readOnly) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The control these views stand for has no context menu; Qt's own would be in English.
    setContextMenuPolicy(Qt::NoContextMenu);
  }
  setVerticalScrollBarPolicy(spec.vertScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
  bevel_ = spec.bevel;
  if (Flat()) {
    // A plain box as wide as the bevels keeps text and scroll bar inside them; event() draws them.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(BevelFrameWidth(bevel_));
  }
  // The track in the scroll bar's own colours, not in the screen's cream, on which its light
  // checker would vanish.
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    QPalette colours = bar->palette();
    colours.setColor(QPalette::Window, ToQColor(clScrollBar));
    colours.setColor(QPalette::Button, ToQColor(clBtnFace));
    colours.setColor(QPalette::Light, ToQColor(clBtnHighlight));
    bar->setPalette(colours);
  }
  baseFont_ = MakeFont(spec.font);
  setFont(baseFont_);
  document()->setDefaultFont(baseFont_);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, ToQColor(spec.color));
  pal.setColor(QPalette::Text, ToQColor(spec.font.color));
  setPalette(pal);
  SetText(Utf8(spec.text));
}

bool TRichEdit::event(QEvent* e) {
  if (e->type() != QEvent::Paint || !Flat()) return QTextEdit::event(e);
  QPainter p(this);
  p.fillRect(rect(), ToQColor(clBtnFace));
  DrawBevels(p, rect(), bevel_);
  return true;
}

void TRichEdit::SetText(const QString& text) {
  setPlainText(text);
  fileName_.clear();
}

namespace {
// Laying a text out takes far more memory than holding it: some 450 bytes for every paragraph,
// and while a paragraph is laid out some 40 for each of its characters. Qt's layout does not
// survive running out of memory (it crashes rather than throws), and it slows down more than in
// proportion with the paragraphs, so a text beyond these bounds (far above any real article,
// where a few megabytes of empty lines would reach gigabytes) is refused as if memory had run
// out, before the view takes it.
constexpr qsizetype kMaxParagraphs = 200'000;
constexpr qsizetype kMaxParagraphLength = 100'000;

[[noreturn]] void RefuseAsOutOfMemory() { throw EVclError(QStringLiteral("Out of memory")); }

void RefuseBeyond(qsizetype paragraphs, qsizetype longest) {
  if (paragraphs > kMaxParagraphs || longest > kMaxParagraphLength) RefuseAsOutOfMemory();
}

void RefuseWhatCannotBeLaidOut(const QTextDocument& document) {
  qsizetype paragraphs = 0, longest = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    ++paragraphs;
    longest = std::max<qsizetype>(longest, block.length() - 1);  // without its paragraph's end
  }
  RefuseBeyond(paragraphs, longest);
}

// Before a plain text goes in: a paragraph ends where the text document ends one, at a line
// feed, a carriage return not followed by one, or a paragraph separator.
void RefuseWhatCannotBeLaidOut(const QString& text) {
  qsizetype paragraphs = 1, longest = 0, start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (crlf || (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator)) continue;
    longest = std::max(longest, i - start);
    start = i + 1;
    ++paragraphs;
  }
  RefuseBeyond(paragraphs, std::max(longest, text.size() - start));
}
}  // namespace

void TRichEdit::LoadFromFile(const QString& path) {
  const QByteArray data = kp::ReadContentFile(path, kp::ContentKind::Text);
  // The text goes into a document of its own, which the view takes only when it is whole: the
  // view then starts with its caret at the top and nothing selected, and lays out only its first
  // screen before drawing it, the rest when idle. Filled in place, the view's caret would have to
  // be kept at the top during the insertion, and its anchor would end up at the end of the text:
  // the whole article selected, and laid out at every change of focus.
  auto fresh = std::make_unique<QTextDocument>(this);
  fresh->setUndoRedoEnabled(false);
  fresh->setDefaultFont(baseFont_);
  fresh->setTextWidth(width() - 2 * frameWidth() -
                      verticalScrollBar()->sizeHint().width());  // pictures and tables no wider
  if (kp::LooksLikeRtf(data)) {
    // RTF that is RTF is read whole; it is refused only when taller than Qt can lay out.
    if (!kp::ReadRtf(data, *fresh, baseFont_).ok) RefuseAsOutOfMemory();
    RefuseWhatCannotBeLaidOut(*fresh);
  } else {
    const QString text = kp::DecodeCodePage(1251, data);  // plain text from Windows: the Russian ANSI page
    RefuseWhatCannotBeLaidOut(text);
    fresh->setPlainText(text);
  }
  // The view's first document belongs to its text control, which deletes it when replaced; the
  // ones loaded here are ours.
  const QPointer<QTextDocument> previous = document();
  setDocument(fresh.release());
  if (previous && previous->parent() == this) delete previous;
  verticalScrollBar()->setValue(0);
  fileName_ = path;
}
