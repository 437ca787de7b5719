#include "files.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kp {

bool DirectoryExists(const QString& windowsPath) { return QFileInfo(ResolveContentPath(windowsPath)).isDir(); }

bool CreateDir(const QString& windowsPath) {
  const QString path = ResolveContentPath(windowsPath);
  const QFileInfo info(path);
  // One level only, as the run-time's MkDir: a missing parent is a failure.
  return QDir(info.path()).mkdir(info.fileName()) || QFileInfo(path).isDir();
}

bool FileExists(const QString& windowsPath) { return QFileInfo(ResolveContentPath(windowsPath)).isFile(); }

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool FileDescriptor::Close() {
  const int fd = fd_;
  fd_ = -1;
  return ::close(fd) == 0;
}

namespace {
CopyCalls g_calls;

template <typename Call>
auto Retrying(Call call) {
  decltype(call()) n;
  do n = call();
  while (n < 0 && errno == EINTR);
  return n;
}

bool WriteAll(const CopyCalls& calls, int to, const char* bytes, ssize_t n) {
  while (n > 0) {
    const ssize_t written = Retrying([&] { return calls.write(to, bytes, size_t(n)); });
    if (written <= 0) return false;
    bytes += written;
    n -= written;
  }
  return true;
}

bool ReadWriteRest(const CopyCalls& calls, int from, int to) {
  constexpr size_t kBuffer = 256 * 1024;
  const auto buffer = std::make_unique<char[]>(kBuffer);
  for (;;) {
    const ssize_t n = Retrying([&] { return calls.read(from, buffer.get(), kBuffer); });
    if (n == 0) return true;
    if (n < 0 || !WriteAll(calls, to, buffer.get(), n)) return false;
  }
}

// The kernel copies without the bytes passing through here; where it cannot for this pair of
// files (another file system, an old kernel, a file system without the call), plain reads and
// writes take over from where it stopped.
bool CopyContents(const CopyCalls& calls, int from, int to) {
  constexpr size_t kChunk = size_t(1) << 30;
  bool copiedAny = false;
  ssize_t n;
  while ((n = Retrying([&] { return calls.copyRange(from, to, kChunk); })) > 0) copiedAny = true;
  // Some pseudo files report no bytes to the kernel's copy: reading is the final word.
  if (n == 0 && copiedAny) return true;
  if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EPERM)
    return false;
  return ReadWriteRest(calls, from, to);
}

// A new file beside the target, hidden, named so as not to meet the pupil's own files.
QByteArray CreateTemporary(const QString& target, int& fd) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray path = QFile::encodeName(
        info.path() + QStringLiteral("/.") + info.fileName() +
        QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return path;
  }
  return {};
}

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What a path names in place of a regular file, as the reason it cannot be read.
QString NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return SystemText(EISDIR);
  if (S_ISFIFO(mode)) return QStringLiteral("Is a named pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("Is a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("Is a device");
  return QStringLiteral("Not a regular file");
}

// A temporary of ours, as CreateTemporary names them: "." + the target's name + "." + eight
// lower-case hex digits + ".tmp". The pupil's own hidden files do not look like that.
bool IsTemporaryName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.tmp$"));
  return pattern.match(name).hasMatch();
}

// A copy holds a lock on its temporary until the temporary has become the target; the kernel
// lets go of it when the copy's process ends in any way. So an unlocked temporary is one that a
// copy killed half-way (a power cut, a kill) left behind, and it goes; a locked one is a copy
// of another instance of the program at work, and stays.
void RemoveStaleTemporaries(const QString& folder) {
  const QStringList names =
      QDir(folder).entryList(QStringList{QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    if (!IsTemporaryName(name)) continue;
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
    // Never through a link: only a file of this name in this folder is ours.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat held {
    }, named{};
    if (!fd.ok() || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::lstat(path.constData(), &named) == 0 && IsSameFile(held, named)) ::unlink(path.constData());
  }
}

// A new temporary beside the target, locked for as long as `lock` stays open.
QByteArray CreateLockedTemporary(const QString& target, FileDescriptor& file, FileDescriptor& lock) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = -1;
    const QByteArray path = CreateTemporary(target, fd);
    file = FileDescriptor(fd);
    if (!file.ok()) return {};
    // The lock belongs to a descriptor of its own, so that the file's own can be closed (and
    // its close checked) before the rename while the lock still holds.
    lock = FileDescriptor(::dup(file.get()));
    if (!lock.ok()) return path;
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return path;  // a file system without locks: nothing to tell apart
      continue;                               // another copy's sweep took the new file for a stale one and removes it
    }
    struct stat held {
    }, named{};
    if (::fstat(file.get(), &held) == 0 && ::lstat(path.constData(), &named) == 0 && IsSameFile(held, named))
      return path;
    // Removed by such a sweep just before the lock was taken: try another name.
  }
  file = FileDescriptor();
  return {};
}

// Read-only as the pupil marks a file here: no write permission for its owner. The mode bits,
// not access(), which lets root write whatever the bits say; where access() refuses, the file is
// kept as well.
bool IsReadOnly(const QByteArray& path, const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0 || ::access(path.constData(), W_OK) != 0;
}
}  // namespace

std::expected<RegularFile, QString> OpenRegularFile(const QString& localPath) {
  const QByteArray path = QFile::encodeName(localPath);
  struct stat named {};
  if (::stat(path.constData(), &named) != 0) return std::unexpected(SystemText(errno));
  if (!S_ISREG(named.st_mode)) return std::unexpected(NotAFile(named.st_mode));
  // Non-blocking all the same, should a pipe have taken the file's place since.
  FileDescriptor fd(Retrying([&] { return ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
  if (!fd.ok()) return std::unexpected(SystemText(errno));
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return std::unexpected(SystemText(errno));
  if (!S_ISREG(opened.st_mode)) return std::unexpected(NotAFile(opened.st_mode));
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);  // a file: plain reads again
  return RegularFile{
      .fd = std::move(fd), .size = qint64(opened.st_size), .device = opened.st_dev, .inode = opened.st_ino};
}

CopyCalls CurrentCopyCalls() {
  CopyCalls real = RealCopyCalls();
  return {.copyRange = g_calls.copyRange ? g_calls.copyRange : real.copyRange,
          .read = g_calls.read ? g_calls.read : real.read,
          .write = g_calls.write ? g_calls.write : real.write,
          .sync = g_calls.sync ? g_calls.sync : real.sync};
}

CopyCalls RealCopyCalls() {
  return {.copyRange = [](int from, int to,
                          size_t length) { return ::copy_file_range(from, nullptr, to, nullptr, length, 0); },
          .read = [](int fd, void* buffer, size_t length) { return ::read(fd, buffer, length); },
          .write = [](int fd, const void* buffer, size_t length) { return ::write(fd, buffer, length); },
          .sync = [](int fd) { return ::fsync(fd); }};
}

void SetCopyCalls(CopyCalls calls) { g_calls = std::move(calls); }

bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget) {
  const auto source = OpenRegularFile(ResolveContentPath(windowsSource));
  if (!source) return false;

  // The target's folder may be the source's under another name (a link, another letter case).
  const QString target = ResolveContentPath(windowsTarget);
  const QByteArray targetPath = QFile::encodeName(target);
  struct stat to {};
  // A target the pupil has made read-only stays as it is, as it did when copies wrote into it.
  if (::stat(targetPath.constData(), &to) == 0 && ((to.st_dev == source->device && to.st_ino == source->inode) ||
                                                   S_ISDIR(to.st_mode) || IsReadOnly(targetPath, to)))
    return false;

  RemoveStaleTemporaries(QFileInfo(target).path());
  FileDescriptor copy, lock;
  const QByteArray temporary = CreateLockedTemporary(target, copy, lock);
  if (!copy.ok()) return false;
  const CopyCalls calls = CurrentCopyCalls();
  const bool whole =
      CopyContents(calls, source->fd.get(), copy.get()) && Retrying([&] { return calls.sync(copy.get()); }) == 0;
  if (copy.Close() && whole && ::rename(temporary.constData(), targetPath.constData()) == 0) return true;
  ::unlink(temporary.constData());
  return false;
}

}  // namespace kp
