#include "paths.h"
#include "files.h"
#include "vcl_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace kp {

QString ResolveContentPath(const QString& windowsPath) {
  QString path = windowsPath;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  QString base;
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].toUpper() == QLatin1Char('C')) {
    base = QDir::homePath();
    path = path.mid(2);
  } else if (path.startsWith(QLatin1Char('/'))) {
    base = QStringLiteral("/");
  } else if (path.startsWith(QLatin1Char(':'))) {
    // Qt takes a path that starts with ':' for one of its embedded resources, never a file.
    base = QStringLiteral(".");
  }
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = base;
  bool matching = true;  // once a component is missing, nothing below it can exist
  for (const QString& part : parts) {
    QString chosen = part;
    if (matching && part != QLatin1String(".") && part != QLatin1String("..")) {
      const QString dir = current.isEmpty() ? QStringLiteral(".") : current;
      if (!QFileInfo::exists(dir + QLatin1Char('/') + part)) {
        const QStringList entries =
            QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
        if (it != entries.end())
          chosen = *it;
        else
          matching = false;
      }
    }
    if (current.isEmpty())
      current = chosen;
    else if (current.endsWith(QLatin1Char('/')))
      current += chosen;
    else
      current += QLatin1Char('/') + chosen;
  }
  return current.isEmpty() ? (base.isEmpty() ? QStringLiteral(".") : base) : current;
}

QString FullPath(const QString& resolvedPath) {
  return QDir::cleanPath(QDir::current().absoluteFilePath(resolvedPath));
}

namespace {
qint64 MaxContentBytes(ContentKind kind) {
  constexpr qint64 kMiB = 1024 * 1024;
  switch (kind) {
    case ContentKind::Text: return 32 * kMiB;
    case ContentKind::Picture: return 128 * kMiB;
    case ContentKind::Animation: return 16 * kMiB;
  }
  return 0;
}
}  // namespace

QByteArray ReadContentFile(const QString& windowsPath, ContentKind kind) {
  const QString local = ResolveContentPath(windowsPath);
  const auto refuse = [&](const QString& reason) { RaiseFileOpenError(FullPath(local), reason); };
  const auto file = OpenRegularFile(local);
  if (!file) refuse(file.error());
  const qint64 limit = MaxContentBytes(kind);
  const QString tooLarge = QString::fromLocal8Bit(std::strerror(EFBIG));
  if (file->size > limit) refuse(tooLarge);
  // The size the file had when opened, and then whatever it has grown by, up to the bound.
  constexpr qint64 kChunk = 256 * 1024;
  const CopyCalls calls = CurrentCopyCalls();
  QByteArray data(file->size + 1, Qt::Uninitialized);
  qint64 filled = 0;
  for (;;) {
    if (filled == data.size()) {
      if (filled > limit) refuse(tooLarge);
      data.resize(std::min(filled + kChunk, limit + 1));
    }
    ssize_t n;
    do n = calls.read(file->fd.get(), data.data() + filled, size_t(data.size() - filled));
    while (n < 0 && errno == EINTR);
    if (n < 0) refuse(QString::fromLocal8Bit(std::strerror(errno)));
    if (n == 0) break;
    filled += n;
  }
  data.truncate(filled);
  return data;
}

}  // namespace kp

void RaiseFileOpenError(const QString& path, const QString& systemText) {
  throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemText));
}
