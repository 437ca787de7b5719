#include "content_catalogue.h"
#include "KelKomp.h"
#include "KelTop03.h"
#include "articles.h"
#include "Unit1_listing.h"

#include <QByteArray>

#include <deque>

// Declared beside the screen that owns the paths.
std::vector<const char*> StartScreenFiles();

std::vector<ContentFile> ContentCatalogue() {
  std::vector<ContentFile> files;
  for (const char* path : StartScreenFiles()) {
    const bool gif = QByteArray(path).endsWith(".gif");
    files.push_back({path, gif ? ContentKind::AnimatedGif : ContentKind::Bitmap, "Delphi"});
  }
  for (const char* path : FrameDecorationFiles()) files.push_back({path, ContentKind::AnimatedGif, ""});
  for (const char* path : FrameSoundFiles()) files.push_back({path, ContentKind::Wave, ""});
  for (const ArticleContent& a : ArticleScreenFiles()) {
    const QByteArray path = QByteArray(a.file).toLower();
    const ContentKind kind = path.endsWith(".rtf")   ? ContentKind::Rtf
                             : path.endsWith(".jpg") ? ContentKind::Jpeg
                                                     : ContentKind::Bitmap;
    files.push_back({.path = a.file, .kind = kind, .title = a.title, .width = a.w, .height = a.h});
  }
  for (const auto& [file, title] : ComponentReferenceFiles()) files.push_back({file, ContentKind::Rtf, title});
  files.push_back({"programs\\prog2\\upr11\\Unit1.pas", ContentKind::Listing, "Двумерный массив чисел", kVostrelListing});
  // Paths built from the exercise numbers live as long as the catalogue does.
  static std::deque<QByteArray> built;  // a deque keeps every element where it is
  built.clear();
  const auto material = ExerciseMaterialFiles();
  constexpr ContentKind kKinds[] = {ContentKind::Sample, ContentKind::Bitmap, ContentKind::AnimatedGif, ContentKind::Wave};
  for (const auto& [path, kind] : material) {
    built.push_back(path.toUtf8());
    files.push_back({built.back().constData(), kKinds[kind], "Образец"});
  }
  for (const ExerciseFigure& f : kExerciseFigures) {
    const bool jpeg = QByteArray(f.file).toLower().endsWith(".jpg");
    files.push_back({.path = f.file, .kind = jpeg ? ContentKind::Jpeg : ContentKind::Bitmap, .title = f.title,
                     .width = f.w, .height = f.h});
  }
  for (const ExerciseScreenEntry& e : kExerciseScreens) {
    built.push_back(InstructionFile(e.series, e.number).toUtf8());
    files.push_back({built.back().constData(), ContentKind::Rtf, e.title});
    const QString listing = ExampleListing(e.series, e.number);
    if (listing.isEmpty()) continue;
    built.push_back(listing.toUtf8());
    files.push_back({built.back().constData(), ContentKind::Listing, e.title});
  }
  return files;
}
