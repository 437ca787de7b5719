#include "fonts.h"
#include <array>
#include <string_view>

namespace {
struct FaceMap { std::string_view windows; const char* local; };
constexpr std::array<FaceMap, 6> kFaces{{
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Arial CYR", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};
}  // namespace

QString FamilyFor(const QString& windowsFace) {
  for (const FaceMap& f : kFaces)
    if (windowsFace.compare(QLatin1String(f.windows.data(), qsizetype(f.windows.size())), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(f.local);
  return windowsFace;
}

QFont MakeFont(const FontSpec& spec) {
  QFont font(FamilyFor(QString::fromUtf8(spec.name)));
  font.setPixelSize(spec.height < 0 ? -spec.height : (spec.height > 0 ? spec.height : 11));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
