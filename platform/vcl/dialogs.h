#pragma once
// The program's modal boxes. A test installs a handler that answers them without a window.
#include <QString>
#include <functional>

enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct DialogCall {
  enum Kind { Error, Confirmation, Message } kind;
  QString caption;
  QString text;
};

using DialogHandler = std::function<int(const DialogCall&)>;
// Replaces the real boxes; pass an empty handler to restore them.
void SetDialogHandler(DialogHandler handler);

// The error box of the default error handler: caption, error icon, OK.
void ShowErrorBox(const QString& caption, const QString& text);
// The confirmation box: caption "Confirm", question icon, Yes (default) and No (Escape, close box),
// centred on the screen. Returns mrYes or mrNo.
int ConfirmYesNo(const QString& text);
// The plain message box: the application title as caption, OK only.
void ShowMessage(const QString& text);

// True while one of the boxes above is on screen, so that activation ignores it.
bool DialogRunning();
