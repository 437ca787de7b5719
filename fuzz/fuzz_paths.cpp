// The content path resolver, on paths as content files name them, in a throwaway content folder.
#include "entries.h"
#include "paths.h"
#include "vcl_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kfuzz {

namespace {

// Names in the letter case their authors typed, some differing only in case, a Cyrillic pair.
constexpr const char* kTreeFiles[] = {
    "Content/Articles/Intro.RTF",       "Content/Articles/intro.rtf", "Content/PICS/Fig1.BMP", "content/readme.txt",
    "Programs/Prog1/Upr1/Project1.DPR", "Sounds/Click.WAV",           "Ёлка/Файл.TXT",
};

// The folder, made on first use and removed when the process ends.
const QString& Root() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelmora-fuzz-paths-XXXXXX"));
  static const QString root = [] {
    Require(dir.isValid(), "cannot create the throwaway content folder");
    for (const char* name : kTreeFiles) {
      const QString path = dir.filePath(QString::fromUtf8(name));
      QDir().mkpath(QFileInfo(path).path());
      QFile file(path);
      Require(file.open(QIODevice::WriteOnly) && file.write(name) > 0, "cannot write the content folder");
    }
    return QDir(dir.path()).canonicalPath();
  }();
  return root;
}

bool IsHomeDrive(const QString& path) {
  return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].toUpper() == QLatin1Char('C');
}

struct Cwd {
  QString saved = QDir::currentPath();
  explicit Cwd(const QString& to) { Require(QDir::setCurrent(to), "cannot enter the content folder"); }
  ~Cwd() { QDir::setCurrent(saved); }
};

}  // namespace

int FuzzPaths(const std::uint8_t* data, std::size_t size) {
  const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString& root = Root();
  const Cwd cwd(root);
  const QString resolved = kp::ResolveContentPath(input);
  const QString full = kp::FullPath(resolved);

  // Only letter case and separators change: the same components, in the same order.
  QString windows = input;
  windows.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const bool home = IsHomeDrive(windows);
  const bool absolute = !home && windows.startsWith(QLatin1Char('/'));
  QString local = resolved;
  if (home) {
    windows = windows.mid(2);
    Require(local.startsWith(QDir::homePath()), "a C: path does not resolve into the home folder");
    local = local.mid(QDir::homePath().size());
  }
  // "." names the folder it is in, so the resolver may add or keep one.
  QStringList asked = windows.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QStringList got = local.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const bool hasDotDot = asked.contains(QStringLiteral(".."));
  asked.removeAll(QStringLiteral("."));
  got.removeAll(QStringLiteral("."));
  Require(asked.size() == got.size(), "the resolved path has other components than the one asked for");
  for (qsizetype i = 0; i < asked.size(); ++i)
    Require(asked[i].compare(got[i], Qt::CaseInsensitive) == 0, "a component resolved to another name");

  // A relative path without ".." stays in the content folder, and reading it raises only EFOpenError.
  if (home || absolute || hasDotDot) return 0;
  Require(full == root || full.startsWith(root + QLatin1Char('/')), "a relative path left the content folder");
  try {
    (void)kp::ReadContentFile(input, kp::ContentKind::Text);
  } catch (const EFOpenError& error) {
    Require(error.Message.contains(full), "the open error does not name the file's full path");
  }
  return 0;
}

}  // namespace kfuzz
