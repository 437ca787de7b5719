#include "content_catalogue.h"
#include "KelKomp.h"
#include "KelLogo.h"
#include "KelTop03.h"
#include "Unit1_listing.h"
#include "articles.h"
#include "materials.h"

#include <QByteArray>

#include <deque>

namespace {
// What a file is, by its extension in any letter case.
ContentKind KindFor(const char* path) {
  const QByteArray p = QByteArray(path).toLower();
  if (p.endsWith(".rtf")) return ContentKind::Rtf;
  if (p.endsWith(".jpg")) return ContentKind::Jpeg;
  if (p.endsWith(".bmp")) return ContentKind::Bitmap;
  if (p.endsWith(".gif")) return ContentKind::AnimatedGif;
  if (p.endsWith(".wav")) return ContentKind::Wave;
  if (p.endsWith(".pas")) return ContentKind::Listing;
  return ContentKind::Sample;
}
}  // namespace

std::vector<ContentFile> ContentCatalogue() {
  std::vector<ContentFile> files;
  // Paths built from the exercise numbers live as long as the catalogue does.
  static std::deque<QByteArray> built;  // a deque keeps every element where it is
  built.clear();
  const auto add = [&](const char* path, const char* title, int w = 0, int h = 0) {
    files.push_back({.path = path, .kind = KindFor(path), .title = title, .width = w, .height = h});
  };
  const auto addBuilt = [&](const QString& path, const char* title) {
    built.push_back(path.toUtf8());
    add(built.back().constData(), title);
  };
  for (const char* path : StartScreenFiles()) add(path, "Delphi");
  for (const char* path : FrameDecorationFiles()) add(path, "");
  for (const char* path : FrameSoundFiles()) add(path, "");
  for (const ArticleContent& a : ArticleScreenFiles()) add(a.file, a.title, a.w, a.h);
  for (const auto& [file, title] : ComponentReferenceFiles()) add(file, title);
  files.push_back(
      {"programs\\prog2\\upr11\\Unit1.pas", ContentKind::Listing, "Двумерный массив чисел", kVostrelListing});
  // The material the save button copies: each exercise's own files, each folder's set, and the
  // sample programs' archives.
  const auto material = [&](const MaterialFolder& folder, const QString& name) {
    addBuilt(QString::fromUtf8(folder.source) + name, "Образец");
  };
  for (const Exercise& e : kExercises)
    for (const char* name : e.files)
      if (name) material(FolderRow(CopyFolder::Root), QString::fromUtf8(name));
  for (const MaterialFolder& folder : kMaterialFolders)
    for (std::size_t i = 1; i <= folder.Count(); ++i) material(folder, folder.Name(i));
  for (const SampleProgram& p : kSamplePrograms) material(FolderRow(CopyFolder::Source), QString::fromUtf8(p.archive));
  for (const Exercise& e : kExercises)
    for (std::size_t i = 0; i < e.FigureCount(); ++i)
      add(e.figures[i].file, e.figures[i].title, e.figures[i].w, e.figures[i].h);
  for (const Exercise& e : kExercises) {
    addBuilt(InstructionFile(e), e.title);
    if (const QString listing = ExampleListing(e); !listing.isEmpty()) addBuilt(listing, e.title);
  }
  return files;
}
