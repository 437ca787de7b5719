#pragma once
// Starting another program: by its path alone, with no shell and no arguments, in the working
// directory, without waiting for it.
#include <QString>
#include <functional>

namespace kp {
// Starts the program; false when it cannot be started. The caller looks at nothing else.
bool StartProgram(const QString& windowsPath);
// A test replaces the real start; pass an empty function to restore it.
void SetProgramStarter(std::function<bool(const QString& resolvedPath)> starter);
}  // namespace kp
