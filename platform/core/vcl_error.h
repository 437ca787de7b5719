#pragma once
// The layer's error: what a handler raises and the application's dispatcher shows in an error box.
#include <QString>
#include <exception>

struct EVclError : std::exception {
  QString Message;
  explicit EVclError(QString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return "EVclError"; }
};

// A file that cannot be opened: "Cannot open file "<full path>". <system text>"
struct EFOpenError : EVclError {
  using EVclError::EVclError;
};
struct EInvalidGraphic : EVclError {
  using EVclError::EVclError;
};
struct EConvertError : EVclError {
  using EVclError::EVclError;
};

// Raised when a file at path cannot be read; fills in the message the pupil sees.
[[noreturn]] void RaiseFileOpenError(const QString& path, const QString& systemText);
