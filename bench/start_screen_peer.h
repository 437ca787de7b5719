#pragma once
// The peers that do the same work as the tutorial's screens, written as a plain Qt program would
// write them:
// - the start screen: its 792 x 546 client under a menu bar of six items, each with its 16 x 16
//   bitmap beside the caption; the nine texts of the header, the footer and the client in the
//   same faces, sizes and colours; the five logo pictures read from the content tree (BMP), their
//   bottom-left colour transparent, scaled down where they do not fit;
// - the switch: two bare windows of that size with as many child widgets as the two screens,
//   each a caption on a filled ground.
#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMovie>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <array>
#include <memory>

#include "bare_window.h"

namespace peer {
constexpr QRgb kCream = qRgb(255, 251, 240), kPanelGrey = qRgb(212, 208, 200), kFooterRed = qRgb(96, 0, 0),
               kMaroon = qRgb(128, 0, 0), kOlive = qRgb(128, 128, 0), kTeal = qRgb(0, 128, 128),
               kGrey = qRgb(128, 128, 128), kWhite = qRgb(255, 255, 255);

enum class Place { Header, Footer, Client };

struct Text {
  Place place;
  const char* text;
  int left, top, pixels;
  bool bold;
  int stretch;  // 92: MS Sans Serif drawn as Liberation Sans; 100: Arial
  QRgb color;
};
// clang-format off
constexpr std::array<Text, 8> kTexts{{
    {.place = Place::Header, .text = "Dravex", .left = 60, .top = 16, .pixels = 11, .bold = true, .stretch = 92, .color = kMaroon},
    {.place = Place::Header, .text = "КЕЛМОРА DELPHI", .left = 32, .top = 40, .pixels = 11, .bold = true, .stretch = 92, .color = kOlive},
    {.place = Place::Header, .text = "ПРОГРАММИРОВАНИЕ В СРЕДЕ DELPHI", .left = 400, .top = 32, .pixels = 13, .bold = true, .stretch = 100, .color = kTeal},
    {.place = Place::Footer, .text = "QUORVELL Training System", .left = 72, .top = 16, .pixels = 11, .bold = false, .stretch = 92, .color = kWhite},
    {.place = Place::Client, .text = "Version 3.0", .left = 240, .top = 144, .pixels = 11, .bold = false, .stretch = 92, .color = kGrey},
    {.place = Place::Client, .text = "A MICRO FOCUS COMPANY", .left = 36, .top = 272, .pixels = 11, .bold = false, .stretch = 92, .color = kGrey},
    {.place = Place::Client, .text = "Version 2007", .left = 584, .top = 336, .pixels = 11, .bold = false, .stretch = 92, .color = kGrey},
    {.place = Place::Client, .text = "Version 7.0", .left = 424, .top = 424, .pixels = 11, .bold = false, .stretch = 92, .color = kGrey},
}};
// clang-format on
// The ninth text: the footer's "НАЧАТЬ" on a sunken grey panel.
constexpr Text kStartButton{.place = Place::Footer,
                            .text = "НАЧАТЬ",
                            .left = 712,
                            .top = 16,
                            .pixels = 11,
                            .bold = false,
                            .stretch = 92,
                            .color = kTeal};
static_assert(kTexts.size() + 1 == 9, "the start screen's nine texts");

struct Picture {
  const char* file;  // in the content tree
  int left, top, width, height;
  bool center;
};
// clang-format off
constexpr std::array<Picture, 5> kPictures{{
    {.file = "xmages/logo/logo.bmp", .left = 192, .top = 80, .width = 417, .height = 369, .center = true},
    {.file = "xmages/logo/delphi.bmp", .left = 32, .top = 88, .width = 137, .height = 169, .center = true},
    {.file = "xmages/logo/delphi2.bmp", .left = 32, .top = 368, .width = 153, .height = 105, .center = true},
    {.file = "xmages/logo/delphi3.bmp", .left = 640, .top = 344, .width = 113, .height = 129, .center = true},
    {.file = "xmages/logo/borland.bmp", .left = 608, .top = 200, .width = 169, .height = 97, .center = false},
}};
// clang-format on
static_assert(kPictures.size() == 5);

struct MenuItem {
  const char* caption;
  const char* bitmap;
};
// clang-format off
constexpr std::array<MenuItem, 6> kMenu{{
    {.caption = "Среда Delphi", .bitmap = ":/peer/menu_environment.bmp"},
    {.caption = "Object Pascal", .bitmap = ":/peer/menu_language.bmp"},
    {.caption = "Упражнения", .bitmap = ":/peer/menu_exercises.bmp"},
    {.caption = "Справочники", .bitmap = ":/peer/menu_reference.bmp"},
    {.caption = "Библиотека VCL", .bitmap = ":/peer/menu_library.bmp"},
    {.caption = "Выход", .bitmap = ":/peer/menu_exit.bmp"},
}};
// clang-format on

// Qt's styles draw a menu bar item's icon or its caption; this one draws both, side by side.
class IconAndCaptionStyle : public QProxyStyle {
 public:
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type != CT_MenuBarItem || !item || item->icon.isNull())
      return QProxyStyle::sizeFromContents(type, option, size, widget);
    const QSize text = item->fontMetrics.size(Qt::TextShowMnemonic, item->text);
    return QProxyStyle::sizeFromContents(type, option, QSize(kSide + kGap + text.width(), text.height()), widget);
  }
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || !item || item->icon.isNull())
      return QProxyStyle::drawControl(element, option, p, widget);
    QStyleOptionMenuItem background = *item;
    background.icon = QIcon();
    background.text.clear();
    QProxyStyle::drawControl(element, &background, p, widget);
    const int textWidth = item->fontMetrics.size(Qt::TextShowMnemonic, item->text).width();
    const QRect r = item->rect;
    const QRect icon(r.left() + (r.width() - kSide - kGap - textWidth) / 2, r.top() + (r.height() - kSide) / 2, kSide,
                     kSide);
    drawItemPixmap(p, icon, Qt::AlignCenter, item->icon.pixmap(icon.size()));
    drawItemText(p, QRect(icon.right() + 1 + kGap, r.top(), textWidth, r.height()),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->palette,
                 item->state & State_Enabled, item->text, QPalette::ButtonText);
  }

 private:
  static constexpr int kSide = 16, kGap = 3;
};

// A picture with its bottom-left colour transparent, as the screens draw their logos.
inline QPixmap Keyed(const QImage& image) {
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
  return pixmap;
}

inline QWidget* Area(QWidget* parent, QRect geometry, QRgb color) {
  auto* area = new QWidget(parent);
  area->setGeometry(geometry);
  QPalette palette = area->palette();
  palette.setColor(QPalette::Window, QColor(color));
  area->setPalette(palette);
  area->setAutoFillBackground(true);
  return area;
}

inline QLabel* AddText(QWidget* parent, const Text& t) {
  auto* label = new QLabel(QString::fromUtf8(t.text), parent);
  label->setFont(TutorialFace(t.pixels, t.bold, t.stretch));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(t.color));
  label->setPalette(palette);
  label->move(t.left, t.top);
  return label;
}

inline void AddMenu(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  auto* style = new IconAndCaptionStyle;
  style->setParent(bar);
  bar->setStyle(style);
  for (const MenuItem& item : kMenu) {
    QAction* action = bar->addAction(QString::fromUtf8(item.caption));
    action->setIcon(QIcon(Keyed(QImage(QString::fromLatin1(item.bitmap)))));
  }
}

// The header's disc, where the idle row wants it running.
inline QLabel* disc = nullptr;

// Inside the content tree, the working directory.
inline std::unique_ptr<QMainWindow> MakeStartScreen() {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("Среда программирования DELPHI"));
  AddMenu(*window);
  auto* client = new QWidget;
  client->setFixedSize(792, 546);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, QColor(kCream));
  client->setPalette(palette);
  client->setAutoFillBackground(true);
  QWidget* header = Area(client, {-8, 0, 805, 73}, kPanelGrey);
  QWidget* footer = Area(client, {-8, 505, 805, 42}, kFooterRed);
  Area(client, {0, 72, 4, 433}, kPanelGrey);
  Area(client, {788, 72, 4, 433}, kPanelGrey);
  // The texts over the pictures, as the screen stacks them.
  for (const Picture& p : kPictures) {
    auto* label = new QLabel(client);
    label->setGeometry(p.left, p.top, p.width, p.height);
    label->setAlignment(p.center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    QPixmap pixmap = Keyed(QImage(QString::fromLatin1(p.file)));
    if (pixmap.width() > p.width || pixmap.height() > p.height)
      pixmap = pixmap.scaled(p.width, p.height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
  }
  for (const Text& t : kTexts)
    AddText(t.place == Place::Header ? header : t.place == Place::Footer ? footer : client, t);
  QLabel* start = AddText(footer, kStartButton);
  start->setGeometry(kStartButton.left, kStartButton.top, 73, 17);
  start->setAlignment(Qt::AlignCenter);
  start->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  start->setAutoFillBackground(true);
  palette = start->palette();
  palette.setColor(QPalette::Window, QColor(kPanelGrey));
  start->setPalette(palette);
  disc = new QLabel(header);
  disc->setGeometry(32, 12, 21, 21);
  disc->setScaledContents(true);
  window->setCentralWidget(client);
  window->setFixedSize(792, 546 + window->menuBar()->sizeHint().height());
  return window;
}

// The disc turning, as the start screen's does while the pupil looks at it.
inline void StartDisc() {
  auto* movie = new QMovie(QStringLiteral("xmages/logo/disc.gif"), QByteArray(), disc);
  disc->setMovie(movie);
  movie->start();
}

// A bare window of the same size with a menu bar of the same captions, and as many child widgets
// (every descendant, as QObject::findChildren counts them) as `widgets`: captions on a filled
// ground, in rows across the client, as the screens' panels and labels are, each drawing itself.
inline std::unique_ptr<QMainWindow> MakeWindowOfWidgets(qsizetype widgets) {
  auto window = std::make_unique<QMainWindow>();
  window->setWindowTitle(QStringLiteral("Среда программирования DELPHI"));
  for (const MenuItem& item : kMenu) window->menuBar()->addAction(QString::fromUtf8(item.caption));
  auto* client = new QWidget;
  client->setFixedSize(792, 546);
  window->setCentralWidget(client);
  for (qsizetype i = window->findChildren<QWidget*>().size(), k = 0; i < widgets; ++i, ++k) {
    auto* label = new QLabel(QStringLiteral("Статья %1").arg(k + 1), client);
    label->setGeometry(int(k % 6) * 130 + 6, int(k / 6) * 24 + 8, 124, 20);
    label->setAutoFillBackground(true);
  }
  window->setFixedSize(792, 546 + window->menuBar()->sizeHint().height());
  return window;
}
}  // namespace peer
