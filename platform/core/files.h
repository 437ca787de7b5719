#pragma once
// The run-time's file services, on Windows-style paths ("C:\" is the user's home folder).
// None of them raises: each tells success or failure as its result.
#include <QString>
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
// error; a full disk), the target is left as it was and no temporary file stays behind.
bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget);

// The system calls a copy moves its bytes with, each as its POSIX namesake (copyRange as
// copy_file_range on the two files' own offsets). A test puts in calls that fail where it
// wants (a bad sector, a full disk); pass empty functions to restore the real ones.
struct CopyCalls {
  std::function<ssize_t(int from, int to, size_t length)> copyRange;
  std::function<ssize_t(int fd, void* buffer, size_t length)> read;
  std::function<ssize_t(int fd, const void* buffer, size_t length)> write;
  std::function<int(int fd)> sync;
};
// The real calls, for a test that wraps them.
CopyCalls RealCopyCalls();
void SetCopyCalls(CopyCalls calls);
}  // namespace kp
