// The exercise screen's save button: the exercise's material files into "C:\DELPHIFILES".
#include "KelTop03.h"
#include "dialogs.h"
#include "files.h"

#include <array>
#include <cstdint>

// The file names the save handler fills before each copy routine; they keep their last values.
QString CopyFileName;
std::array<QString, 18> ButtonFiles;
std::array<QString, 3> ThreeFiles;
std::array<QString, 22> GifFiles;
std::array<QString, 20> VisualFiles;
std::uint8_t FileIndex = 0;

namespace {
struct Folder {
  const char* path;
  const char* created;
  const char* failed;
};
constexpr Folder kRoot{"C:\\DELPHIFILES", "Папка DELPHIFILES успешно создана",
                       "При создании папки DELPHIFILES произошла ошибка"};
constexpr Folder kButtons{"C:\\DELPHIFILES\\buttons", "Папка BUTTONS успешно создана",
                          "При создании папки BUTTONS произошла ошибка"};
constexpr Folder kGif{"C:\\DELPHIFILES\\gif", "Папка GIF успешно создана", "При создании папки GIF произошла ошибка"};
constexpr Folder kVisual{"C:\\DELPHIFILES\\visual", "Папка VISUAL успешно создана",
                         "При создании папки VISUAL произошла ошибка"};
constexpr Folder kSource{"C:\\DELPHIFILES\\source", "Папка SOURCE успешно создана",
                         "При создании папки SOURCE произошла ошибка"};

QString U(const char* text) { return QString::fromUtf8(text); }

void Ensure(const Folder& f) {
  if (kp::DirectoryExists(U(f.path))) return;
  ShowMessage(U(kp::CreateDir(U(f.path)) ? f.created : f.failed));
}

// One copy and its one message.
void Copy(const QString& source, const QString& target, const QString& copied, const QString& failed) {
  ShowMessage(kp::CopyFileBytes(source, target) ? copied : failed);
}

// Copies each name of a list, reporting a target that is already there where the list looks.
template <std::size_t N>
void CopyList(const std::array<QString, N>& names, std::size_t first, std::size_t last, const char* from,
              const char* to, const char* folderShown, bool look) {
  for (FileIndex = std::uint8_t(first); FileIndex <= last; ++FileIndex) {
    const QString& name = names[FileIndex - 1];
    if (look && kp::FileExists(U(to) + name)) {
      ShowMessage(QStringLiteral("Файл ") + name + QStringLiteral(" уже существует в папке ") + U(folderShown));
      continue;
    }
    Copy(U(from) + name, U(to) + name,
         QStringLiteral("Файл  ") + name + QStringLiteral(" создан в папке ") + U(folderShown),
         QStringLiteral("Ошибка при создании файла ") + name);
  }
}
}  // namespace

void TForm35::CopyExerciseFile() {
  Ensure(kRoot);
  if (kp::FileExists(QStringLiteral("C:\\DELPHIFILES\\") + CopyFileName)) {
    ShowMessage(QStringLiteral("Этот файл уже существует в папке DELPHIFILES"));
    return;
  }
  Copy(QStringLiteral("files\\") + CopyFileName, QStringLiteral("C:\\DELPHIFILES\\") + CopyFileName,
       QStringLiteral("Файл  ") + CopyFileName + QStringLiteral(" создан в папке DELPHIFILES"),
       QStringLiteral("Ошибка при создании файла"));
}

void TForm35::CopyButtonFiles() {
  Ensure(kRoot);
  Ensure(kButtons);
  CopyList(ButtonFiles, 1, 18, "files\\buttons\\", "C:\\DELPHIFILES\\buttons\\", "DELPHIFILES\\BUTTONS", false);
}

void TForm35::CopyThreeFiles() {
  Ensure(kRoot);
  CopyList(ThreeFiles, 1, 3, "files\\", "C:\\DELPHIFILES\\", "DELPHIFILES", true);
}

void TForm35::CopyGifFiles() {
  Ensure(kRoot);
  Ensure(kGif);
  CopyList(GifFiles, 1, 2, "files\\gif\\", "C:\\DELPHIFILES\\gif\\", "DELPHIFILES\\GIF", true);
  CopyList(GifFiles, 3, 22, "files\\gif\\", "C:\\DELPHIFILES\\gif\\", "DELPHIFILES\\GIF", false);
}

void TForm35::CopyVisualFiles() {
  Ensure(kRoot);
  Ensure(kVisual);
  CopyList(VisualFiles, 1, 20, "files\\visual\\", "C:\\DELPHIFILES\\visual\\", "DELPHIFILES\\VISUAL", true);
}

void TForm35::CopySourceArchive() {
  Ensure(kRoot);
  Ensure(kSource);
  if (kp::FileExists(QStringLiteral("C:\\DELPHIFILES\\SOURCE\\") + CopyFileName)) {
    ShowMessage(QStringLiteral("Этот файл уже существует в папке DELPHIFILES\\SOURCE"));
    return;
  }
  Copy(QStringLiteral("files\\source\\") + CopyFileName, QStringLiteral("C:\\DELPHIFILES\\source\\") + CopyFileName,
       QStringLiteral("Файл  ") + CopyFileName + QStringLiteral(" создан в папке DELPHIFILES\\SOURCE"),
       QStringLiteral("Ошибка при создании файла"));
}

void TForm35::SpeedButton2Click(QObject*) {
  for (const Exercise& e : kExercises) {
    if (!ExerciseFlags[std::size_t(ExerciseSlot(e))]) continue;
    switch (e.material) {
      case Material::None: break;
      case Material::OneFile:
        CopyFileName = U(e.files[0]);
        CopyExerciseFile();
        break;
      case Material::ThreeFiles:
        for (std::size_t i = 0; i < 3; ++i) ThreeFiles[i] = U(e.files[i]);
        CopyThreeFiles();
        break;
      case Material::GifFiles:
        GifFiles[0] = QStringLiteral("GIFImage.dcu");
        GifFiles[1] = QStringLiteral("Music.wav");
        for (FileIndex = 3; FileIndex <= 22; ++FileIndex)
          GifFiles[FileIndex - 1] = QStringLiteral("%1.gif").arg(FileIndex - 2, 3, 10, QLatin1Char('0'));
        CopyGifFiles();
        break;
      case Material::ButtonFiles:
        for (FileIndex = 1; FileIndex <= 18; ++FileIndex)
          ButtonFiles[FileIndex - 1] = QStringLiteral("button%1.bmp").arg(int(FileIndex), 3, 10, QLatin1Char('0'));
        CopyButtonFiles();
        break;
      case Material::VisualFiles:
        for (FileIndex = 1; FileIndex <= 20; ++FileIndex)
          VisualFiles[FileIndex - 1] = QStringLiteral("%1.bmp").arg(FileIndex);
        CopyVisualFiles();
        break;
    }
  }
  if (!ExerciseFlags[std::size_t(ExerciseSlot(4, 15))]) return;
  for (std::size_t i = 0; i < kSamplePrograms.size(); ++i) {
    if (!SampleProgramFlags[i]) continue;
    CopyFileName = U(kSamplePrograms[i].archive);
    CopySourceArchive();
  }
}

std::vector<QString> ExerciseMaterialFiles() {
  std::vector<QString> files;
  for (const Exercise& e : kExercises)
    for (const char* name : e.files)
      if (name) files.push_back(QStringLiteral("files\\") + U(name));
  files.push_back(QStringLiteral("files\\gif\\GIFImage.dcu"));
  files.push_back(QStringLiteral("files\\gif\\Music.wav"));
  for (int i = 1; i <= 20; ++i) files.push_back(QStringLiteral("files\\gif\\%1.gif").arg(i, 3, 10, QLatin1Char('0')));
  for (int i = 1; i <= 18; ++i)
    files.push_back(QStringLiteral("files\\buttons\\button%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
  for (int i = 1; i <= 20; ++i) files.push_back(QStringLiteral("files\\visual\\%1.bmp").arg(i));
  for (const SampleProgram& p : kSamplePrograms) files.push_back(QStringLiteral("files\\source\\") + U(p.archive));
  return files;
}
