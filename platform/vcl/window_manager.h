#pragma once
// What the desktop's window manager is told about a window, and what it tells back: the kind of
// window, which buttons its frame offers, and how wide that frame is. Where no window manager
// speaks the desktop conventions (the off-screen platform), telling does nothing and nothing is
// told back.
#include <QMargins>
#include <optional>

class QWindow;

namespace kp {

enum class WindowKind {
  Screen,          // a single border, close and minimise boxes, fixed size; its own task-bar entry
  ToolWindow,      // small caption bar with a close box only
  BareToolWindow,  // small caption bar without any button
  Box,             // a box or dialog: caption and close box, nothing else
  BareBox,         // a box without frame or caption bar, which the pupil can neither move nor close
};

// Before every showing (a window manager forgets a hidden window's state): its kind, as the
// window type, the frame's functions and decorations, and whether it has a task-bar entry of its
// own. Only a screen has one; the others stay with the window they are transient for.
void DescribeWindow(QWindow* window, WindowKind kind);

// True where a desktop window manager frames the program's windows and can tell their frames.
bool FramedByWindowManager();

// The frame that the window manager draws around the window, left, top, right and bottom, in the
// window's own coordinates. With ask set, a window that has not been framed yet asks the window
// manager for the frame it would get, and waits briefly for the answer; a window manager that
// once left the question unanswered is not asked again.
std::optional<QMargins> FrameExtents(QWindow* window, bool ask = false);

}  // namespace kp
