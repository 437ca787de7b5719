#pragma once
// Where the save button copies the exercises' material from and to, and how it reports each
// folder: one row per folder of C:\DELPHIFILES, with the set of files that goes into it where the
// folder has one. The save button and the sample tree both read these rows.
#include <QString>

#include <array>
#include <cstddef>

// Files named by a number: before, the number in `digits` digits (leading zeros), after.
struct NumberedNames {
  const char* before = "";
  int digits = 1;
  const char* after = "";
  std::size_t count = 0;
};

struct MaterialFolder {
  const char* folder;   // made when missing, one level at a time: "C:\DELPHIFILES\gif"
  const char* created;  // what the save button shows when it has made the folder
  const char* failed;   // and when it could not
  const char* source;   // where the content tree holds the folder's files: "files\gif\"
  const char* shown;    // the folder as the file messages name it: "DELPHIFILES\GIF"
  // The folder's own set of files, where it has one: the named files, then the numbered ones.
  std::array<const char*, 2> named{};
  NumberedNames numbered{};
  std::size_t lookedFor = 0;  // how many of the first files are looked for in the target first

  constexpr std::size_t Count() const {
    std::size_t n = 0;
    while (n < named.size() && named[n]) ++n;
    return n + numbered.count;
  }
  QString Target() const;                 // folder and a separator: the files' prefix there
  QString Name(std::size_t index) const;  // of the set, counted from 1
};

enum class CopyFolder : std::size_t { Root, Buttons, Gif, Visual, Source };
// clang-format off
inline constexpr std::array<MaterialFolder, 5> kMaterialFolders{{
    {.folder = "C:\\DELPHIFILES", .created = "Папка DELPHIFILES успешно создана",
     .failed = "При создании папки DELPHIFILES произошла ошибка", .source = "files\\", .shown = "DELPHIFILES"},
    {.folder = "C:\\DELPHIFILES\\buttons", .created = "Папка BUTTONS успешно создана",
     .failed = "При создании папки BUTTONS произошла ошибка", .source = "files\\buttons\\",
     .shown = "DELPHIFILES\\BUTTONS", .numbered = {.before = "button", .digits = 3, .after = ".bmp", .count = 18}},
    {.folder = "C:\\DELPHIFILES\\gif", .created = "Папка GIF успешно создана",
     .failed = "При создании папки GIF произошла ошибка", .source = "files\\gif\\", .shown = "DELPHIFILES\\GIF",
     .named = {"GIFImage.dcu", "Music.wav"}, .numbered = {.digits = 3, .after = ".gif", .count = 20}, .lookedFor = 2},
    {.folder = "C:\\DELPHIFILES\\visual", .created = "Папка VISUAL успешно создана",
     .failed = "При создании папки VISUAL произошла ошибка", .source = "files\\visual\\",
     .shown = "DELPHIFILES\\VISUAL", .numbered = {.after = ".bmp", .count = 20}, .lookedFor = 20},
    {.folder = "C:\\DELPHIFILES\\source", .created = "Папка SOURCE успешно создана",
     .failed = "При создании папки SOURCE произошла ошибка", .source = "files\\source\\",
     .shown = "DELPHIFILES\\SOURCE"},
}};
// clang-format on
constexpr const MaterialFolder& FolderRow(CopyFolder f) { return kMaterialFolders[std::size_t(f)]; }
