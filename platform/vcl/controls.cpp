#include "controls.h"
#include "application.h"
#include "codepages.h"
#include "paths.h"
#include "picture_codecs.h"
#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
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
TimerClock* g_timerClock = nullptr;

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

int BevelFrameWidth(const BevelSpec& b) {
  return (b.outer != TBevelCut::bvNone ? b.width : 0) + (b.inner != TBevelCut::bvNone ? b.width : 0);
}

// The edges of the bevels by their colour, each a rectangle one pixel wide, so that a control's
// bevels are filled in one call for each colour: a line drawn as a line costs the painter's
// stroker some ten times what filling its pixels does, and each call its own set-up.
struct BevelEdges {
  std::array<QRect, 8> light, dark;
  int lights = 0, darks = 0;

  void Add(QRect r, TBevelCut cut) {
    if (cut == TBevelCut::bvNone || r.isEmpty()) return;
    const bool raised = cut == TBevelCut::bvRaised;
    const auto add = [this](bool lit, QPoint from, QPoint to) {
      (lit ? light[std::size_t(lights++)] : dark[std::size_t(darks++)]) = QRect(from, to);
    };
    // The bottom and right edges take the corners they share with the top and left ones, so
    // that the edges never overlap and the order the colours are drawn in does not matter.
    if (r.bottom() > r.top() && r.right() > r.left()) {
      add(raised, r.topLeft(), QPoint(r.right() - 1, r.top()));
      add(raised, r.topLeft(), QPoint(r.left(), r.bottom() - 1));
    }
    add(!raised, r.topRight(), r.bottomRight());
    if (r.right() > r.left()) add(!raised, r.bottomLeft(), QPoint(r.right() - 1, r.bottom()));
  }

  void Draw(QPainter& p) const {
    p.setPen(Qt::NoPen);
    if (lights > 0) {
      p.setBrush(ToQColor(clBtnHighlight));
      p.drawRects(light.data(), lights);
    }
    if (darks > 0) {
      p.setBrush(ToQColor(clBtnShadow));
      p.drawRects(dark.data(), darks);
    }
  }
};

// The outer bevel's edge lies on the rectangle, the inner one's right around what the bevels
// enclose; returns that enclosed rectangle.
QRect DrawBevels(QPainter& p, QRect r, const BevelSpec& b) {
  const int frame = BevelFrameWidth(b);
  BevelEdges edges;
  edges.Add(r, b.outer);
  if (frame > 0) edges.Add(r.adjusted(frame - 1, frame - 1, 1 - frame, 1 - frame), b.inner);
  edges.Draw(p);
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

namespace {
// What tells a changed file from the one read before.
struct FileState {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileState& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileState> RegularFileState(const QString& localPath) {
  struct stat st {};
  if (::stat(QFile::encodeName(localPath).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileState{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The decorations are loaded anew at every showing of their screens; what a file gave is kept
// while the file stays as it was, so that a showing neither reads nor checks it again.
struct LoadedGif {
  QString path;  // as resolved
  FileState state;
  QByteArray data;
  kp::GifInfo info;
};
constexpr std::size_t kKeptGifs = 16;
std::vector<LoadedGif> g_loadedGifs;
qint64 g_gifFilesRead = 0;
}  // namespace

void TGIFImage::LoadFromFile(const QString& path) {
  const QString local = kp::ResolveContentPath(path);
  const std::optional<FileState> state = RegularFileState(local);
  const auto kept = std::ranges::find(g_loadedGifs, local, &LoadedGif::path);
  if (state && kept != g_loadedGifs.end() && kept->state == *state) {
    data_ = kept->data;
    fileName_ = path;
    info_ = kept->info;
    playback_ = info_.playback;
    return;
  }
  ++g_gifFilesRead;
  QByteArray data = kp::ReadContentFile(path, kp::ContentKind::Animation);
  auto info = kp::ProbeGif(data);
  if (!info) throw EInvalidGraphic(info.error());
  data_ = std::move(data);
  fileName_ = path;
  info_ = *info;
  playback_ = info_.playback;
  if (!state) return;
  if (kept != g_loadedGifs.end()) g_loadedGifs.erase(kept);
  if (g_loadedGifs.size() >= kKeptGifs) g_loadedGifs.erase(g_loadedGifs.begin());
  g_loadedGifs.push_back({local, *state, data_, info_});
}

qint64 TGIFImage::FilesRead() { return g_gifFilesRead; }

namespace {
// The first frame of a probed GIF, or no picture where it is too large to draw.
QImage FirstGifFrame(const QByteArray& data, kp::GifPlayback playback) {
  if (playback == kp::GifPlayback::Nothing) return {};
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// Frame delays as browsers play them: one that asks for less than 20 ms (many files say 0) shows
// for 100 ms, so that a GIF cannot keep the processor drawing as fast as it can.
constexpr int kShortestFrameDelay = 20;
constexpr int kShortFrameShownFor = 100;
int PlayedDelay(int delay) { return delay < kShortestFrameDelay ? kShortFrameShownFor : delay; }

QImage InDrawnFormat(QImage image) {
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  return image;
}
}  // namespace

// An animated GIF as one image plays it. The frames are decoded in turn as they are first shown;
// decoding a large frame is the costly part of playing, and the reader cannot go back, so the
// frames are kept, within the budget, and every later loop plays what is kept.
class TImage::Animation {
 public:
  enum class Keep { Whole, AsDrawn, Nothing };

  Animation(TImage* image, const TGIFImage& gif)
      : image_(image),
        data_(gif.Data()),
        screen_(gif.Info().size),
        frames_(gif.Info().frameCount),
        keep_(gif.Playback() == kp::GifPlayback::Cached ? Keep::Whole : Keep::Nothing) {
    // On the system's clock, or on the one a test has set for the timers, which it moves itself.
    if (g_timerClock) {
      clocked_ = std::make_unique<TTimer>(image, kShortFrameShownFor, false);
      clocked_->OnTimer = [this](QObject*) { Tick(); };
    } else {
      timer_.setSingleShot(true);
      QObject::connect(&timer_, &QTimer::timeout, image, [this] { Tick(); });
    }
  }

  const QByteArray& Data() const { return data_; }
  QSize Screen() const { return screen_; }
  Keep Kept() const { return keep_; }
  bool Playing() const { return playing_; }
  qint64 Decoded() const { return decoded_; }
  int FramesKept() const { return int(kept_.size()); }
  const QImage& Frame() const { return frame_; }
  int Delay() const { return delay_; }

  // From the first frame: once as the GIF is assigned (after the image knows its size, so that
  // frames kept as drawn fit it), and again at each later assignment.
  void Start(bool animate) {
    if (keep_ != Keep::Whole) {
      // What the image draws of a frame, kept while all the frames together fit.
      const QRect drawn = image_->DrawnRect();
      const qint64 area = qint64(drawn.width()) * drawn.height() * std::max(frames_, 1);
      const Keep keep = !drawn.isEmpty() && area <= kp::kMaxCachedGifArea ? Keep::AsDrawn : Keep::Nothing;
      if (keep != keep_ || drawn != drawn_) {
        Forget();
        reader_.reset();
      }
      keep_ = keep;
      drawn_ = drawn;
    }
    // What is kept plays again, and decoding goes on after it; frames that are not kept are
    // decoded from the first again.
    index_ = -1;
    loopsLeft_ = std::nullopt;
    if (!reader_ || keep_ == Keep::Nothing) Rewind();
    playing_ = animate;
    paused_ = false;
    StopTimer();
    if (!Step()) playing_ = false;
    if (playing_) StartTimer();
  }

  // The image took another size: what was kept as drawn no longer fits it.
  void Resized() {
    if (keep_ == Keep::Whole || image_->DrawnRect() == drawn_) return;
    Start(playing_);
  }

  void Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    StopTimer();
  }

  void Resume() {
    if (!paused_) return;
    paused_ = false;
    StartTimer();
  }

  void Tick() {
    if (!playing_) return;
    // An image hidden by the program (the smile before its turn, a marker not shown) holds still.
    if (image_->isHidden()) {
      Pause();
      return;
    }
    if (!Step()) {
      playing_ = false;  // its loops played, or a frame would not decode: the last one stays
      StopTimer();
      return;
    }
    image_->update();
    StartTimer();
  }

 private:
  void Forget() {
    kept_.clear();
    complete_ = false;
  }

  // The frame shown stays for its delay, from now.
  void StartTimer() {
    if (!clocked_) {
      timer_.start(delay_);
      return;
    }
    clocked_->SetEnabled(false);
    clocked_->SetInterval(delay_);
    clocked_->SetEnabled(true);
  }

  void StopTimer() {
    if (clocked_)
      clocked_->SetEnabled(false);
    else
      timer_.stop();
  }

  void Rewind() {
    buffer_ = std::make_unique<QBuffer>();
    buffer_->setData(data_);
    buffer_->open(QIODevice::ReadOnly);
    reader_ = std::make_unique<QImageReader>(buffer_.get(), "gif");
    reader_->setAutoDetectImageFormat(false);
  }

  // Shows the next frame; false where there is none.
  bool Step() {
    if (index_ + 1 < int(kept_.size()) || (complete_ && NextLoop())) {
      index_ = (index_ + 1) % int(kept_.size());
      frame_ = kept_[std::size_t(index_)].image;
      delay_ = kept_[std::size_t(index_)].delay;
      return true;
    }
    if (complete_) return false;
    const bool more = reader_->canRead();
    QImage frame = more ? reader_->read() : QImage();
    if (frame.isNull()) {
      if (more || index_ < 0) return false;  // damaged, or no frame at all
      // The end of a loop.
      if (keep_ != Keep::Nothing) complete_ = !kept_.empty();
      if (!NextLoop()) return false;
      index_ = -1;
      if (complete_) return Step();
      Rewind();
      frame = reader_->read();
      if (frame.isNull()) return false;
    }
    ++decoded_;
    ++index_;
    delay_ = PlayedDelay(reader_->nextImageDelay());
    frame_ = keep_ == Keep::AsDrawn ? AsDrawn(frame) : InDrawnFormat(std::move(frame));
    if (keep_ != Keep::Nothing) kept_.push_back({.image = frame_, .delay = delay_});
    return true;
  }

  // As a movie plays a GIF: once, and then as many times again as the file asks (-1: for ever).
  bool NextLoop() {
    if (!loopsLeft_) loopsLeft_ = reader_->loopCount();
    if (*loopsLeft_ == 0) return false;
    if (*loopsLeft_ > 0) --*loopsLeft_;
    return true;
  }

  // The part of the frame inside the image, at the size it is drawn.
  QImage AsDrawn(const QImage& frame) const {
    const QRect dest = image_->DestRect();
    const QImage sized =
        dest.size() == frame.size() ? frame : frame.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return InDrawnFormat(sized.copy(drawn_.translated(-dest.topLeft())));
  }

  struct KeptFrame {
    QImage image;
    int delay;
  };

  TImage* image_;
  QByteArray data_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QImageReader> reader_;
  QSize screen_;
  int frames_;
  Keep keep_;
  QTimer timer_;
  std::unique_ptr<TTimer> clocked_;
  QRect drawn_;
  std::vector<KeptFrame> kept_;
  bool complete_ = false;  // every frame of a loop kept
  int index_ = -1;
  QImage frame_;
  int delay_ = kShortFrameShownFor;
  std::optional<int> loopsLeft_;  // known at the end of the first loop
  bool playing_ = false, paused_ = false;
  qint64 decoded_ = 0;
};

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
  animation_.reset();
  stillGif_.clear();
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
      stillGif_ = data;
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
    if (!stillGif_.isSharedWith(gif.Data()) || animation_) {
      SetStill(FirstGifFrame(gif.Data(), gif.Playback()), false);
      stillGif_ = gif.Data();
    }
    return;
  }
  // The same file, unchanged, plays again from its first frame with what it has kept.
  if (!animation_ || !animation_->Data().isSharedWith(gif.Data())) {
    still_ = QImage();
    shown_ = QImage();
    stillGif_.clear();
    animation_ = std::make_unique<Animation>(this, gif);
  }
  animation_->Start(gif.Animate);
  update();
}

void TImage::Clear() {
  source_.clear();
  animation_.reset();
  stillGif_.clear();
  still_ = QImage();
  shown_ = QImage();
  update();
}

bool TImage::Empty() const { return !animation_ && still_.isNull(); }
bool TImage::Animated() const { return animation_ && animation_->Playing(); }

QImage TImage::CurrentImage() const { return animation_ ? animation_->Frame() : still_; }

qint64 TImage::FramesDecoded() const { return animation_ ? animation_->Decoded() : 0; }
int TImage::FramesKept() const { return animation_ ? animation_->FramesKept() : 0; }
int TImage::FrameDelay() const { return animation_ ? animation_->Delay() : 0; }
void TImage::NextFrame() {
  if (animation_) animation_->Tick();
}

QRect TImage::DestRect() const {
  const QSize picture = animation_ ? animation_->Screen() : still_.size();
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

QRect TImage::DrawnRect() const { return DestRect() & rect(); }

void TImage::paintEvent(QPaintEvent*) {
  if (animation_) {
    const QImage& frame = animation_->Frame();
    if (frame.isNull()) return;
    QPainter p(this);
    if (animation_->Kept() == Animation::Keep::AsDrawn)
      p.drawImage(DrawnRect().topLeft(), frame);
    else
      p.drawImage(DestRect(), frame);
    return;
  }
  if (Shown().isNull()) return;
  QPainter p(this);
  p.drawImage(DestRect().topLeft(), shown_);
}

void TImage::showEvent(QShowEvent* e) {
  if (animation_) animation_->Resume();
  TClickable::showEvent(e);
}

// Off the screen, an animation holds its frame: a hidden screen's decorations cost nothing.
void TImage::hideEvent(QHideEvent* e) {
  if (animation_) animation_->Pause();
  TClickable::hideEvent(e);
}

void TImage::resizeEvent(QResizeEvent* e) {
  if (animation_) animation_->Resized();
  TClickable::resizeEvent(e);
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
  // An etched frame: a shadow outline, and a highlight one a pixel further in and drawn over it.
  p.setPen(Qt::NoPen);
  for (const auto& [outline, colour] :
       {std::pair{frame, clBtnShadow}, std::pair{frame.adjusted(1, 1, 1, 1), clBtnHighlight}}) {
    const std::array<QRect, 4> edges{
        QRect(outline.topLeft(), outline.topRight()), QRect(outline.bottomLeft(), outline.bottomRight()),
        QRect(outline.topLeft(), outline.bottomLeft()), QRect(outline.topRight(), outline.bottomRight())};
    p.setBrush(ToQColor(colour));
    p.drawRects(edges.data(), int(edges.size()));
  }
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

void TTimer::SetInterval(int interval) {
  interval_ = interval;
  if (!clock_) timer_.setInterval(interval);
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

TRichEdit::~TRichEdit() = default;

void TRichEdit::SetText(const QString& text) {
  pending_.reset();
  setPlainText(text);
  fileName_.clear();
}

QString TRichEdit::Text() const { return pending_ ? pending_->toPlainText() : toPlainText(); }

namespace {
qint64 g_layoutsBegun = 0;
}  // namespace

qint64 TRichEdit::LayoutsBegun() { return g_layoutsBegun; }

void TRichEdit::showEvent(QShowEvent* e) {
  if (pending_) Take(std::move(pending_));
  QTextEdit::showEvent(e);
}

// The view lays out its first screen as it takes the document, the rest when idle.
void TRichEdit::Take(std::unique_ptr<QTextDocument> document) {
  ++g_layoutsBegun;
  // The view's first document belongs to its text control, which deletes it when replaced; the
  // ones loaded here are ours.
  const QPointer<QTextDocument> previous = this->document();
  document->setParent(this);
  setDocument(document.release());
  if (previous && previous->parent() == this) delete previous;
  verticalScrollBar()->setValue(0);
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
  auto fresh = std::make_unique<QTextDocument>();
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
  if (isVisible()) {
    pending_.reset();
    Take(std::move(fresh));
  } else {
    pending_ = std::move(fresh);
  }
  fileName_ = path;
}
