#pragma once
// Numbers as texts show them, in a culture's conventions (the current one by default).
#include <string>

#include "engine/text/Culture.h"

namespace engine {

// The general form of a single-precision number, as float.ToString() writes it: up to 7
// significant digits, no trailing zeros, scientific ("1E+07", "1.5E-05") outside 1E-05..1E+07.
std::string FormatGeneral(float value, const Culture& culture = Culture::Current());
// The same for doubles, with up to 15 significant digits.
std::string FormatGeneral(double value, const Culture& culture = Culture::Current());

// The shortest text that reads back as the same value (30 as "30", 7.5 as "7.5", 0.1f as "0.1").
std::string FormatRoundTrip(float value, const Culture& culture = Culture::Current());
std::string FormatRoundTrip(double value, const Culture& culture = Culture::Current());

// The "N1", "N2" ... form: `decimals` fixed decimals and group separators ("1,234.50"). The value
// is first taken to its type's significant digits (7 for float, 15 for double), then halves round
// away from zero, so 0.045f gives "0.05" with two decimals.
std::string FormatNumber(float value, int decimals, const Culture& culture = Culture::Current());
std::string FormatNumber(double value, int decimals, const Culture& culture = Culture::Current());

} // namespace engine
