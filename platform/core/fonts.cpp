#include "fonts.h"
#include <array>
#include <string_view>

namespace {
// MS Sans Serif has no metric twin; Liberation Sans drawn 8 % narrower takes the same room, so
// captions fit the controls that were sized for it.
struct FaceMap {
  std::string_view windows;
  const char* local;
  int stretch;
};
// clang-format off
constexpr std::array<FaceMap, 6> kFaces{{
    {"MS Sans Serif", "Liberation Sans", 92},
    {"Arial", "Liberation Sans", 100},
    {"Arial CYR", "Liberation Sans", 100},
    {"Times New Roman", "Liberation Serif", 100},
    {"Courier New", "Liberation Mono", 100},
    {"Courier", "Liberation Mono", 100},
}};
// clang-format on

const FaceMap* FaceFor(const QString& windowsFace) {
  for (const FaceMap& f : kFaces)
    if (windowsFace.compare(QLatin1String(f.windows.data(), qsizetype(f.windows.size())), Qt::CaseInsensitive) == 0)
      return &f;
  return nullptr;
}
}  // namespace

QString FamilyFor(const QString& windowsFace) {
  const FaceMap* face = FaceFor(windowsFace);
  return face ? QString::fromLatin1(face->local) : windowsFace;
}

int StretchFor(const QString& windowsFace) {
  const FaceMap* face = FaceFor(windowsFace);
  return face ? face->stretch : 100;
}

QFont MakeFont(const FontSpec& spec) {
  const QString name = QString::fromUtf8(spec.name);
  QFont font(FamilyFor(name));
  // Set even at 100: an unset width is taken from the parent's font, and an Arial caption on a
  // panel in MS Sans Serif would be drawn narrowed with it.
  font.setStretch(StretchFor(name));
  font.setPixelSize(spec.height < 0 ? -spec.height : (spec.height > 0 ? spec.height : 11));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
