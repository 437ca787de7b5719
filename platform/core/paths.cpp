#include "paths.h"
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
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) {
          return e.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it != entries.end()) chosen = *it;
        else matching = false;
      }
    }
    if (current.isEmpty()) current = chosen;
    else if (current.endsWith(QLatin1Char('/'))) current += chosen;
    else current += QLatin1Char('/') + chosen;
  }
  return current.isEmpty() ? (base.isEmpty() ? QStringLiteral(".") : base) : current;
}

QString FullPath(const QString& resolvedPath) {
  return QDir::cleanPath(QDir::current().absoluteFilePath(resolvedPath));
}

QByteArray ReadContentFile(const QString& windowsPath) {
  const QString local = ResolveContentPath(windowsPath);
  const QFileInfo info(local);
  if (info.isDir()) RaiseFileOpenError(FullPath(local), QString::fromLocal8Bit(std::strerror(EISDIR)));
  QFile file(local);
  if (!file.open(QIODevice::ReadOnly)) {
    const int err = info.exists() ? EACCES : ENOENT;
    RaiseFileOpenError(FullPath(local), QString::fromLocal8Bit(std::strerror(err)));
  }
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError)
    RaiseFileOpenError(FullPath(local), file.errorString());
  return data;
}

}  // namespace kp

void RaiseFileOpenError(const QString& path, const QString& systemText) {
  throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, systemText));
}
