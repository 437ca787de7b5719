#pragma once
// The signals by which a desktop session or a terminal asks a program to end: SIGTERM (log-out,
// `kill`) and SIGINT (Ctrl+C). Their handlers only write a byte into a pipe; the GUI thread reads
// it and ends the run the way closing the main window does.
class TApplication;

namespace kp {
// First thing in main, before any library can install handlers of its own: libraries that find
// these signals already handled (SDL's audio among them) leave them alone.
void CatchEndSignals();
// Once the application object exists: each caught signal, also one caught earlier, closes the
// main form from the message loop.
void CloseMainFormOnEndSignal(TApplication& app);
}  // namespace kp
