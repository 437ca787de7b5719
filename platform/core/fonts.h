#pragma once
// Fonts as the screens name them. Heights are in pixels (a height of -11 is 11 pixels), and the
// Windows faces map to metric-compatible ones installed on Linux.
#include "colors.h"
#include <QFont>

struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = -11;
  TColor color = clWindowText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

QString FamilyFor(const QString& windowsFace);
// The width, in percent, at which a Windows face is drawn: 100 unless its local twin needs narrowing.
int StretchFor(const QString& windowsFace);
QFont MakeFont(const FontSpec& spec);
// A size in points as the Windows screen shows it at 96 pixels per inch.
constexpr int PointsToHeight(int points) { return -((points * 96 + 71) / 72); }
