#pragma once
// Test pictures, written without Qt's image plugins where the suites must not depend on them:
// JPEG through libjpeg itself, BMP as Qt writes it.
#include <QByteArray>
#include <QImage>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <functional>
#include <vector>

#include <jpeglib.h>

struct JpegOptions {
  bool progressive = false;
  bool arithmetic = false;
  bool fullColour = false;            // 4:4:4 rather than libjpeg's 4:2:0
  std::vector<jpeg_scan_info> scans;  // a scan script of its own, for a one-component picture
};

// A JPEG of WIDTH x HEIGHT at quality 95; `pixel(x, y, out)` fills `components` samples.
QByteArray EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                      const std::function<void(int, int, unsigned char*)>& pixel, JpegOptions options = {});
// The picture as a baseline colour JPEG.
QByteArray JpegBytes(const QImage& picture);

QByteArray BmpBytes(const QImage& image);
