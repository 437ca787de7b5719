#pragma once
// The signals by which a desktop session or a terminal asks a program to end: SIGTERM (log-out,
// `kill`) and SIGINT (Ctrl+C). Their handlers only write a byte into a pipe; the GUI thread reads
// it and ends the run the way closing the main window does. The GUI thread may be held in a long
// step (laying out a long article) and read nothing: a signal that has not ended the run within
// kEndSignalGraceSeconds ends the process from the signal's side, with the exit code of a
// program the signal ended (128 + its number). Nothing is lost then: a file copy is whole or
// absent at any moment.
class TApplication;

namespace kp {
inline constexpr unsigned kEndSignalGraceSeconds = 5;

// First thing in main, before any library can install handlers of its own: libraries that find
// these signals already handled (SDL's audio among them) leave them alone.
void CatchEndSignals();
// Once the application object exists: each caught signal, also one caught earlier, closes the
// main form from the message loop; once that has ended the run, the grace period is over.
void CloseMainFormOnEndSignal(TApplication& app);
}  // namespace kp
