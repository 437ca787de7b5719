#pragma once
// Number conversions with the run-time library's rules, so that what a pupil types or a grid
// holds is accepted or refused exactly as the original programs do.
#include <QString>
#include <optional>

// Optional leading spaces, an optional sign, then decimal digits or a hexadecimal number after
// '$', 'x' or '0x'. Nothing may follow; decimal values must fit in 32 bits, hexadecimal ones in
// 32 unsigned bits (so "$FFFFFFFF" is -1).
std::optional<int> TryStrToInt(const QString& text);

// As TryStrToInt; a refused text raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

QString IntToStr(int value);
