// The figure viewer shared by the screens with figures.
#include "KelAbot.h"
#include "KelJazik.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelSprav.h"
#include "KelSreda.h"
#include "KelTop03.h"
#include "KelUtil.h"
#include "frame.h"
#include "harness.h"
#include "picture_codecs.h"
#include "pictures.h"

#include <QPainter>
#include <QtTest>
#include <optional>

Q_DECLARE_METATYPE(ScreenId)

namespace {
QByteArray Bmp(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return BmpBytes(image);
}

// A picture of its own for each figure: one hue, lighter to the right and paler downwards, so
// that another figure's picture, or this one turned or cut, differs everywhere.
QImage FigurePicture(QSize size, int hue) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      image.setPixelColor(x, y, QColor::fromHsv(hue, 255 - 155 * y / size.height(), 100 + 155 * x / size.width()));
  return image;
}

// What the viewer's picture area shows, as drawn.
QImage ShownPicture() {
  const QImage drawn = AboutBox1->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return drawn.copy(AboutBox1->Image1->DestRect());
}

// Mean and largest difference of any channel, over two pictures of one size.
struct Difference {
  double mean = 255;
  int largest = 255;
};
Difference Compare(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return {};
  qint64 sum = 0;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
        sum += std::abs(d);
        largest = std::max(largest, std::abs(d));
      }
    }
  return {double(sum) / (3.0 * a.width() * a.height()), largest};
}

// As a figure button does it: inside a handler of the screen.
void Show(TApplication& app, const QString& title, const QString& file, int W, int H, int w, int h) {
  app.Dispatch([&] { ShowFigure(title, file, W, H, w, h); });
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// A figure as the Parts give it: the button, the picture file and the picture area's size.
struct FigureRow {
  const char* button;
  const char* file;
  QSize area;
};
using FigureRows = QList<FigureRow>;

TPanel* FigureButton(ScreenId screen, const QString& name) {
  std::vector<TPanel*> panels;
  if (screen == ScreenId::Form35) {
    panels = {Form35->Panel4,  Form35->Panel18, Form35->Panel19, Form35->Panel20,
              Form35->Panel21, Form35->Panel22, Form35->Panel25};
  } else {
    auto* articles = static_cast<TArticleScreen*>(ScreenFor(screen));
    panels = articles->FigurePanels;
    if (screen == ScreenId::Form37)
      panels.insert(panels.end(), Form37->DiagramPanels.begin(), Form37->DiagramPanels.end());
  }
  for (TPanel* p : panels)
    if (p->objectName() == name) return p;
  return nullptr;
}
}  // namespace

Q_DECLARE_METATYPE(FigureRows)

class FigureViewerTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    QVERIFY(tree_.emplace().Ok());
    QVERIFY(tree_->Write("doc/topic/sreda/picture/pic01.BMP", Bmp({500, 200}, Qt::red)));
    QVERIFY(tree_->Write("doc/topic/sreda/picture/small.bmp", Bmp({20, 10}, Qt::blue)));
    QFile about(QStringLiteral(":/forms/about.jpg"));
    QVERIFY(about.open(QIODevice::ReadOnly));
    QVERIFY(tree_->Write("doc/upr/upr1/picture/pic011.JPG", about.readAll()));
  }
  void cleanup() { tree_.reset(); }

  void designedState() {
    Tutorial t(false);
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("Название"));
    QCOMPARE(AboutBox1->ClientSize(), QSize(298, 213));
    QCOMPARE(AboutBox1->BorderStyle(), TBorderStyle::bsToolWindow);
    QCOMPARE(AboutBox1->Color(), clWhite);
    QCOMPARE(AboutBox1->Image1->geometry(), QRect(16, 21, 217, 113));
    QVERIFY(!AboutBox1->Visible());
    QVERIFY(AboutBox1->OKButton->isHidden());
  }

  void showsTheFigure() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    kp::ClearEventLog();
    Show(t.App(), "   Окно Палитры", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    QVERIFY(t.dialogs.calls.empty());
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("   Окно Палитры"));  // leading blanks kept
    QCOMPARE(AboutBox1->OuterSize(), QSize(287, 176));
    QCOMPARE(AboutBox1->Image1->size(), QSize(250, 113));
    QCOMPARE(AboutBox1->Bounds().topLeft(), QPoint(0, 0));
    // Larger than the area: scaled down with its proportions, at the top-left corner.
    QCOMPARE(AboutBox1->Image1->DestRect(), QRect(0, 0, 250, 100));
    // The screen that asked for it loses the activation and closes its players.
    QCOMPARE(t.App().ActiveForm(), static_cast<TForm*>(AboutBox1));
    QVERIFY(!Form36->MediaPlayer1->IsOpen());
    QVERIFY(Form36->Visible());
  }

  void anotherFigureReplacesTheFirstWhereThePupilLeftIt() {
    Tutorial t;
    Show(t.App(), "Первый", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    AboutBox1->move(300, 200);
    kp::ClearEventLog();
    Show(t.App(), "Второй", "doc\\topic\\sreda\\picture\\small.bmp", 200, 150, 163, 87);
    QVERIFY(FormEvents().startsWith("AboutBox1 OnHide"));  // it passes through hidden
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(AboutBox1->pos(), QPoint(300, 200));
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("Второй"));
    QCOMPARE(AboutBox1->Image1->DestRect(), QRect(0, 0, 20, 10));  // smaller: unscaled
  }

  void missingPictureLeavesTheViewerHiddenWithTheOldPicture() {
    Tutorial t;
    Show(t.App(), "Первый", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    const QImage before = AboutBox1->Image1->CurrentImage();
    Show(t.App(), "Нет файла", "doc\\topic\\sreda\\picture\\none.bmp", 300, 200, 263, 137);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(t.dialogs.Errors()[0].startsWith("Cannot open file \""));
    QVERIFY(!AboutBox1->Visible());
    QCOMPARE(AboutBox1->Caption(), QStringLiteral("Нет файла"));
    QCOMPARE(AboutBox1->Image1->size(), QSize(263, 137));
    QCOMPARE(AboutBox1->Image1->CurrentImage(), before);
    // The next figure with a file opens normally.
    Show(t.App(), "Снова", "doc\\topic\\sreda\\picture\\small.bmp", 200, 150, 163, 87);
    QVERIFY(AboutBox1->Visible());
  }

  void jpegByItsExtensionInAnyCase() {
    Tutorial t;
    Show(t.App(), "Рисунок 1", "doc\\upr\\upr1\\picture\\pic011.JPG", 102, 120, 65, 57);
    QVERIFY(t.dialogs.calls.empty());
    QCOMPARE(AboutBox1->Image1->CurrentImage().size(), QSize(65, 57));
    QVERIFY(tree_->Write("doc/upr/upr1/picture/fake.jpg", "not a jpeg"));
    Show(t.App(), "Рисунок 2", "doc\\upr\\upr1\\picture\\fake.jpg", 102, 120, 65, 57);
    QCOMPARE(t.dialogs.Errors().size(), 1);
    QVERIFY(t.dialogs.Errors()[0].startsWith("JPEG error #"));
    QVERIFY(!AboutBox1->Visible());
  }

  // However the viewer was hidden, a figure of another size opens exactly W x H where the pupil
  // left it.
  void hiddenViewerKeepsItsPlaceForAnotherSize_data() {
    QTest::addColumn<QString>("hiding");
    QTest::newRow("close box") << "close box";
    QTest::newRow("leaving the screen") << "leaving the screen";
    QTest::newRow("failed load") << "failed load";
  }
  void hiddenViewerKeepsItsPlaceForAnotherSize() {
    QFETCH(QString, hiding);
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    Show(t.App(), "Первый", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    AboutBox1->move(300, 200);
    const QPoint place = AboutBox1->Bounds().topLeft();
    if (hiding == "close box") AboutBox1->close();
    if (hiding == "leaving the screen") {
      Form36->SwitchScreen(ScreenId::Form2);
      Form2->SwitchScreen(ScreenId::Form36);
    }
    if (hiding == "failed load") Show(t.App(), "Нет", "doc\\topic\\sreda\\picture\\none.bmp", 300, 200, 263, 137);
    QVERIFY(!AboutBox1->Visible());
    Show(t.App(), "Второй", "doc\\topic\\sreda\\picture\\small.bmp", 621, 470, 584, 407);
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(AboutBox1->OuterSize(), QSize(621, 470));
    QCOMPARE(AboutBox1->Bounds().topLeft(), place);
  }

  void eachButtonShowsItsOwnPicture_data() {
    QTest::addColumn<ScreenId>("screen");
    QTest::addColumn<int>("choice");  // the article chosen first (-1: none), or the exercise S * 100 + NN
    QTest::addColumn<FigureRows>("figures");
    QTest::newRow("Элементы интерфейса DELPHI")
        << ScreenId::Form36 << 1
        << FigureRows{{"Panel18", "doc/topic/sreda/picture/pic031.jpg", {704, 541}},
                      {"Panel19", "doc/topic/sreda/picture/pic032.bmp", {692, 258}}};
    QTest::newRow("Object Pascal diagrams") << ScreenId::Form37 << -1
                                            << FigureRows{{"Panel22", "doc/topic/jazik/picture/pic01.bmp", {602, 302}},
                                                          {"Panel23", "doc/topic/jazik/picture/pic02.bmp", {328, 328}},
                                                          {"Panel24", "doc/topic/jazik/picture/pic03.bmp", {554, 402}},
                                                          {"Panel25", "doc/topic/jazik/picture/pic04.bmp", {694, 301}}};
    QTest::newRow("Главное меню среды Delphi")
        << ScreenId::Form38 << 0
        << FigureRows{{"Panel18", "doc/topic/sprav/picture/pic011.bmp", {360, 476}},
                      {"Panel19", "doc/topic/sprav/picture/pic012.bmp", {308, 135}}};
    QTest::newRow("Свойства, события, методы VCL")
        << ScreenId::Form38 << 2
        << FigureRows{{"Panel18", "doc/topic/sreda/picture/pic051.jpg", {208, 511}},
                      {"Panel19", "doc/topic/sreda/picture/pic052.jpg", {208, 511}}};
    QTest::newRow("1:01") << ScreenId::Form35 << 101
                          << FigureRows{{"Panel18", "doc/upr/upr1/picture/pic011.JPG", {563, 419}},
                                        {"Panel19", "doc/upr/upr1/picture/pic012.JPG", {563, 419}},
                                        {"Panel20", "doc/upr/upr1/picture/pic013.JPG", {437, 351}},
                                        {"Panel21", "doc/upr/upr1/picture/pic014.JPG", {412, 333}},
                                        {"Panel22", "doc/upr/upr1/picture/pic015.JPG", {584, 407}}};
    QTest::newRow("1:06") << ScreenId::Form35 << 106
                          << FigureRows{{"Panel18", "doc/upr/upr1/picture/pic061.JPG", {550, 400}},
                                        {"Panel19", "doc/upr/upr1/picture/pic062.JPG", {550, 400}},
                                        {"Panel25", "doc/upr/upr1/picture/pic063.JPG", {550, 400}}};
    QTest::newRow("4:08") << ScreenId::Form35 << 408
                          << FigureRows{{"Panel4", "doc/upr/upr4/picture/pic081.JPG", {412, 333}}};
    QTest::newRow("4:10") << ScreenId::Form35 << 410
                          << FigureRows{{"Panel18", "doc/upr/upr4/picture/pic101.BMP", {356, 237}},
                                        {"Panel19", "doc/upr/upr4/picture/pic102.JPG", {412, 333}},
                                        {"Panel25", "doc/upr/upr4/picture/pic103.JPG", {208, 234}}};
  }

  // Each figure button shows its own figure's picture: the viewer's picture area holds the
  // pixels of that file, a picture of its own in every file of the screen.
  void eachButtonShowsItsOwnPicture() {
    QFETCH(ScreenId, screen);
    QFETCH(int, choice);
    QFETCH(FigureRows, figures);
    QList<QImage> pictures;
    for (qsizetype i = 0; i < figures.size(); ++i) {
      const FigureRow& f = figures[i];
      pictures << FigurePicture(f.area, int(i * 360 / figures.size()));
      const bool bitmap = QString::fromLatin1(f.file).endsWith(QLatin1String("bmp"), Qt::CaseInsensitive);
      QVERIFY(
          tree_->Write(QString::fromLatin1(f.file), bitmap ? BmpBytes(pictures.last()) : JpegBytes(pictures.last())));
      if (bitmap) {
        // The viewer lets its white through where a bitmap has its bottom-left colour.
        const QRgb key = pictures.last().pixel(0, f.area.height() - 1);
        QImage& shown = pictures.last();
        for (int y = 0; y < shown.height(); ++y)
          for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) == key) shown.setPixel(x, y, qRgb(255, 255, 255));
      }
    }
    Tutorial t;
    Form1->SwitchScreen(screen == ScreenId::Form35 ? ScreenId::Form5 : screen);
    if (screen == ScreenId::Form35)
      Click(Form5->ExercisePanels[std::size_t((choice / 100 - 1) * 15 + choice % 100 - 1)]);
    else if (choice >= 0)
      Click(static_cast<TArticleScreen*>(ScreenFor(screen))->ArticlePanels[std::size_t(choice)]);
    QVERIFY(ScreenFor(screen)->Visible());
    for (qsizetype i = 0; i < figures.size(); ++i) {
      TPanel* button = FigureButton(screen, QString::fromLatin1(figures[i].button));
      QVERIFY2(button && button->isVisible(), figures[i].button);
      Click(button);
      QVERIFY(t.dialogs.calls.empty());
      QVERIFY(AboutBox1->Visible());
      QCOMPARE(AboutBox1->Image1->size(), figures[i].area);
      const QImage shown = ShownPicture();
      for (qsizetype j = 0; j < figures.size(); ++j) {
        const Difference d = Compare(shown, pictures[j]);
        if (i == j)
          QVERIFY2(
              d.mean < 3 && d.largest < 48,
              qPrintable(
                  QStringLiteral("%1: %2 on average, %3 at most").arg(figures[i].button).arg(d.mean).arg(d.largest)));
        else
          QVERIFY2(d.mean > 20,
                   qPrintable(QStringLiteral("%1 shows what %2 shows").arg(figures[i].button, figures[j].button)));
      }
    }
  }

  // A photograph larger than its area is decoded at the size it is shown at and drawn as it was
  // held: it looks as the full picture scaled down at every paint looked.
  void largePictureLooksAsBeforeAtTheShownSize() {
    const QSize size(2000, 1500);
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        photo.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 255 - x * 255 / size.width()));
    const QByteArray bytes = JpegBytes(photo);
    QVERIFY(tree_->Write("doc/topic/sreda/picture/pic031.jpg", bytes));
    Tutorial t;
    Show(t.App(), "Рисунок", "doc\\topic\\sreda\\picture\\pic031.jpg", 741, 604, 704, 541);
    QVERIFY(t.dialogs.calls.empty());
    QCOMPARE(AboutBox1->Image1->DestRect(), QRect(0, 0, 704, 528));
    QCOMPARE(AboutBox1->Image1->CurrentImage().size(), QSize(704, 528));  // held at that size
    const auto full = kp::DecodeJpeg(bytes);
    QVERIFY(full.has_value());
    QImage before(704, 528, QImage::Format_RGB32);
    QPainter(&before).drawImage(QRect(0, 0, 704, 528), *full);
    const Difference d = Compare(ShownPicture(), before);
    QVERIFY2(d.mean < 2 && d.largest < 16,
             qPrintable(QStringLiteral("%1 on average, %2 at most").arg(d.mean).arg(d.largest)));
  }

  // A 108-megapixel photograph opens, scaled down, rather than failing for its size.
  void photographOfAHundredMegapixelsOpens() {
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray jpeg = JpegBytes(small);
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    jpeg[sof + 5] = char(9000 >> 8);
    jpeg[sof + 6] = char(9000 & 0xFF);
    jpeg[sof + 7] = char(12000 >> 8);
    jpeg[sof + 8] = char(12000 & 0xFF);
    QVERIFY(tree_->Write("doc/upr/upr1/picture/pic012.JPG", jpeg));
    Tutorial t;
    Show(t.App(), "Рисунок 2", "doc\\upr\\upr1\\picture\\pic012.JPG", 600, 482, 563, 419);
    QVERIFY(t.dialogs.calls.empty());
    QVERIFY(AboutBox1->Visible());
    QCOMPARE(AboutBox1->Image1->CurrentImage().size(), QSize(558, 419));
  }

  void closeBoxHidesAndTheScreenComesBack() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    Show(t.App(), "Рисунок", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    AboutBox1->close();  // the close box
    QVERIFY(!AboutBox1->Visible());
    QTRY_COMPARE_WITH_TIMEOUT(t.App().ActiveForm(), static_cast<TForm*>(Form36), kPatience);
    QVERIFY(Form36->MediaPlayer1->IsOpen());
    Show(t.App(), "Рисунок", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    QVERIFY(AboutBox1->Visible());
  }

 private:
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(FigureViewerTest)
#include "tst_figure_viewer.moc"
