// What the pupil sees of the menus, the reading views and the small pictures: menu bitmaps and
// fonts, disabled items, the views' bevel and scroll bar, no context menu, the icons and markers.
#include "Ishod.h"
#include "KelJazik.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"

#include <QAction>
#include <QClipboard>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(ScreenId)

namespace {
QMenuBar* BarOf(ScreenId id) { return ScreenFor(id)->Menu()->Bar(); }

// The colours of an image within a rectangle, by how often they occur.
QHash<QRgb, int> Colours(const QImage& image, const QRect& r) {
  QHash<QRgb, int> counts;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
  return counts;
}

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

// The reading views, by screen.
TRichEdit* ViewOf(ScreenId id) {
  if (id == ScreenId::Form59) return Form59->RichEdit1;
  return static_cast<TArticleScreen*>(ScreenFor(id))->RichEdit1;
}

void ShowScreen(ScreenId id) {
  Form1->SetVisible(false);
  ScreenFor(id)->SetVisible(true);
  QCoreApplication::processEvents();
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// Exercise 2:11 chosen as a pupil chooses it, its listing opened.
void OpenExercise211() {
  ShowScreen(ScreenId::Form5);
  Click(Form5->ExercisePanels[15 + 10]);
  QCoreApplication::processEvents();
}

bool MagentaLike(QRgb p) { return qRed(p) > 150 && qBlue(p) > 150 && qGreen(p) < 110; }
}  // namespace

class LooksTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QVERIFY(tree_.emplace().Ok());
    tutorial_.emplace();
  }
  void cleanup() {
    tutorial_.reset();
    tree_.reset();
  }

  void screens_data() {
    QTest::addColumn<ScreenId>("screen");
    for (const FrameSpec& f : kFrames) QTest::newRow(f.name) << f.id;
  }

  // Every screen's bar is the same regular bar, whatever the form's own font.
  void menuBarFont_data() { screens_data(); }
  void menuBarFont() {
    QFETCH(ScreenId, screen);
    const QFont font = BarOf(screen)->font();
    QVERIFY(!font.bold());
    QCOMPARE(font, BarOf(ScreenId::Form1)->font());
    QCOMPARE(font, QApplication::font());
    QCOMPARE(BarOf(screen)->sizeHint().height(), BarOf(ScreenId::Form1)->sizeHint().height());
  }

  // Each top-level item carries a bitmap with its caption; the two subitems carry none.
  void menuBitmaps_data() { screens_data(); }
  void menuBitmaps() {
    QFETCH(ScreenId, screen);
    const TMainMenu* menu = ScreenFor(screen)->Menu();
    QCOMPARE(int(menu->Items().size()), 6);
    QList<qint64> seen;
    for (const auto& item : menu->Items()) {
      const QIcon icon = item->Action()->icon();
      QVERIFY2(!icon.isNull(), qPrintable(item->Name()));
      const QImage bitmap = icon.pixmap(16, 16).toImage();
      QCOMPARE(bitmap.size(), QSize(16, 16));
      QCOMPARE(qAlpha(bitmap.pixel(0, 15)), 0);  // its bottom-left colour is transparent
      QVERIFY(!seen.contains(bitmap.cacheKey()));
      seen << bitmap.cacheKey();
      QVERIFY(!item->Caption().isEmpty());
      for (const auto& sub : item->Items()) QVERIFY2(sub->Action()->icon().isNull(), qPrintable(sub->Name()));
    }
  }

  // The six top-level bitmaps are six different pictures, each the one drawn for its item: a
  // designer form for the environment, a page of source for the language, a pencil for the
  // exercises, a book for the reference books, component blocks for the library, a door for exit.
  void menuBitmapsAreTheirItems_data() { screens_data(); }
  void menuBitmapsAreTheirItems() {
    QFETCH(ScreenId, screen);
    const std::pair<const char*, const char*> meant[] = {
        {"N25", ":/forms/menu_environment.bmp"}, {"N1", ":/forms/menu_language.bmp"},
        {"N2", ":/forms/menu_exercises.bmp"},    {"N3", ":/forms/menu_reference.bmp"},
        {"N4", ":/forms/menu_library.bmp"},      {"N27", ":/forms/menu_exit.bmp"}};
    QList<QImage> shown;
    for (const auto& [item, file] : meant) {
      const QImage drawn = ScreenFor(screen)
                               ->Menu()
                               ->Find(QLatin1String(item))
                               ->Action()
                               ->icon()
                               .pixmap(16, 16)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
      const QImage picture = QImage(QLatin1String(file)).convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(picture.size(), QSize(16, 16));
      QCOMPARE(drawn.size(), picture.size());
      const QRgb key = picture.pixel(0, 15);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgb want = picture.pixel(x, y) == key ? 0u : picture.pixel(x, y);
          const QRgb got = qAlpha(drawn.pixel(x, y)) == 0 ? 0u : drawn.pixel(x, y);
          QVERIFY2(got == want, qPrintable(QStringLiteral("%1 at %2,%3").arg(QLatin1String(item)).arg(x).arg(y)));
        }
      for (const QImage& other : shown) QVERIFY2(other != drawn, item);
      shown << drawn;
    }
  }

  // The bar as drawn: the caption next to the bitmap, the disabled caption in the style's
  // disabled colour, and no highlight on a disabled item under the mouse.
  void disabledItem_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("enabled");
    QTest::newRow("Form5") << ScreenId::Form5 << "N2"
                           << "N3";
    QTest::newRow("Form36") << ScreenId::Form36 << "N25"
                            << "N1";
    QTest::newRow("Form59") << ScreenId::Form59 << "N4"
                            << "N3";
  }
  void disabledItem() {
    QFETCH(ScreenId, screen);
    QFETCH(QString, disabled);
    QFETCH(QString, enabled);
    ShowScreen(screen);
    QMenuBar* bar = BarOf(screen);
    QAction* off = ScreenFor(screen)->Menu()->Find(disabled)->Action();
    QAction* on = ScreenFor(screen)->Menu()->Find(enabled)->Action();
    QVERIFY(!off->isEnabled());
    QVERIFY(on->isEnabled());
    const QRect offRect = bar->actionGeometry(off), onRect = bar->actionGeometry(on);
    QVERIFY(offRect.width() > bar->fontMetrics().horizontalAdvance(off->text()) + 16);

    const QImage still = bar->grab().toImage();
    const QColor grey = bar->style()->standardPalette().color(QPalette::Disabled, QPalette::ButtonText);
    QVERIFY(qGray(grey.rgb()) > qGray(Rgb(clMenuText)) + 60);
    // Text is drawn smooth: the enabled caption has pixels as dark as its ink, the disabled one
    // none, its darkest being the style's disabled colour.
    const auto count = [&](const QRect& r, auto&& test) {
      int n = 0;
      const auto colours = Colours(still, r);
      for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        if (test(it.key())) n += it.value();
      return n;
    };
    const auto inked = [](QRgb p) { return qGray(p) < 40; };
    QVERIFY(count(onRect, inked) > 10);
    QCOMPARE(count(offRect, inked), 0);
    int darkest = 255;
    for (const QRgb p : Colours(still, offRect).keys()) darkest = std::min(darkest, qGray(p));
    QVERIFY2(std::abs(darkest - qGray(grey.rgb())) < 24, qPrintable(QString::number(darkest)));
    QCOMPARE(still.pixel(offRect.right() - 1, offRect.top() + 1), Rgb(clMenu));

    QTest::mouseMove(bar, offRect.center());
    QCoreApplication::processEvents();
    QCOMPARE(bar->grab().toImage().copy(offRect), still.copy(offRect));
  }

  void views_data() {
    QTest::addColumn<ScreenId>("screen");
    for (ScreenId id : {ScreenId::Form36, ScreenId::Form37, ScreenId::Form38, ScreenId::Form59})
      QTest::newRow(kFrames[int(id)].name) << id;
  }

  // A flat frame of two 4-pixel bevels, raised outside and lowered inside, visible on every side.
  void viewBevel_data() { views_data(); }
  void viewBevel() {
    QFETCH(ScreenId, screen);
    ShowScreen(screen);
    TRichEdit* view = ViewOf(screen);
    QCOMPARE(view->size(), QSize(465, 321));
    const QImage image = view->grab().toImage();
    const int w = image.width(), h = image.height(), midX = w / 2, midY = h / 2;
    const QRgb light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow), face = Rgb(clBtnFace);
    // Outer bevel, raised: light top and left, dark bottom and right.
    QCOMPARE(image.pixel(0, midY), light);
    QCOMPARE(image.pixel(midX, 0), light);
    QCOMPARE(image.pixel(w - 1, midY), dark);
    QCOMPARE(image.pixel(midX, h - 1), dark);
    // Between the two: the face colour.
    for (int i = 1; i < 7; ++i) {
      QCOMPARE(image.pixel(i, midY), face);
      QCOMPARE(image.pixel(midX, h - 1 - i), face);
      QCOMPARE(image.pixel(w - 1 - i, midY), face);
    }
    // Inner bevel, lowered: dark top and left, light bottom and right, right around the text.
    QCOMPARE(image.pixel(7, midY), dark);
    QCOMPARE(image.pixel(midX, 7), dark);
    QCOMPARE(image.pixel(midX, h - 8), light);
    QCOMPARE(image.pixel(w - 8, midY), light);
    QCOMPARE(view->viewport()->geometry().topLeft(), QPoint(8, 8));
    QCOMPARE(view->viewport()->geometry().bottom(), h - 9);
    QCOMPARE(image.pixel(9, midY), Rgb(clCream));
    // The scroll bar stands inside the bevels.
    QScrollBar* scroll = view->verticalScrollBar();
    const QRect bar(scroll->mapTo(view, QPoint(0, 0)), scroll->size());
    QVERIFY(scroll->isVisible());
    QCOMPARE(bar.right(), w - 9);
    QCOMPARE(bar.top(), 8);
  }

  // The listing view: a flat frame of two 1-pixel bevels, raised outside and lowered inside, in
  // place of the sunken 3-D border.
  void listingBevel() {
    OpenExercise211();
    Click(Form35->BitBtn5);  // "СМОТРЕТЬ ЛИСТИНГ"
    QVERIFY(AboutBox3->Visible());
    TRichEdit* view = AboutBox3->RichEdit1;
    QCOMPARE(view->size(), QSize(425, 297));
    const QImage image = view->grab().toImage();
    const int w = image.width(), h = image.height(), midX = w / 2, midY = h / 2;
    const QRgb light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
    QCOMPARE(image.pixel(0, midY), light);
    QCOMPARE(image.pixel(midX, 0), light);
    QCOMPARE(image.pixel(w - 1, midY), dark);
    QCOMPARE(image.pixel(midX, h - 1), dark);
    QCOMPARE(image.pixel(1, midY), dark);
    QCOMPARE(image.pixel(midX, 1), dark);
    QCOMPARE(image.pixel(w - 2, midY), light);
    QCOMPARE(image.pixel(midX, h - 2), light);
    QCOMPARE(view->viewport()->geometry().topLeft(), QPoint(2, 2));
  }

  // The scroll bar's track: its light checker on the scroll-bar colour, not on the cream.
  void scrollTrack_data() { views_data(); }
  void scrollTrack() {
    QFETCH(ScreenId, screen);
    ShowScreen(screen);
    QScrollBar* bar = ViewOf(screen)->verticalScrollBar();
    const QImage image = bar->grab().toImage();
    const int side = bar->width();
    const QRect track(2, side + 4, side - 4, image.height() - 2 * side - 8);
    const auto colours = Colours(image, track);
    QCOMPARE(colours.value(Rgb(clCream)), 0);
    QVERIFY(colours.value(Rgb(clScrollBar)) > track.width() * track.height() / 4);
    QVERIFY(colours.value(Rgb(clBtnHighlight)) > track.width() * track.height() / 4);
  }

  // The read-only views have no context menu, neither Qt's nor another.
  void noContextMenu_data() {
    QTest::addColumn<QString>("view");
    for (const char* v : {"Form36", "Form37", "Form38", "Form59", "Form35", "AboutBox3"}) QTest::newRow(v) << v;
  }
  void noContextMenu() {
    QFETCH(QString, view);
    TRichEdit* edit = view == QLatin1String("Form35")      ? Form35->RichEdit1
                      : view == QLatin1String("AboutBox3") ? AboutBox3->RichEdit1
                      : view == QLatin1String("Form59")    ? Form59->RichEdit1
                                                           : ViewOf(view == QLatin1String("Form36")   ? ScreenId::Form36
                                                                    : view == QLatin1String("Form37") ? ScreenId::Form37
                                                                                                      : ScreenId::Form38);
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
    edit->window()->show();
    const QPoint at(40, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(edit->viewport(), &event);
    QCoreApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY2(!(qobject_cast<QMenu*>(w) && w->isVisible()), qPrintable(w->objectName()));
  }

  // Every text a view loads is shown as written, not selected: caret at the top, nothing in the
  // highlight colour, whether it is a welcome text, an article, the instructions or a listing.
  void nothingSelected_data() {
    QTest::addColumn<QString>("what");
    for (const char* w : {"Form36 welcome", "Form36 article", "Form37 article", "Form38 article", "Form59 welcome",
                          "Form59 article", "Form35 instructions", "AboutBox3 listing"})
      QTest::newRow(w) << w;
  }
  void nothingSelected() {
    QFETCH(QString, what);
    TRichEdit* view = nullptr;
    if (what.startsWith(u"Form35") || what.startsWith(u"AboutBox3")) {
      OpenExercise211();
      QVERIFY(Form35->Visible());
      view = Form35->RichEdit1;
      if (what.startsWith(u"AboutBox3")) {
        Click(Form35->BitBtn5);  // "ЛИСТИНГ ПРОГРАММЫ"
        QVERIFY(AboutBox3->Visible());
        view = AboutBox3->RichEdit1;
      }
    } else {
      const ScreenId id = what.startsWith(u"Form36")   ? ScreenId::Form36
                          : what.startsWith(u"Form37") ? ScreenId::Form37
                          : what.startsWith(u"Form38") ? ScreenId::Form38
                                                       : ScreenId::Form59;
      ShowScreen(id);
      view = ViewOf(id);
      if (what.endsWith(u"article")) {
        if (id == ScreenId::Form59)
          Click(Form59->PagePanels[0]);
        else
          Click(static_cast<TArticleScreen*>(ScreenFor(id))->ArticlePanels[1]);
      }
    }
    QCoreApplication::processEvents();
    QVERIFY(view->toPlainText().size() > 20);
    const QImage image = view->viewport()->grab().toImage();
    const QRgb highlight = view->palette().color(QPalette::Highlight).rgb();
    QCOMPARE(Colours(image, image.rect()).value(highlight | 0xFF000000u), 0);
    QVERIFY(!view->textCursor().hasSelection());
    QCOMPARE(view->textCursor().position(), 0);
  }

  // "СКОПИРОВАТЬ ТЕКСТ" copies what the pupil selected, and nothing when nothing is.
  void copyButtonCopiesTheSelection() {
    OpenExercise211();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    Click(Form35->BitBtn4);
    QCOMPARE(clipboard->text(), QStringLiteral("before"));
    TRichEdit* view = Form35->RichEdit1;
    QTextCursor five = view->textCursor();
    five.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
    view->setTextCursor(five);
    Click(Form35->BitBtn4);
    QCOMPARE(clipboard->text(), view->toPlainText().left(5));
  }

  // The article icon lies in its image's top-left corner, as the image does not centre it.
  void articleIconInCorner_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::newRow("Form36") << ScreenId::Form36;
    QTest::newRow("Form38") << ScreenId::Form38;
  }
  void articleIconInCorner() {
    QFETCH(ScreenId, screen);
    TImage* icon = static_cast<TArticleScreen*>(ScreenFor(screen))->Image1;
    QCOMPARE(icon->CurrentImage().size(), QSize(48, 48));
    QCOMPARE(icon->DestRect(), QRect(0, 0, 48, 48));
  }

  // The marker of the sample tree fits its 25 x 25 image whole.
  void winkFitsTheMarker() {
    QImageReader reader(tree_->Path(QStringLiteral("xmages/logo/wink.gif")), "gif");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.size(), QSize(25, 25));
    ShowScreen(ScreenId::Form36);
    TImage* marker = Form36->Marker;
    QVERIFY(marker);
    QCOMPARE(marker->size(), QSize(25, 25));
    QCOMPARE(marker->CurrentImage().size(), marker->size());
  }

  // The compasses icon has hard edges: where it is not transparent, no pixel is near magenta.
  void compassesWithoutFringe() {
    const QImage image = Form35->Image1->CurrentImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(48, 48));
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qAlpha(p) == 0) {
          ++clear;
          continue;
        }
        QVERIFY2(!MagentaLike(p), qPrintable(QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(p, 8, 16)));
      }
    QVERIFY(clear > 48 * 48 / 4);
    QVERIFY(clear < 48 * 48 * 3 / 4);
  }

 private:
  std::optional<ContentTree> tree_;
  std::optional<Tutorial> tutorial_;
};

QTEST_MAIN(LooksTest)
#include "tst_looks.moc"
