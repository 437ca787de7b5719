#pragma once
// The run-time's file services, on Windows-style paths ("C:\" is the user's home folder).
// None of them raises: each tells success or failure as its result.
#include <QString>
#include <expected>
#include <functional>
#include <sys/types.h>

namespace kp {
bool DirectoryExists(const QString& windowsPath);
// Creates one folder level; false when it is not there afterwards.
bool CreateDir(const QString& windowsPath);
// True only for a file, not for a folder of that name.
bool FileExists(const QString& windowsPath);
// Copies a regular file byte for byte, whole or not at all: the bytes go to a temporary file
// beside the target, which replaces the target only once it is complete and on disk. Whatever
// fails (a source that is missing, not a regular file or the target itself; a read or write
// error; a full disk), the target is left as it was and no temporary file stays behind. A
// target that is read-only (no write permission for its owner, as the pupil's read-only mark
// looks here) is kept, whoever runs the copy. Temporaries that an earlier copy into the same
// folder left behind when it was killed are removed first; those of a copy still running stay.
bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget);

// A descriptor that is closed when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now, so that a failing close counts: some file systems report a write error only there.
  bool Close();

 private:
  int fd_;
};

// A regular file open for reading, and its size when opened.
struct RegularFile {
  FileDescriptor fd;
  qint64 size = 0;
  dev_t device = 0;
  ino_t inode = 0;
};
// Opens a local path for reading if it names a regular file (through any links). Anything else
// is refused before it is opened: opening a named pipe waits for a writer, and opening a device
// may start it. On failure, the reason as the pupil reads it: the system's text, or what the
// path names instead of a file ("Is a named pipe", "Is a socket", "Is a device").
std::expected<RegularFile, QString> OpenRegularFile(const QString& localPath);

// The system calls a copy moves its bytes with, each as its POSIX namesake (copyRange as
// copy_file_range on the two files' own offsets); content files are read with the same read.
// A test puts in calls that fail where it wants (a bad sector, a full disk) or count; pass empty
// functions to restore the real ones.
struct CopyCalls {
  std::function<ssize_t(int from, int to, size_t length)> copyRange;
  std::function<ssize_t(int fd, void* buffer, size_t length)> read;
  std::function<ssize_t(int fd, const void* buffer, size_t length)> write;
  std::function<int(int fd)> sync;
};
// The real calls, for a test that wraps them.
CopyCalls RealCopyCalls();
void SetCopyCalls(CopyCalls calls);
// The calls in force: the test's where it put one in, the real ones elsewhere.
CopyCalls CurrentCopyCalls();
}  // namespace kp
