// The figure viewer shared by the screens with figures.
#include "KelAbot.h"
#include "KelLogo.h"
#include "KelMenu.h"
#include "KelPict.h"
#include "KelSreda.h"
#include "frame.h"
#include "harness.h"

#include <QBuffer>
#include <QtTest>
#include <optional>

namespace {
QByteArray Bmp(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// As a figure button does it: inside a handler of the screen.
void Show(TApplication& app, const QString& title, const QString& file, int W, int H, int w, int h) {
  app.Dispatch([&] { ShowFigure(title, file, W, H, w, h); });
}
}  // namespace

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

  void closeBoxHidesAndTheScreenComesBack() {
    Tutorial t;
    Form1->SwitchScreen(ScreenId::Form36);
    Show(t.App(), "Рисунок", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    AboutBox1->close();  // the close box
    QVERIFY(!AboutBox1->Visible());
    QTRY_COMPARE(t.App().ActiveForm(), static_cast<TForm*>(Form36));
    QVERIFY(Form36->MediaPlayer1->IsOpen());
    Show(t.App(), "Рисунок", "doc\\topic\\sreda\\picture\\pic01.bmp", 287, 176, 250, 113);
    QVERIFY(AboutBox1->Visible());
  }

 private:
  std::optional<ContentTree> tree_;
};

QTEST_MAIN(FigureViewerTest)
#include "tst_figure_viewer.moc"
