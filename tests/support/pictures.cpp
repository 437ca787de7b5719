#include "pictures.h"

#include <QBuffer>
#include <algorithm>
#include <cstdlib>

QByteArray EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                      const std::function<void(int, int, unsigned char*)>& pixel, JpegOptions options) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (options.fullColour) cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (!options.scans.empty()) {
    cinfo.scan_info = options.scans.data();
    cinfo.num_scans = int(options.scans.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  QByteArray row(width * components, '\0');
  while (cinfo.next_scanline < cinfo.image_height) {
    auto* samples = reinterpret_cast<unsigned char*>(row.data());
    for (int x = 0; x < width; ++x) pixel(x, int(cinfo.next_scanline), samples + x * components);
    JSAMPROW rows[] = {samples};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
  std::free(out);
  return bytes;
}

QByteArray JpegBytes(const QImage& picture) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  return EncodeJpeg(rgb.width(), rgb.height(), JCS_RGB, 3, [&rgb](int x, int y, unsigned char* p) {
    const uchar* source = rgb.constScanLine(y) + 3 * x;
    std::copy_n(source, 3, p);
  });
}

QByteArray BmpBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}
