#pragma once
// Content trees come from Windows: paths with backslashes, names in whatever letter case the
// author typed. Every path the program opens goes through here.
#include <QString>

namespace kp {
// Maps a Windows-style path to a local one: "\" and "/" both separate, "C:\" is the user's home
// folder, a relative path stays relative to the working directory, and each component that does
// not exist as written is matched without regard to letter case. Components that match nothing
// are kept as written, so the result names the missing file.
// The name as written is tried first; a folder is listed only when it is not there, and then
// once while the folder stays unchanged, so that a tree copied in other letter case costs a
// listing of each folder, however many entries it holds and files are opened in it.
QString ResolveContentPath(const QString& windowsPath);
// The folders listed so far and the entries read in them, for a test that holds lookups to them.
struct FolderListingWork {
  qint64 listings = 0;
  qint64 entries = 0;
};
FolderListingWork FolderListingsRead();

// The absolute form of a resolved path, as error messages show it.
QString FullPath(const QString& resolvedPath);

// What a content file is read as. Each kind has a size bound far above any real file of its
// kind, so that a damaged tree (an endless file, one that grows while it is read) can neither
// keep the program reading nor fill its memory.
enum class ContentKind {
  Text,       // articles, instructions, listings: 32 MB
  Picture,    // figures and logos: 128 MB, beyond what the picture decoders accept
  Animation,  // animated decorations: 16 MB
};

// Reads a whole content file; on failure raises EFOpenError with the file's full path and the
// reason: the system's text for a file that cannot be opened or read, what stands in its place
// when it is no regular file ("Is a directory", "Is a named pipe", "Is a socket", "Is a
// device"), "File too large" when it is larger than its kind allows. Nothing is read of a file
// that is refused, and of a file that grows while it is read, never more than one byte beyond
// the bound.
QByteArray ReadContentFile(const QString& windowsPath, ContentKind kind);
}  // namespace kp
