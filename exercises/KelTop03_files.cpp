// The exercise screen's save button: the exercise's material files into "C:\DELPHIFILES".
#include "KelTop03.h"
#include "dialogs.h"
#include "files.h"
#include "materials.h"

#include <array>
#include <cstdint>

// The file names the save handler fills before each copy routine; they keep their last values.
QString CopyFileName;
std::array<QString, FolderRow(CopyFolder::Buttons).Count()> ButtonFiles;
std::array<QString, 3> ThreeFiles;
std::array<QString, FolderRow(CopyFolder::Gif).Count()> GifFiles;
std::array<QString, FolderRow(CopyFolder::Visual).Count()> VisualFiles;
std::uint8_t FileIndex = 0;

namespace {
QString U(const char* text) { return QString::fromUtf8(text); }

void Ensure(CopyFolder f) {
  const MaterialFolder& row = FolderRow(f);
  if (kp::DirectoryExists(U(row.folder))) return;
  ShowMessage(U(kp::CreateDir(U(row.folder)) ? row.created : row.failed));
}

// One copy and its one message.
void Copy(const QString& source, const QString& target, const QString& copied, const QString& failed) {
  ShowMessage(kp::CopyFileBytes(source, target) ? copied : failed);
}

// Copies the first `count` names of a list from the folder's source into it, reporting a target
// that is already there for the first `looked` names.
template <std::size_t N>
void CopyList(const std::array<QString, N>& names, std::size_t count, const MaterialFolder& row, std::size_t looked) {
  for (FileIndex = 1; FileIndex <= count; ++FileIndex) {
    const QString& name = names[FileIndex - 1];
    if (FileIndex <= looked && kp::FileExists(row.Target() + name)) {
      ShowMessage(QStringLiteral("Файл ") + name + QStringLiteral(" уже существует в папке ") + U(row.shown));
      continue;
    }
    Copy(U(row.source) + name, row.Target() + name,
         QStringLiteral("Файл  ") + name + QStringLiteral(" создан в папке ") + U(row.shown),
         QStringLiteral("Ошибка при создании файла ") + name);
  }
}

// A folder's own set into the list the save handler fills for it.
template <std::size_t N>
void FillList(std::array<QString, N>& names, const MaterialFolder& row) {
  for (FileIndex = 1; FileIndex <= N; ++FileIndex) names[FileIndex - 1] = row.Name(FileIndex);
}
}  // namespace

void TForm35::CopyExerciseFile() {
  const MaterialFolder& row = FolderRow(CopyFolder::Root);
  Ensure(CopyFolder::Root);
  if (kp::FileExists(row.Target() + CopyFileName)) {
    ShowMessage(QStringLiteral("Этот файл уже существует в папке ") + U(row.shown));
    return;
  }
  Copy(U(row.source) + CopyFileName, row.Target() + CopyFileName,
       QStringLiteral("Файл  ") + CopyFileName + QStringLiteral(" создан в папке ") + U(row.shown),
       QStringLiteral("Ошибка при создании файла"));
}

void TForm35::CopyButtonFiles() {
  Ensure(CopyFolder::Root);
  Ensure(CopyFolder::Buttons);
  const MaterialFolder& row = FolderRow(CopyFolder::Buttons);
  CopyList(ButtonFiles, row.Count(), row, row.lookedFor);
}

void TForm35::CopyThreeFiles() {
  Ensure(CopyFolder::Root);
  CopyList(ThreeFiles, ThreeFiles.size(), FolderRow(CopyFolder::Root), ThreeFiles.size());
}

void TForm35::CopyGifFiles() {
  Ensure(CopyFolder::Root);
  Ensure(CopyFolder::Gif);
  const MaterialFolder& row = FolderRow(CopyFolder::Gif);
  CopyList(GifFiles, row.Count(), row, row.lookedFor);
}

void TForm35::CopyVisualFiles() {
  Ensure(CopyFolder::Root);
  Ensure(CopyFolder::Visual);
  const MaterialFolder& row = FolderRow(CopyFolder::Visual);
  CopyList(VisualFiles, row.Count(), row, row.lookedFor);
}

// The target is looked for under "SOURCE" and written under "source": one folder where names
// ignore case, as on Windows and in the content paths here.
void TForm35::CopySourceArchive() {
  const MaterialFolder& row = FolderRow(CopyFolder::Source);
  Ensure(CopyFolder::Root);
  Ensure(CopyFolder::Source);
  if (kp::FileExists(QStringLiteral("C:\\DELPHIFILES\\SOURCE\\") + CopyFileName)) {
    ShowMessage(QStringLiteral("Этот файл уже существует в папке ") + U(row.shown));
    return;
  }
  Copy(U(row.source) + CopyFileName, row.Target() + CopyFileName,
       QStringLiteral("Файл  ") + CopyFileName + QStringLiteral(" создан в папке ") + U(row.shown),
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
        FillList(GifFiles, FolderRow(CopyFolder::Gif));
        CopyGifFiles();
        break;
      case Material::ButtonFiles:
        FillList(ButtonFiles, FolderRow(CopyFolder::Buttons));
        CopyButtonFiles();
        break;
      case Material::VisualFiles:
        FillList(VisualFiles, FolderRow(CopyFolder::Visual));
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
