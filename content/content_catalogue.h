#pragma once
// Every content file the program opens by a fixed path, gathered from the screens' own tables,
// so that the sample tree can be generated without a second list.
#include <vector>

enum class ContentKind { Bitmap, AnimatedGif, Wave, Rtf, Jpeg, Listing, Sample };

struct ContentFile {
  const char* path;  // as the program writes it: relative, Windows separators (sounds use '/')
  ContentKind kind;
  const char* title;           // what the file is about, in Russian; the generator writes it into the file
  const char* body = nullptr;  // the whole text, where the program's own tables have it
  int width = 0;               // a picture's size where the program shows it at a known size
  int height = 0;
};

std::vector<ContentFile> ContentCatalogue();
