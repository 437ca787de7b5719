#include "content_writers.h"
#include "codepages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace kc {

std::expected<QString, QString> LocalContentPath(QStringView windowsPath) {
  const QString shown = windowsPath.toString();
  if (windowsPath.startsWith(u'\\') || windowsPath.startsWith(u'/'))
    return std::unexpected(QStringLiteral("absolute path not allowed: %1").arg(shown));
  if (windowsPath.size() >= 2 && windowsPath[1] == u':')
    return std::unexpected(QStringLiteral("drive letter not allowed: %1").arg(shown));
  QStringList parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= windowsPath.size(); ++i) {
    if (i < windowsPath.size() && windowsPath[i] != u'\\' && windowsPath[i] != u'/') continue;
    const QStringView part = windowsPath.mid(start, i - start);
    start = i + 1;
    if (part.isEmpty() || part == u".") continue;
    if (part == u"..") return std::unexpected(QStringLiteral("path leaves the content folder: %1").arg(shown));
    parts << part.toString();
  }
  if (parts.isEmpty()) return std::unexpected(QStringLiteral("empty path: \"%1\"").arg(shown));
  return parts.join(u'/');
}

std::expected<QByteArray, QString> MakeContent(const ContentFile& file) {
  const QString path = QString::fromUtf8(file.path ? file.path : "");
  const QString title = QString::fromUtf8(file.title ? file.title : "");
  switch (file.kind) {
    case ContentKind::Bitmap: return MakeBitmap(path, title, QSize(file.width, file.height));
    case ContentKind::AnimatedGif: return MakeAnimatedGif(path);
    case ContentKind::Wave: return MakeWave(path);
    case ContentKind::Rtf: return MakeRtf(title);
    case ContentKind::Jpeg: return MakeJpeg(path, title, QSize(file.width, file.height));
    case ContentKind::Sample:
      return kp::EncodeCodePage(1251,
                                QStringLiteral("Образец файла упражнения учебника «Келмора DELPHI»: %1\r\n").arg(path));
    case ContentKind::Listing:
      return file.body ? ListingFromText(QString::fromUtf8(file.body)) : MakeListing(path, title);
  }
  return std::unexpected(QStringLiteral("unknown content kind %1").arg(int(file.kind)));
}

namespace {

bool KnownKind(ContentKind kind) {
  switch (kind) {
    case ContentKind::Bitmap:
    case ContentKind::AnimatedGif:
    case ContentKind::Wave:
    case ContentKind::Rtf:
    case ContentKind::Jpeg:
    case ContentKind::Listing:
    case ContentKind::Sample: return true;
  }
  return false;
}

bool HoldsBytes(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  if (file.size() != bytes.size() || !file.open(QIODevice::ReadOnly)) return false;
  return file.readAll() == bytes;
}

std::expected<void, QString> WriteFile(const QString& fileName, const QByteArray& bytes) {
  const QString folder = QFileInfo(fileName).absolutePath();
  if (!QDir().mkpath(folder))
    return std::unexpected(QStringLiteral("cannot write %1: cannot create folder %2").arg(fileName, folder));
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return std::unexpected(QStringLiteral("cannot write %1: %2").arg(fileName, file.errorString()));
  return {};
}

}  // namespace

TreeReport WriteContentTree(const std::vector<ContentFile>& files, const QString& outDir) {
  TreeReport report;
  const QDir root(outDir);
  QHash<QString, ContentKind> seen;
  for (const ContentFile& entry : files) {
    const QString windowsPath = QString::fromUtf8(entry.path ? entry.path : "");
    if (!KnownKind(entry.kind)) {
      report.warnings << QStringLiteral("%1: unknown content kind %2, skipped").arg(windowsPath).arg(int(entry.kind));
      continue;
    }
    const auto local = LocalContentPath(windowsPath);
    if (!local) {
      report.errors << local.error();
      continue;
    }
    if (const auto it = seen.constFind(*local); it != seen.cend()) {
      if (*it != entry.kind)
        report.warnings << QStringLiteral("%1: listed again as another kind, first kept").arg(windowsPath);
      continue;
    }
    seen.insert(*local, entry.kind);

    const QString fileName = root.filePath(*local);
    const auto bytes = MakeContent(entry);
    if (!bytes) {
      report.errors << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), bytes.error());
      continue;
    }
    if (HoldsBytes(fileName, *bytes)) {
      ++report.unchanged;
      continue;
    }
    if (const auto written = WriteFile(fileName, *bytes); !written) {
      report.errors << written.error();
      continue;
    }
    ++report.written;
  }
  return report;
}

}  // namespace kc
