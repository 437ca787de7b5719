#include "paths.h"
#include "files.h"
#include "vcl_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace kp {
namespace {

// The names of a folder, by their case-folded form, read once while the folder stays as it was
// when read: same device and inode, same modification and change times. A folder changed in
// the moment it was read could change again unseen within the clock's step, so that a listing
// is trusted only when the folder was last modified a few seconds before it was read.
struct Listing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  bool settled = false;           // modified well before it was read
  QHash<QString, QString> names;  // folded -> the entry's own name; of several, the first in code order
};

constexpr qsizetype kCachedFolders = 256;  // far above the folders of a content tree
constexpr time_t kClockStepSeconds = 2;

bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

class Listings {
 public:
  // The name in `dir` that is `part` without regard to letter case, or empty.
  QString Find(const QString& dir, const QString& part) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::lock_guard lock(mutex_);
    auto it = cache_.find(dir);
    if (it == cache_.end() || !it->settled || it->device != st.st_dev || it->inode != st.st_ino ||
        !Same(it->modified, st.st_mtim) || !Same(it->changed, st.st_ctim)) {
      if (it == cache_.end() && cache_.size() >= kCachedFolders) cache_.clear();
      it = cache_.insert(dir, Read(dir, st));
    }
    return it->names.value(part.toCaseFolded());
  }

  FolderListingWork work() const {
    const std::lock_guard lock(mutex_);
    return work_;
  }

 private:
  Listing Read(const QString& dir, const struct stat& st) {
    ++work_.listings;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    Listing listing{.device = st.st_dev,
                    .inode = st.st_ino,
                    .modified = st.st_mtim,
                    .changed = st.st_ctim,
                    .settled = st.st_mtim.tv_sec + kClockStepSeconds < now.tv_sec};
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d) return listing;
    while (const dirent* e = ::readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      ++work_.entries;
      const QString name = QFile::decodeName(e->d_name);
      QString& kept = listing.names[name.toCaseFolded()];
      if (kept.isEmpty() || name < kept) kept = name;
    }
    ::closedir(d);
    return listing;
  }

  mutable std::mutex mutex_;
  QHash<QString, Listing> cache_;
  FolderListingWork work_;
};

Listings& FolderListings() {
  static Listings listings;
  return listings;
}

}  // namespace

FolderListingWork FolderListingsRead() { return FolderListings().work(); }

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
      // The name as written first: a tree of the right letter case is never listed.
      if (!QFileInfo::exists(dir + QLatin1Char('/') + part)) {
        if (const QString found = FolderListings().Find(dir, part); !found.isEmpty())
          chosen = found;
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
