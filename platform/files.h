#pragma once
// The run-time's file services, on Windows-style paths ("C:\" is the user's home folder).
// None of them raises: each tells success or failure as its result.
#include <QString>

namespace kp {
bool DirectoryExists(const QString& windowsPath);
// Creates one folder level; false when it is not there afterwards.
bool CreateDir(const QString& windowsPath);
// True only for a file, not for a folder of that name.
bool FileExists(const QString& windowsPath);
// Copies byte for byte. A source that cannot be read leaves the target untouched.
bool CopyFileBytes(const QString& windowsSource, const QString& windowsTarget);
}  // namespace kp
