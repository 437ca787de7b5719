#include "picture_codecs.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>
#include <jerror.h>

namespace kp {

std::optional<PictureKind> PictureKindForPath(QStringView path) {
  // Only the last path component counts: "dir.v1/file" has no extension.
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  const QStringView name = path.mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return std::nullopt;
  const QStringView ext = name.mid(dot + 1);
  if (ext.compare(u"bmp", Qt::CaseInsensitive) == 0) return PictureKind::Bitmap;
  if (ext.compare(u"jpg", Qt::CaseInsensitive) == 0 || ext.compare(u"jpeg", Qt::CaseInsensitive) == 0)
    return PictureKind::Jpeg;
  if (ext.compare(u"gif", Qt::CaseInsensitive) == 0) return PictureKind::Gif;
  return std::nullopt;
}

namespace {

quint16 Le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }

quint32 Le32(const uchar* p) { return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24; }

// What Windows programs write by default, a plain info header with uncompressed 24-bit colour
// or an 8-bit palette and every row in the file, is read straight from the bytes into RGB32,
// the pixels Qt's reader gives for it. Anything else (other headers, masks, RLE, other depths,
// rows missing, an index beyond the palette) is left to that reader, which also decides what
// is damaged.
std::optional<QImage> DecodePlainBmp(const QByteArray& data) {
  constexpr qint64 kFileHeader = 14, kInfoHeader = 40;
  // Larger pictures are left to the reader's own allocation limit.
  constexpr qint64 kMaxPixels = 32 * 1024 * 1024;
  if (data.size() < kFileHeader + kInfoHeader) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  const uchar* info = bytes + kFileHeader;
  if (bytes[0] != 'B' || bytes[1] != 'M' || Le32(info) != kInfoHeader) return std::nullopt;
  const qint64 width = qint32(Le32(info + 4));
  const qint64 signedHeight = qint32(Le32(info + 8));
  const int depth = Le16(info + 14);
  if (Le16(info + 12) != 1 || Le32(info + 16) != 0 || (depth != 24 && depth != 8)) return std::nullopt;
  const qint64 height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return std::nullopt;
  const quint32 used = Le32(info + 32);
  const qint64 colours = depth == 8 ? (used ? used : 256) : 0;
  // The reader takes the rows from the offset only where it lies past the palette.
  const qint64 offset = Le32(bytes + 10);
  const qint64 stride = (width * depth + 31) / 32 * 4;
  if (colours > 256 || offset < kFileHeader + kInfoHeader + 4 * colours || offset + stride * height > data.size())
    return std::nullopt;
  QRgb palette[256];
  for (qint64 i = 0; i < colours; ++i) {
    const uchar* entry = info + kInfoHeader + 4 * i;
    palette[i] = qRgb(entry[2], entry[1], entry[0]);
  }

  QImage image(int(width), int(height), QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  for (qint64 y = 0; y < height; ++y) {
    const uchar* in = bytes + offset + stride * (signedHeight < 0 ? y : height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
    if (depth == 24) {
      for (qint64 x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[2], in[1], in[0]);
      continue;
    }
    for (qint64 x = 0; x < width; ++x) {
      if (in[x] >= colours) return std::nullopt;
      out[x] = palette[in[x]];
    }
  }
  image.setDotsPerMeterX(qint32(Le32(info + 24)));
  image.setDotsPerMeterY(qint32(Le32(info + 28)));
  return image;
}

}  // namespace

std::expected<QImage, QString> DecodeBmp(const QByteArray& data) {
  const auto invalid = [] { return std::unexpected(QStringLiteral("Bitmap image is not valid")); };
  if (data.isEmpty()) return invalid();
  if (std::optional<QImage> plain = DecodePlainBmp(data)) return *std::move(plain);
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return invalid();
  // Without this, QImageReader would let the GIF plugin claim a GIF named
  // .bmp before the BMP reader is even asked.
  QImageReader reader(&buffer, "bmp");
  reader.setAutoDetectImageFormat(false);
  QImage image;
  if (!reader.read(&image) || image.isNull()) return invalid();
  return image;
}

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not return.
// We longjmp back into the setjmp functions below. They hold no C++
// objects, so no destructor is ever skipped; everything that outlives a jump
// lives in JpegDecoder, owned by Decode.
struct JpegErrorManager {
  jpeg_error_mgr pub;  // first, so libjpeg's cinfo->err can be cast back
  std::jmp_buf jump;
};

// Counts the work as libjpeg does it: it is called at every new scan and row.
struct JpegMonitor {
  jpeg_progress_mgr pub;  // first, so that cinfo->progress can be cast back
  int scan = 0;           // the last scan counted
  JpegWork work;
};

struct JpegDecoder {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  JpegMonitor monitor;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegSilentMessage(j_common_ptr) {}

// Multi-scan files keep every coefficient of the image in memory: 48 MB for a 4000 x 3000
// photo with 4:4:4 colour. Beyond this the header lies about the size of a tiny file.
constexpr long kMaxJpegMemory = 256L * 1024 * 1024;

qint64 ComponentBlocks(const jpeg_component_info& component) {
  return qint64(component.width_in_blocks) * component.height_in_blocks;
}

// The refusals the work bound gives, before a block is decoded or while the scans are read.
int OverWork(const JpegWork& work) {
  if (work.scans > kMaxJpegScans) return JERR_BAD_PROGRESSION;
  if (work.blocks > kMaxJpegWork) return JERR_IMAGE_TOO_BIG;
  return 0;
}

// The bound as libjpeg meets the scans: whatever the file's markers seemed to say, no more
// than the budget is ever decoded.
void JpegProgress(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* monitor = reinterpret_cast<JpegMonitor*>(cinfo->progress);
  if (cinfo->input_scan_number == monitor->scan) return;
  monitor->scan = cinfo->input_scan_number;
  ++monitor->work.scans;
  for (int i = 0; i < cinfo->comps_in_scan; ++i) monitor->work.blocks += ComponentBlocks(*cinfo->cur_comp_info[i]);
  if (const int code = OverWork(monitor->work)) ERREXIT(cinfo, code);
}

// The work the file's scans ask for, read from their markers before any is decoded, so that a
// file over the budget is refused at once rather than after the budget's worth of work. The
// frame is libjpeg's, from the header; a scan naming no component of it is left to libjpeg.
JpegWork PlannedWork(const jpeg_decompress_struct& cinfo, const unsigned char* data, std::size_t size) {
  JpegWork work;
  std::size_t at = 2;  // past SOI
  while (at < size) {
    // The next marker: an 0xFF, any fill bytes, then a code that is neither a stuffed zero
    // nor a restart, which both belong to entropy-coded data.
    const void* ff = std::memchr(data + at, 0xFF, size - at);
    if (!ff) break;
    at = std::size_t(static_cast<const unsigned char*>(ff) - data) + 1;
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) break;
    const unsigned char code = data[at++];
    if (code == 0x00 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) continue;
    if (code == 0xD9 || at + 2 > size) break;
    const std::size_t length = (std::size_t(data[at]) << 8) | data[at + 1];
    if (code == 0xDA && at + 3 <= size) {
      ++work.scans;
      const int count = data[at + 2];
      for (int i = 0; i < count && at + 3 + 2 * std::size_t(i) < size; ++i) {
        const int id = data[at + 3 + 2 * std::size_t(i)];
        for (int c = 0; c < cinfo.num_components; ++c)
          if (cinfo.comp_info[c].component_id == id) {
            work.blocks += ComponentBlocks(cinfo.comp_info[c]);
            break;
          }
      }
      if (OverWork(work)) break;
    }
    at += length;
  }
  return work;
}

// Returns false after a libjpeg error; the code is in err.pub.msg_code.
bool ReadJpegHeader(JpegDecoder& d, const unsigned char* data, unsigned long size) {
  d.cinfo.err = jpeg_std_error(&d.err.pub);
  d.err.pub.error_exit = JpegErrorExit;
  d.err.pub.output_message = JpegSilentMessage;
  if (setjmp(d.err.jump)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = kMaxJpegMemory;
  d.monitor.pub.progress_monitor = JpegProgress;
  d.cinfo.progress = &d.monitor.pub;
  jpeg_mem_src(&d.cinfo, data, size);
  jpeg_read_header(&d.cinfo, TRUE);
  switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE: d.cinfo.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: d.cinfo.out_color_space = JCS_CMYK; break;
    default: d.cinfo.out_color_space = JCS_RGB; break;
  }
  return true;
}

bool SetJpegScale(JpegDecoder& d, unsigned denom) {
  if (setjmp(d.err.jump)) return false;
  d.cinfo.scale_num = 1;
  d.cinfo.scale_denom = denom;
  jpeg_calc_output_dimensions(&d.cinfo);
  return true;
}

// Writes the scanlines into an RGB888 buffer of output_width x output_height.
bool ReadJpegPixels(JpegDecoder& d, unsigned char* bits, qsizetype bytesPerLine) {
  if (setjmp(d.err.jump)) return false;
  jpeg_start_decompress(&d.cinfo);
  const JDIMENSION width = d.cinfo.output_width;
  const int components = d.cinfo.output_components;
  if (components != 1 && components != 3 && components != 4) ERREXIT(&d.cinfo, JERR_BAD_J_COLORSPACE);
  // Pool memory: released by jpeg_destroy_decompress even after a jump.
  JSAMPARRAY row =
      (*d.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.cinfo), JPOOL_IMAGE, width * components, 1);
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    unsigned char* out = bits + bytesPerLine * d.cinfo.output_scanline;
    if (components == 3) {
      JSAMPROW direct = out;
      jpeg_read_scanlines(&d.cinfo, &direct, 1);
      continue;
    }
    jpeg_read_scanlines(&d.cinfo, row, 1);
    const unsigned char* in = row[0];
    if (components == 1) {
      for (JDIMENSION x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
    } else {
      // Adobe applications store CMYK inverted (255 = no ink), and
      // they wrote practically every CMYK JPEG in circulation.
      for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = in[3];
        out[0] = static_cast<unsigned char>(in[0] * k / 255);
        out[1] = static_cast<unsigned char>(in[1] * k / 255);
        out[2] = static_cast<unsigned char>(in[2] * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

QString JpegError(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

// libjpeg's side of a picture decoded at 1/denom: rounded up.
qint64 ScaledSide(JDIMENSION side, unsigned denom) { return (qint64(side) + denom - 1) / denom; }

// The decoders' common path; `denomFor` picks the scale from the picture's full size.
template <typename DenomFor>
std::expected<QImage, QString> Decode(const QByteArray& data, JpegWork* work, DenomFor denomFor) {
  // Zeroed so that jpeg_destroy_decompress is harmless even if
  // jpeg_create_decompress itself failed.
  JpegDecoder decoder{};
  struct Finish {
    JpegDecoder& d;
    JpegWork* work;
    ~Finish() {
      if (work) *work = d.monitor.work;
      jpeg_destroy_decompress(&d.cinfo);
    }
  } finish{decoder, work};

  const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  const auto size = static_cast<std::size_t>(data.size());
  if (!ReadJpegHeader(decoder, bytes, static_cast<unsigned long>(size)))
    return std::unexpected(JpegError(decoder.err.pub.msg_code));

  const JDIMENSION imageWidth = decoder.cinfo.image_width;
  const JDIMENSION imageHeight = decoder.cinfo.image_height;
  if (imageWidth > JDIMENSION(kMaxJpegSide) || imageHeight > JDIMENSION(kMaxJpegSide))
    return std::unexpected(JpegError(JERR_IMAGE_TOO_BIG));
  if (!SetJpegScale(decoder, denomFor(imageWidth, imageHeight)))
    return std::unexpected(JpegError(decoder.err.pub.msg_code));
  const qint64 width = decoder.cinfo.output_width;
  const qint64 height = decoder.cinfo.output_height;
  if (width * height > kMaxJpegPixels) return std::unexpected(JpegError(JERR_IMAGE_TOO_BIG));
  if (const int code = OverWork(PlannedWork(decoder.cinfo, bytes, size))) return std::unexpected(JpegError(code));

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
  if (image.isNull()) return std::unexpected(QStringLiteral("Out of memory"));

  if (!ReadJpegPixels(decoder, image.bits(), image.bytesPerLine()))
    return std::unexpected(JpegError(decoder.err.pub.msg_code));
  return image;
}

// Figures are drawn scaled down into their picture area, which never exceeds the screen;
// libjpeg decodes a half, a quarter or an eighth of the size directly, at a fraction of the
// cost, whenever that still covers the largest area.
unsigned FigureScaleDenom(JDIMENSION width, JDIMENSION height) {
  const JDIMENSION longSide = std::max(width, height);
  unsigned denom = 1;
  while (denom < 8 && longSide / (denom * 2) >= JDIMENSION(kJpegFigureSide)) denom *= 2;
  return denom;
}

}  // namespace

std::expected<QImage, QString> DecodeJpeg(const QByteArray& data, JpegWork* work) {
  return Decode(data, work, FigureScaleDenom);
}

QSize ScaledToFit(QSize picture, QSize area) {
  int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return picture;
  const int cw = area.width(), ch = area.height();
  const double aspect = double(w) / h;
  if (w > h) {
    w = cw;
    h = int(cw / aspect);
    if (h > ch) {
      h = ch;
      w = int(ch * aspect);
    }
  } else {
    h = ch;
    w = int(ch * aspect);
    if (w > cw) {
      w = cw;
      h = int(cw / aspect);
    }
  }
  return {w, h};
}

std::expected<QImage, QString> DecodeJpegToFit(const QByteArray& data, QSize bound, JpegWork* work) {
  QSize shown;
  auto image = Decode(data, work, [&](JDIMENSION width, JDIMENSION height) {
    const QSize picture{int(width), int(height)};
    shown = picture.width() <= bound.width() && picture.height() <= bound.height()
                ? picture
                : ScaledToFit(picture, bound).expandedTo(QSize(1, 1));
    unsigned denom = 1;
    while (denom < 8 && ScaledSide(width, denom * 2) >= shown.width() &&
           ScaledSide(height, denom * 2) >= shown.height())
      denom *= 2;
    return denom;
  });
  if (!image || image->size() == shown) return image;
  QImage scaled = image->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.convertTo(QImage::Format_RGB888);
  if (scaled.isNull()) return std::unexpected(QStringLiteral("Out of memory"));
  return scaled;
}

std::expected<GifInfo, QString> ProbeGif(const QByteArray& data) {
  const auto invalid = [] { return std::unexpected(QStringLiteral("GIF image is not valid")); };
  // The signature and the logical screen descriptor, or nothing the decoder would take.
  if (data.size() < 13 || !(data.startsWith("GIF87a") || data.startsWith("GIF89a"))) return invalid();
  QByteArray bytes = data;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return invalid();
  // The screen and the frames as the reader finds them by walking the file's blocks, without
  // decoding. Its first size is the header's screen or, where it disbelieves that, the first
  // frame's extent; the decoder chooses between the same two by a rule of its own, so the
  // larger of the header's screen and that size bounds what it draws on.
  QImageReader reader(&buffer, "gif");
  reader.setAutoDetectImageFormat(false);
  const QSize found = reader.size();
  const int frames = reader.imageCount();
  if (!found.isValid() || frames < 1) return invalid();
  const auto word = [&](int at) { return int(uchar(data[at])) | int(uchar(data[at + 1])) << 8; };
  GifInfo info{QSize(std::max(word(6), found.width()), std::max(word(8), found.height())), frames};
  const qint64 screen = qint64(info.size.width()) * info.size.height();
  if (screen > kMaxGifArea) return info;  // Nothing: too large to be decoded at all
  buffer.seek(0);
  // The same reader the caller's movie will use, so what passes here plays.
  QMovie movie(&buffer, "gif");
  if (!movie.isValid() || !movie.jumpToFrame(0)) return invalid();
  const QImage first = movie.currentImage();
  if (first.isNull()) return invalid();
  info.size = first.size();
  const qint64 drawn = qint64(first.width()) * first.height();
  const qint64 all = drawn * frames;
  info.playback = drawn > kMaxGifArea       ? GifPlayback::Nothing
                  : all > kMaxGifArea       ? GifPlayback::FirstFrame
                  : all > kMaxCachedGifArea ? GifPlayback::Uncached
                                            : GifPlayback::Cached;
  return info;
}

std::unique_ptr<QMovie> NewGifMovie(QIODevice* device, GifPlayback playback) {
  auto movie = std::make_unique<QMovie>(device, QByteArray("gif"));
  movie->setCacheMode(playback == GifPlayback::Cached ? QMovie::CacheAll : QMovie::CacheNone);
  return movie;
}

}  // namespace kp
