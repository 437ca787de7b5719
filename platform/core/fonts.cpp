#include "fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

#include <array>
#include <mutex>
#include <optional>
#include <string_view>

namespace {
// The Windows faces of the screens and of articles written on Windows, each drawn by a family
// that fonts-liberation2 installs: the metric twins where there are such, else the one of the
// same kind. MS Sans Serif (and its TrueType version) has no metric twin; Liberation Sans drawn
// 8 % narrower takes the same room, so captions fit the controls that were sized for it.
struct FaceMap {
  std::string_view windows;
  const char* local;
  int stretch;
};
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
// clang-format off
constexpr std::array<FaceMap, 24> kFaces{{
    {"MS Sans Serif", kSans, 92},
    {"Microsoft Sans Serif", kSans, 92},
    {"Arial", kSans, 100},
    {"Arial CYR", kSans, 100},
    {"Helvetica", kSans, 100},
    {"Tahoma", kSans, 100},
    {"Verdana", kSans, 100},
    {"Trebuchet MS", kSans, 100},
    {"Century Gothic", kSans, 100},
    {"Lucida Sans Unicode", kSans, 100},
    {"Segoe UI", kSans, 100},
    {"MS Serif", kSerif, 100},
    {"Times New Roman", kSerif, 100},
    {"Times New Roman CYR", kSerif, 100},
    {"Times", kSerif, 100},
    {"Georgia", kSerif, 100},
    {"Book Antiqua", kSerif, 100},
    {"Palatino Linotype", kSerif, 100},
    {"Garamond", kSerif, 100},
    {"Courier New", kMono, 100},
    {"Courier New CYR", kMono, 100},
    {"Courier", kMono, 100},
    {"Lucida Console", kMono, 100},
    {"Consolas", kMono, 100},
}};
// clang-format on

const FaceMap* TableFace(const QString& name) {
  for (const FaceMap& f : kFaces)
    if (name.compare(QLatin1String(f.windows.data(), qsizetype(f.windows.size())), Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

LocalFace TwinOfKind(FaceKind kind) {
  switch (kind) {
    case FaceKind::Serif: return {QString::fromLatin1(kSerif)};
    case FaceKind::Mono: return {QString::fromLatin1(kMono)};
    default: return {QString::fromLatin1(kSans)};
  }
}

// What each name was found to be, kept for the run: the installed fonts are read once, when the
// first name outside the table comes, and a name that has no local face is kept as such too.
class Resolver {
 public:
  std::optional<LocalFace> Find(const QString& name) {
    std::lock_guard lock(mutex_);
    const QString key = name.toCaseFolded();
    if (const auto it = kept_.constFind(key); it != kept_.cend()) return *it;
    ++lookups_;
    std::optional<LocalFace> face;
    if (const FaceMap* f = TableFace(name))
      face = LocalFace{QString::fromLatin1(f->local), f->stretch};
    else if (const QString family = InstalledFamily(key); !family.isEmpty())
      face = LocalFace{family};
    if (installedRead_ || face) kept_.insert(key, face);  // without the fonts read, asked again later
    return face;
  }

  qint64 Lookups() {
    std::lock_guard lock(mutex_);
    return lookups_;
  }

 private:
  // Qt's own name of the installed family, empty for none. The font database needs the
  // application; before there is one, nothing is found installed.
  QString InstalledFamily(const QString& key) {
    if (!installedRead_) {
      if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
      for (const QString& family : QFontDatabase::families()) {
        // A family that more than one foundry makes is listed as "Family [Foundry]"; by its
        // plain name Qt takes the one it prefers.
        const qsizetype foundry = family.indexOf(QLatin1String(" ["));
        const QString plain = foundry > 0 ? family.left(foundry) : family;
        installed_.insert(plain.toCaseFolded(), plain);
      }
      installedRead_ = true;
    }
    return installed_.value(key);
  }

  std::mutex mutex_;
  QHash<QString, std::optional<LocalFace>> kept_;
  QHash<QString, QString> installed_;
  bool installedRead_ = false;
  qint64 lookups_ = 0;
};

Resolver& TheResolver() {
  static Resolver resolver;
  return resolver;
}
}  // namespace

LocalFace ResolveFace(const QString& windowsFace, FaceKind kind) {
  return TheResolver().Find(windowsFace).value_or(TwinOfKind(kind));
}

LocalFace ResolveFace(const QStringList& names, FaceKind kind) {
  for (const QString& name : names)
    if (const auto face = TheResolver().Find(name)) return *face;
  return TwinOfKind(kind);
}

qint64 FaceLookups() { return TheResolver().Lookups(); }

QFont MakeFont(const FontSpec& spec) {
  const LocalFace face = ResolveFace(QString::fromUtf8(spec.name));
  QFont font(face.family);
  // Set even at 100: an unset width is taken from the parent's font, and an Arial caption on a
  // panel in MS Sans Serif would be drawn narrowed with it.
  font.setStretch(face.stretch);
  font.setPixelSize(spec.height < 0 ? -spec.height : (spec.height > 0 ? spec.height : 11));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
