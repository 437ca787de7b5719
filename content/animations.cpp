#include "content_names.h"
#include "content_writers.h"

#include <array>
#include <cmath>
#include <functional>

#include <gif_lib.h>

namespace kc {
namespace {

constexpr GifPixelType kClear = 0;  // the transparent index in every palette

struct Frame {
  std::vector<GifPixelType> pixels;
  int delayCs;  // hundredths of a second
};

struct Animation {
  int width = 33;
  int height = 33;
  std::array<GifColorType, 16> palette{};
  std::vector<Frame> frames;
};

using Painter = std::function<GifPixelType(double x, double y)>;  // pixel centres

Frame Paint(int width, int height, int delayCs, const Painter& colourAt) {
  Frame frame{std::vector<GifPixelType>(std::size_t(width) * height), delayCs};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) frame.pixels[std::size_t(y) * width + x] = colourAt(x + 0.5, y + 0.5);
  return frame;
}

void SetPalette(Animation& a, std::initializer_list<GifColorType> colours) {
  std::size_t i = 0;
  for (const GifColorType& c : colours) a.palette[i++] = c;
}

// A Russian tricolour on a pole; the wave runs from the pole to the free edge.
Animation Flag() {
  enum : GifPixelType { Pole = 1, PoleLight, Gold, White, WhiteShade, Blue, BlueShade, Red, RedShade };
  Animation a;
  SetPalette(a, {{192, 192, 192},
                 {110, 70, 30},
                 {190, 140, 80},
                 {255, 204, 0},
                 {255, 255, 255},
                 {195, 195, 210},
                 {0, 57, 166},
                 {0, 34, 105},
                 {213, 43, 30},
                 {140, 22, 16}});
  constexpr int kFrames = 8;
  for (int f = 0; f < kFrames; ++f) {
    const double phase = 2 * M_PI * f / kFrames;
    a.frames.push_back(Paint(a.width, a.height, 10, [&](double x, double y) -> GifPixelType {
      if (std::hypot(x - 4.0, y - 2.5) < 1.8) return Gold;
      if (x >= 3 && x < 5 && y >= 3 && y < 32) return x < 4 ? PoleLight : Pole;
      if (x < 5 || x >= 31) return kClear;
      const double along = x - 5;
      const double angle = 2 * M_PI * along / 16 - phase;
      const double top = 5 + 2.4 * (along / 26) * std::sin(angle);
      const double row = y - top;
      if (row < 0 || row >= 15) return kClear;
      const bool shade = std::cos(angle) < -0.35;
      switch (int(row / 5)) {
        case 0: return shade ? WhiteShade : White;
        case 1: return shade ? BlueShade : Blue;
        default: return shade ? RedShade : Red;
      }
    }));
  }
  return a;
}

// A yellow face drawn on a 33-pixel design and scaled to side; eyeLeft/eyeRight give how open
// each eye is per frame (1 open, 0 shut).
Animation Face(int side, const std::vector<double>& eyeLeft, const std::vector<double>& eyeRight,
               const std::vector<int>& delays, bool smirk) {
  enum : GifPixelType { Outline = 1, Yellow, Shade, Shine, Eye, Mouth };
  Animation a;
  a.width = a.height = side;
  SetPalette(a,
             {{192, 192, 192}, {90, 55, 0}, {255, 220, 0}, {232, 168, 0}, {255, 250, 200}, {0, 0, 0}, {150, 30, 20}});
  const double c = 16.5, scale = 33.0 / side;
  for (std::size_t f = 0; f < delays.size(); ++f) {
    a.frames.push_back(Paint(a.width, a.height, delays[f], [&](double px, double py) -> GifPixelType {
      const double x = px * scale, y = py * scale;
      const double d = std::hypot(x - c, y - c);
      if (d > 15.6) return kClear;
      if (d > 14.4) return Outline;
      const auto eye = [&](double ex, double open) {
        const double dx = (x - ex) / 2.1, dy = y - 13;
        if (open < 0.2) return std::abs(dy) < 0.6 && std::abs(dx) < 1.1;
        const double ry = 3.2 * open;
        return dx * dx + (dy / ry) * (dy / ry) <= 1.0;
      };
      if (eye(12, eyeLeft[f]) || eye(21, eyeRight[f])) return Eye;
      const double mx = smirk ? c + 1.5 : c;
      const double md = std::hypot(x - mx, y - 14.5);
      if (md >= 8.0 && md < 9.6 && y > 19.5 && (!smirk || x > mx - 6.5)) return Mouth;
      if (std::hypot(x - 9.5, y - 8.5) < 2.2) return Shine;
      return (x - c) + (y - c) > 12 ? Shade : Yellow;
    }));
  }
  return a;
}

// A compact disc with a highlight sector going round.
Animation Disc(int side) {
  enum : GifPixelType { Rim = 1, Silver, Light, Sector, SectorLight, Hub };
  Animation a;
  a.width = a.height = side;
  SetPalette(a, {{255, 255, 255},
                 {64, 64, 72},
                 {196, 196, 204},
                 {236, 236, 244},
                 {40, 110, 230},
                 {140, 195, 255},
                 {128, 128, 136}});
  const double c = side / 2.0, outer = side / 2.0 - 0.3;
  constexpr int kFrames = 8;
  for (int f = 0; f < kFrames; ++f) {
    a.frames.push_back(Paint(side, side, 8, [&](double x, double y) -> GifPixelType {
      const double d = std::hypot(x - c, y - c);
      if (d > outer) return kClear;
      if (d > outer - 1.2) return Rim;
      if (d < side * 0.1) return kClear;
      if (d < side * 0.22) return Hub;
      double angle = std::atan2(y - c, x - c) * 180 / M_PI - 45.0 * f;
      angle = std::fmod(angle + 720.0, 360.0);
      if (angle < 45) return d > outer * 0.62 ? SectorLight : Sector;
      return angle > 180 && angle < 225 ? Light : Silver;
    }));
  }
  return a;
}

Animation AnimationFor(QStringView path) {
  const QString stem = detail::StemOf(path).toLower();
  if (stem.contains(u"flag")) return Flag();
  // The wink is the marker beside the article lists and a corner of the exercise screen's
  // figure box, 25 x 25 everywhere. The smile takes over the flag's 33 x 33 spot on five
  // screens but has the other 25 x 25 corner of that figure box, which centres and would cut a
  // larger face: drawn at 25 it is whole in every spot.
  if (stem.contains(u"wink"))
    return Face(25, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 0.6, 0.25, 0, 0, 0.5, 1}, {60, 20, 5, 5, 5, 40, 5, 20}, true);
  if (stem.contains(u"smil"))
    return Face(25, {1, 1, 1, 1, 0.5, 0, 0.5, 1}, {1, 1, 1, 1, 0.5, 0, 0.5, 1}, {50, 50, 50, 50, 5, 8, 5, 50}, false);
  if (stem.contains(u"disc") || stem.contains(u"disk")) return Disc(21);
  return Disc(33);
}

int AppendToArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

std::expected<QByteArray, QString> EncodeGif(const Animation& a) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, AppendToArray, &error);
  if (!gif) return std::unexpected(QStringLiteral("GIF: %1").arg(QString::fromLatin1(GifErrorString(error))));
  const auto fail = [gif]() -> std::unexpected<QString> {
    const int code = gif->Error;
    int ignored = 0;
    EGifCloseFile(gif, &ignored);
    return std::unexpected(QStringLiteral("GIF: %1").arg(QString::fromLatin1(GifErrorString(code))));
  };

  EGifSetGifVersion(gif, true);
  ColorMapObject* map = GifMakeMapObject(int(a.palette.size()), a.palette.data());
  if (!map) return fail();
  const int screen = EGifPutScreenDesc(gif, a.width, a.height, 8, kClear, map);  // copies the map
  GifFreeMapObject(map);
  if (screen == GIF_ERROR) return fail();

  // NETSCAPE2.0 with a loop count of 0: play forever.
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif) == GIF_ERROR)
    return fail();

  std::vector<GifPixelType> row(std::size_t(a.width));
  for (const Frame& frame : a.frames) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_BACKGROUND;  // frames are whole; clear before the next
    control.UserInputFlag = false;
    control.DelayTime = frame.delayCs;
    control.TransparentColor = kClear;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, a.width, a.height, false, nullptr) == GIF_ERROR)
      return fail();
    for (int y = 0; y < a.height; ++y) {
      // EGifPutLine masks the line in place, so it gets a copy.
      std::copy_n(frame.pixels.begin() + std::ptrdiff_t(y) * a.width, a.width, row.begin());
      if (EGifPutLine(gif, row.data(), a.width) == GIF_ERROR) return fail();
    }
  }
  int closeError = 0;
  if (EGifCloseFile(gif, &closeError) == GIF_ERROR)
    return std::unexpected(QStringLiteral("GIF: %1").arg(QString::fromLatin1(GifErrorString(closeError))));
  return out;
}

}  // namespace

std::expected<QByteArray, QString> MakeAnimatedGif(QStringView path) { return EncodeGif(AnimationFor(path)); }

}  // namespace kc
