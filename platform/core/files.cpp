#include "files.h"
#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <memory>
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

namespace {
CopyCalls g_calls;

CopyCalls Current() {
  CopyCalls real = RealCopyCalls();
  return {.copyRange = g_calls.copyRange ? g_calls.copyRange : real.copyRange,
          .read = g_calls.read ? g_calls.read : real.read,
          .write = g_calls.write ? g_calls.write : real.write,
          .sync = g_calls.sync ? g_calls.sync : real.sync};
}

// A descriptor closed when it goes out of scope, for the failure paths.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now, so that a failing close counts: some file systems report a write error only there.
  bool Close() { const int fd = fd_; fd_ = -1; return ::close(fd) == 0; }
 private:
  int fd_;
};

template <typename Call>
auto Retrying(Call call) {
  decltype(call()) n;
  do n = call(); while (n < 0 && errno == EINTR);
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
}  // namespace

CopyCalls RealCopyCalls() {
  return {.copyRange = [](int from, int to, size_t length) {
            return ::copy_file_range(from, nullptr, to, nullptr, length, 0);
          },
          .read = [](int fd, void* buffer, size_t length) { return ::read(fd, buffer, length); },
          .write = [](int fd, const void* buffer, size_t length) { return ::write(fd, buffer, length); },
          .sync = [](int fd) { return ::fsync(fd); }};
}

void SetCopyCalls(CopyCalls calls) { g_calls = std::move(calls); }

bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget) {
  // Non-blocking, so that a named pipe in the source's place cannot hold the program in open().
  Fd source(::open(QFile::encodeName(ResolveContentPath(windowsSource)).constData(),
                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat from {};
  if (!source.ok() || ::fstat(source.get(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
  ::fcntl(source.get(), F_SETFL, ::fcntl(source.get(), F_GETFL) & ~O_NONBLOCK);  // a file: plain reads again

  // The target's folder may be the source's under another name (a link, another letter case).
  const QString target = ResolveContentPath(windowsTarget);
  const QByteArray targetPath = QFile::encodeName(target);
  struct stat to {};
  // A target the pupil has made read-only stays as it is, as it did when copies wrote into it.
  if (::stat(targetPath.constData(), &to) == 0 &&
      (IsSameFile(from, to) || S_ISDIR(to.st_mode) || ::access(targetPath.constData(), W_OK) != 0))
    return false;

  int fd = -1;
  const QByteArray temporary = CreateTemporary(target, fd);
  Fd copy(fd);
  if (!copy.ok()) return false;
  const CopyCalls calls = Current();
  const bool whole =
      CopyContents(calls, source.get(), copy.get()) && Retrying([&] { return calls.sync(copy.get()); }) == 0;
  if (copy.Close() && whole && ::rename(temporary.constData(), targetPath.constData()) == 0) return true;
  ::unlink(temporary.constData());
  return false;
}

}  // namespace kp
