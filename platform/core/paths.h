#pragma once
// Content trees come from Windows: paths with backslashes, names in whatever letter case the
// author typed. Every path the program opens goes through here.
#include <QString>

namespace kp {
// Maps a Windows-style path to a local one: "\" and "/" both separate, "C:\" is the user's home
// folder, a relative path stays relative to the working directory, and each component that does
// not exist as written is matched without regard to letter case. Components that match nothing
// are kept as written, so the result names the missing file.
QString ResolveContentPath(const QString& windowsPath);

// The absolute form of a resolved path, as error messages show it.
QString FullPath(const QString& resolvedPath);

// Reads a whole content file; on failure raises EFOpenError with the file's full path.
QByteArray ReadContentFile(const QString& windowsPath);
}  // namespace kp
