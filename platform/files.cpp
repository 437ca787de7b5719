#include "files.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kp {

bool DirectoryExists(const QString& windowsPath) { return QFileInfo(ResolveContentPath(windowsPath)).isDir(); }

bool CreateDir(const QString& windowsPath) {
  const QString path = ResolveContentPath(windowsPath);
  const QFileInfo info(path);
  // One level only, as the run-time's MkDir: a missing parent is a failure.
  return QDir(info.path()).mkdir(info.fileName()) || QFileInfo(path).isDir();
}

bool FileExists(const QString& windowsPath) { return QFileInfo(ResolveContentPath(windowsPath)).isFile(); }

bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget) {
  QFile source(ResolveContentPath(windowsSource));
  if (QFileInfo(source.fileName()).isDir() || !source.open(QIODevice::ReadOnly)) return false;
  QFile target(ResolveContentPath(windowsTarget));
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool ok = true;
  char buffer[64 * 1024];
  while (ok && !source.atEnd()) {
    const qint64 n = source.read(buffer, sizeof buffer);
    ok = n >= 0 && target.write(buffer, n) == n;
  }
  ok = ok && target.flush() && source.error() == QFileDevice::NoError;
  target.close();
  return ok && target.error() == QFileDevice::NoError;
}

}  // namespace kp
