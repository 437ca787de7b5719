#include "picture_codecs.h"

#include <QBuffer>
#include <QMovie>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>
#include <jerror.h>

using kp::PictureKind;

namespace {

// Fixtures are written with libjpeg itself so that the suite needs no Qt
// JPEG plugin. `pixel(x, y, out)` fills `components` samples.
QByteArray EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                      const std::function<void(int, int, unsigned char*)>& pixel)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row(width * components, '\0');
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* samples = reinterpret_cast<unsigned char*>(row.data());
        for (int x = 0; x < width; ++x)
            pixel(x, static_cast<int>(cinfo.next_scanline), samples + x * components);
        JSAMPROW rows[] = {samples};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray result(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return result;
}

// 32x16: left half red, right half blue.
QByteArray TwoColourJpeg()
{
    return EncodeJpeg(32, 16, JCS_RGB, 3, [](int x, int, unsigned char* p) {
        p[0] = x < 16 ? 220 : 30;
        p[1] = 30;
        p[2] = x < 16 ? 30 : 220;
    });
}

// Rewrites the frame size in the SOF marker, leaving the rest of the file valid.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    Q_ASSERT(sof > 0);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

QByteArray BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray SmallBmp()
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return BmpBytes(image);
}

// GIF89a with a 4-entry palette (0 black, 1 red, 2 blue, 3 white) and one
// full-screen frame per entry of `frameColours`, each a solid palette index.
QByteArray MakeGif(int width, int height, const QList<int>& frameColours)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char(v >> 8));
    };
    word(width);
    word(height);
    gif.append(char(0x81));  // global table of 2^(1+1) colours
    gif.append('\0');
    gif.append('\0');
    gif.append(QByteArray::fromHex("000000ff00000000ffffffff"));
    for (int colour : frameColours) {
        gif.append(QByteArray::fromHex("21f904000a000000"));  // 0.1 s delay
        gif.append(char(0x2C));
        word(0);
        word(0);
        word(width);
        word(height);
        gif.append('\0');
        gif.append(char(2));  // LZW minimum code size
        // A clear code after every two pixels keeps every code 3 bits wide.
        QList<int> codes{4};
        for (int i = 0; i < width * height; ++i) {
            if (i > 0 && i % 2 == 0)
                codes.append(4);
            codes.append(colour);
        }
        codes.append(5);
        QByteArray lzw;
        unsigned acc = 0;
        int bits = 0;
        for (int code : codes) {
            acc |= unsigned(code) << bits;
            bits += 3;
            while (bits >= 8) {
                lzw.append(char(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0)
            lzw.append(char(acc & 0xFF));
        for (qsizetype at = 0; at < lzw.size(); at += 255) {
            const QByteArray block = lzw.mid(at, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append('\0');
    }
    gif.append(';');
    return gif;
}

QByteArray RandomBytes()
{
    QByteArray bytes;
    quint32 state = 12345;
    for (int i = 0; i < 512; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(char(state >> 16));
    }
    bytes[0] = 'x';  // no accidental signature
    return bytes;
}

QString JpegError(int code)
{
    return QStringLiteral("JPEG error #%1").arg(code);
}

void CompareColour(const QImage& image, int x, int y, QColor expected, int tolerance)
{
    const QColor actual = image.pixelColor(x, y);
    const bool close = qAbs(actual.red() - expected.red()) <= tolerance
                    && qAbs(actual.green() - expected.green()) <= tolerance
                    && qAbs(actual.blue() - expected.blue()) <= tolerance;
    if (!close)
        QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is %3, expected about %4")
                             .arg(x).arg(y).arg(actual.name(), expected.name())));
}

template <typename T>
QString ErrorOf(const std::expected<T, QString>& result)
{
    return result ? QString() : result.error();
}

enum Decoder { Bmp, Jpeg, Gif };

}  // namespace

class TestPictureCodecs : public QObject {
    Q_OBJECT
private slots:
    void kindForPath_data();
    void kindForPath();
    void decodesBmp();
    void decodesColourJpeg();
    void decodesGrayscaleJpeg();
    void decodesAdobeCmykJpeg();
    void truncatedJpegKeepsDecodedHeader();
    void failures_data();
    void failures();
    void probesAnimatedGif_data();
    void probesAnimatedGif();
};

void TestPictureCodecs::kindForPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::newRow("upper bmp") << "a.BMP" << "bmp";
    QTest::newRow("mixed jpg") << "x.Jpg" << "jpeg";
    QTest::newRow("upper jpeg") << "y.JPEG" << "jpeg";
    QTest::newRow("gif") << "z.gif" << "gif";
    QTest::newRow("in folder") << "pics/lesson.1/title.Gif" << "gif";
    QTest::newRow("no extension") << "noext" << "";
    QTest::newRow("dot in folder only") << "dir.v1/file" << "";
    QTest::newRow("backup copy") << "pic.jpg.bak" << "";
    QTest::newRow("trailing dot") << "pic." << "";
    QTest::newRow("other picture") << "pic.png" << "";
}

void TestPictureCodecs::kindForPath()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    const auto actual = kp::PictureKindForPath(path);
    QString name;
    if (actual == PictureKind::Bitmap)
        name = "bmp";
    else if (actual == PictureKind::Jpeg)
        name = "jpeg";
    else if (actual == PictureKind::Gif)
        name = "gif";
    QCOMPARE(name, kind);
}

void TestPictureCodecs::decodesBmp()
{
    // Odd width so that row padding is exercised; BMP is lossless.
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 40));
    const auto decoded = kp::DecodeBmp(BmpBytes(source));
    QVERIFY(decoded.has_value());
    QCOMPARE(decoded->size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(decoded->pixel(x, y), source.pixel(x, y));
}

void TestPictureCodecs::decodesColourJpeg()
{
    const auto decoded = kp::DecodeJpeg(TwoColourJpeg());
    QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
    QCOMPARE(decoded->size(), QSize(32, 16));
    CompareColour(*decoded, 4, 8, QColor(220, 30, 30), 12);
    CompareColour(*decoded, 28, 8, QColor(30, 30, 220), 12);
}

void TestPictureCodecs::decodesGrayscaleJpeg()
{
    const QByteArray jpeg = EncodeJpeg(16, 16, JCS_GRAYSCALE, 1, [](int, int y, unsigned char* p) {
        p[0] = y < 8 ? 40 : 200;
    });
    const auto decoded = kp::DecodeJpeg(jpeg);
    QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
    QCOMPARE(decoded->size(), QSize(16, 16));
    CompareColour(*decoded, 8, 3, QColor(40, 40, 40), 4);
    CompareColour(*decoded, 8, 12, QColor(200, 200, 200), 4);
    const QColor c = decoded->pixelColor(8, 12);
    QVERIFY(c.red() == c.green() && c.green() == c.blue());
}

void TestPictureCodecs::decodesAdobeCmykJpeg()
{
    // libjpeg writes the Adobe marker for CMYK; values are stored inverted
    // (255 = no ink), the way Photoshop does it.
    const QByteArray jpeg = EncodeJpeg(16, 16, JCS_CMYK, 4, [](int x, int, unsigned char* p) {
        p[0] = 255;             // no cyan
        p[1] = x < 8 ? 0 : 255; // full magenta on the left
        p[2] = 0;               // full yellow
        p[3] = 255;             // no black
    });
    const auto decoded = kp::DecodeJpeg(jpeg);
    QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
    QCOMPARE(decoded->size(), QSize(16, 16));
    CompareColour(*decoded, 2, 8, QColor(255, 0, 0), 16);
    CompareColour(*decoded, 13, 8, QColor(255, 255, 0), 16);
}

void TestPictureCodecs::truncatedJpegKeepsDecodedHeader()
{
    const QByteArray jpeg = EncodeJpeg(16, 64, JCS_RGB, 3, [](int, int, unsigned char* p) {
        p[0] = 200;
        p[1] = 20;
        p[2] = 20;
    });
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    QVERIFY(sos > 0);
    // Cut a few bytes into the scan: the rest of the picture is missing.
    const auto decoded = kp::DecodeJpeg(jpeg.left(sos + 14 + 4));
    QVERIFY2(decoded.has_value(), qPrintable(ErrorOf(decoded)));
    QCOMPARE(decoded->size(), QSize(16, 64));
    CompareColour(*decoded, 8, 60, QColor(128, 128, 128), 2);
}

void TestPictureCodecs::failures_data()
{
    QTest::addColumn<int>("decoder");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    const QString badBmp = "Bitmap image is not valid";
    const QString badGif = "GIF image is not valid";
    const QByteArray bmp = SmallBmp();
    const QByteArray jpeg = TwoColourJpeg();
    const QByteArray gif = MakeGif(4, 3, {1, 2});
    const QByteArray noise = RandomBytes();

    QTest::newRow("bmp: empty") << int(Bmp) << QByteArray() << badBmp;
    QTest::newRow("bmp: truncated header") << int(Bmp) << bmp.left(20) << badBmp;
    QTest::newRow("bmp: random bytes") << int(Bmp) << noise << badBmp;
    QTest::newRow("bmp: gif bytes") << int(Bmp) << gif << badBmp;
    QTest::newRow("bmp: jpeg bytes") << int(Bmp) << jpeg << badBmp;

    QTest::newRow("jpeg: empty") << int(Jpeg) << QByteArray() << JpegError(JERR_INPUT_EMPTY);
    QTest::newRow("jpeg: only SOI") << int(Jpeg) << jpeg.left(2) << JpegError(JERR_NO_IMAGE);
    QTest::newRow("jpeg: truncated header") << int(Jpeg) << jpeg.left(30) << JpegError(JERR_NO_IMAGE);
    QTest::newRow("jpeg: random bytes") << int(Jpeg) << noise << JpegError(JERR_NO_SOI);
    QTest::newRow("jpeg: gif bytes") << int(Jpeg) << gif << JpegError(JERR_NO_SOI);
    QTest::newRow("jpeg: bmp bytes") << int(Jpeg) << bmp << JpegError(JERR_NO_SOI);
    QTest::newRow("jpeg: 60000x60000") << int(Jpeg) << WithJpegSize(jpeg, 60000, 60000)
                                       << JpegError(JERR_IMAGE_TOO_BIG);
    QTest::newRow("jpeg: too wide") << int(Jpeg) << WithJpegSize(jpeg, 20000, 16)
                                    << JpegError(JERR_IMAGE_TOO_BIG);
    QTest::newRow("jpeg: too many pixels") << int(Jpeg) << WithJpegSize(jpeg, 12000, 12000)
                                           << JpegError(JERR_IMAGE_TOO_BIG);

    QTest::newRow("gif: empty") << int(Gif) << QByteArray() << badGif;
    QTest::newRow("gif: truncated header") << int(Gif) << gif.left(9) << badGif;
    QTest::newRow("gif: no frames") << int(Gif) << MakeGif(4, 3, {}) << badGif;
    QTest::newRow("gif: random bytes") << int(Gif) << noise << badGif;
    QTest::newRow("gif: bmp bytes") << int(Gif) << bmp << badGif;
    QTest::newRow("gif: jpeg bytes") << int(Gif) << jpeg << badGif;
}

void TestPictureCodecs::failures()
{
    QFETCH(int, decoder);
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    QString actual;
    switch (Decoder(decoder)) {
    case Bmp:
        actual = ErrorOf(kp::DecodeBmp(data));
        break;
    case Jpeg:
        actual = ErrorOf(kp::DecodeJpeg(data));
        break;
    case Gif:
        actual = ErrorOf(kp::ProbeGif(data));
        break;
    }
    QCOMPARE(actual, error);
}

void TestPictureCodecs::probesAnimatedGif_data()
{
    QTest::addColumn<QList<int>>("colours");
    QTest::newRow("one frame") << QList<int>{1};
    QTest::newRow("two frames") << QList<int>{1, 2};
}

void TestPictureCodecs::probesAnimatedGif()
{
    QFETCH(QList<int>, colours);
    QByteArray gif = MakeGif(4, 3, colours);
    const auto info = kp::ProbeGif(gif);
    QVERIFY2(info.has_value(), qPrintable(ErrorOf(info)));
    QCOMPARE(info->size, QSize(4, 3));
    QCOMPARE(info->frameCount, colours.size());

    // What passed the probe plays as the caller will play it.
    QBuffer buffer(&gif);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QMovie movie(&buffer, "gif");
    const QList<QColor> palette{Qt::black, Qt::red, Qt::blue, Qt::white};
    for (int i = 0; i < colours.size(); ++i) {
        QVERIFY(movie.jumpToFrame(i));
        QCOMPARE(movie.currentImage().pixelColor(3, 2), palette[colours[i]]);
    }
}

QTEST_MAIN(TestPictureCodecs)
#include "tst_picture_codecs.moc"
