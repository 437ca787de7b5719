#include "content_catalogue.h"
#include "KelKomp.h"
#include "articles.h"
#include "Unit1_listing.h"

#include <QByteArray>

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
  for (const ArticleScreenSpec& screen : kArticleScreens)
    files.push_back({screen.welcome, ContentKind::Rtf,
                     screen.frame == 6 ? "Справочники по среде Delphi и языку Pascal" : "Добро пожаловать в Delphi"});
  files.push_back({kKompWelcome, ContentKind::Rtf, "Библиотека визуальных компонентов VCL"});
  files.push_back({"programs\\prog2\\upr11\\Unit1.pas", ContentKind::Listing, "Двумерный массив чисел", kVostrelListing});
  return files;
}
