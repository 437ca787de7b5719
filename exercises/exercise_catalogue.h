#pragma once
// The sixty exercises, one record each: the chooser's entry, the exercise screen's title, the
// figures, the listing, the material files the save button copies, and what is special.
#include <array>
#include <cstddef>

struct ExerciseFigure {
  const char* title;
  const char* file;
  int W, H;  // the viewer's outer size
  int w, h;  // its picture area
};

// How the save button copies an exercise's material into C:\DELPHIFILES.
enum class Material {
  None,
  OneFile,      // one file of files\ (the first of `files`)
  ThreeFiles,   // three files of files\, each looked for first
  GifFiles,     // the set of the GIF folder (materials.h)
  ButtonFiles,  // the set of the BUTTONS folder
  VisualFiles,  // the set of the VISUAL folder
};

struct Exercise {
  int series;           // 1 to 4
  int number;           // 1 to 15
  const char* panel;    // its entry on the chooser
  const char* caption;  // on the chooser
  const char* title;    // on the exercise screen
  // In button order. How many there are decides the buttons: one is "Рисунок"; two, three, four
  // and five are "Рисунок 1" onwards, the third of three on the middle button.
  std::array<ExerciseFigure, 5> figures{};
  Material material = Material::None;
  std::array<const char*, 3> files{};  // what OneFile and ThreeFiles copy
  const char* fileLabel = nullptr;     // beside the save button, where the exercise has files
  const char* folderLabel = nullptr;
  const char* listing = "Unit1.pas";  // in the example program's folder; none: no listing
  bool samplePrograms = false;        // the nine sample programs of 4:15 instead of figures

  constexpr std::size_t FigureCount() const {
    std::size_t n = 0;
    while (n < figures.size() && figures[n].file) ++n;
    return n;
  }
};

// In series and number order.
extern const std::array<Exercise, 60> kExercises;

// The ExerciseFlags slot of exercise S:NN.
constexpr int ExerciseSlot(int series, int number) { return (series - 1) * 30 + (number - 1); }
constexpr int ExerciseSlot(const Exercise& e) { return ExerciseSlot(e.series, e.number); }
