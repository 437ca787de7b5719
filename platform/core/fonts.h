#pragma once
// Fonts as the screens and the articles name them. Heights are in pixels (a height of -11 is 11
// pixels), and the Windows faces map to metric-compatible ones installed on Linux.
#include "colors.h"
#include <QFont>
#include <QStringList>

struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = -11;
  TColor color = clWindowText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// What a font table says of a face beside its name (RTF's \froman, \fswiss, \fmodern, fixed
// pitch): what Windows draws in its place where the face itself is missing.
enum class FaceKind { Any, Serif, Sans, Mono };

// A face as it is drawn here: one family installed on this machine, and the width, in percent, it
// is drawn at (100 unless the local twin needs narrowing). Qt is given that family alone: a
// family it lacks would send it to sort every installed font for a substitute, for every face
// and style, and a machine may have thousands.
struct LocalFace {
  QString family;
  int stretch = 100;
  bool operator==(const LocalFace&) const = default;
};

// The Windows face through the table of their local twins; else the installed family of that
// name; else the twin of its kind. Each name and kind is looked up once, then kept.
LocalFace ResolveFace(const QString& windowsFace, FaceKind kind = FaceKind::Any);
// For a face that goes by several names (an RTF font's own, its {\*\fname}, its name without a
// charset suffix): the first that has a local face, else the twin of its kind.
LocalFace ResolveFace(const QStringList& names, FaceKind kind);
// Names looked up beyond the kept ones since the program started: each costs a look at the
// table and the installed families, never a search of the fonts.
qint64 FaceLookups();

QFont MakeFont(const FontSpec& spec);
// A size in points as the Windows screen shows it at 96 pixels per inch.
constexpr int PointsToHeight(int points) { return -((points * 96 + 71) / 72); }
