#pragma once
// Plain-text records of what a window shows, one control a line, for the reviewed fixtures under
// tests/records: a difference between the running program and its fixture reads like a review.
#include "colors.h"

#include <QString>
#include <QStringList>

class QFont;
class QWidget;
class TForm;
class TMainMenu;

namespace records {

// A colour by its name where it has one (clMaroon, clScrollBar), else RGB(r, g, b).
QString ColorName(TColor color);
// A font as drawn: local face, pixel size, width where narrowed, style.
QString FontText(const QFont& font);
// Quoted as the Parts quote texts, blanks kept: "В МЕНЮ".
QString Quoted(const QString& text);
// A content path as the Parts write it, with backslashes.
QString WindowsPath(const QString& path);

// The window's own settings, then one line per control (by name), the tab order, the active
// control, and the timer and sound players of a full-size screen. The menu is apart: it is what
// the pupil sees once the window is shown.
QStringList WindowLines(const TForm* form);
QStringList MenuLines(const TMainMenu* menu);
// One control's line; empty for a widget that is none of the platform's controls.
QString ControlLine(const QWidget* control);

// A record as written to its fixture: a header, the window as created, and what showing it
// changed (the lines that differ, and the menu).
QStringList WindowRecord(const QString& header, const QStringList& created, const QString& shownHow,
                         const QStringList& shown, const QStringList& menu);

// The fixture of a record, read from the source tree.
QString FixturePath(const QString& name);
// Compares LINES with the fixture NAME. Returns an empty string when they agree, else a readable
// line diff (expected "-", actual "+") with a line of context. When the refresh variable
// KELMORA_REFRESH_RECORDS is set, writes the fixture instead and returns empty.
QString CompareWithFixture(const QString& name, const QStringList& lines);
bool Refreshing();

}  // namespace records
