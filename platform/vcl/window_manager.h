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
  Screen,         // a full-size screen: close and minimise boxes, fixed size
  ToolWindow,     // small caption bar with a close box only
  BareToolWindow, // small caption bar without any button
  Box,            // a modal message box: caption and close box, nothing else
};

// Before the window is first shown: its kind, as the window type and the frame's functions and
// decorations.
void DescribeWindow(QWindow* window, WindowKind kind);

// True where a desktop window manager frames the program's windows and can tell their frames.
bool FramedByWindowManager();

// The frame that the window manager draws around the window, left, top, right and bottom. With
// ask set, a window that has not been framed yet asks the window manager for the frame it would
// get, and waits briefly for the answer.
std::optional<QMargins> FrameExtents(QWindow* window, bool ask = false);

}  // namespace kp
