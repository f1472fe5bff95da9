#pragma once
// Numbers as texts show them, in a culture's conventions (the current one by default).
#include <optional>
#include <string>
#include <string_view>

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

// The "F1", "F2" ... form: the same rounding and fixed decimals, without group separators
// ("1234.50", "1234,50" with a decimal comma).
std::string FormatFixed(float value, int decimals, const Culture& culture = Culture::Current());
std::string FormatFixed(double value, int decimals, const Culture& culture = Culture::Current());

// A number as the player types or a text shows it in a culture: spaces around it, an optional
// sign, digits with the culture's group separators before groups of three, the decimal separator
// with decimals, an exponent ("1.5E-05"). None when the whole text is not such a number
// (the other culture's decimal separator included: "0.5" is no number where "0,5" is).
std::optional<double> ParseNumber(std::string_view text, const Culture& culture = Culture::Current());

} // namespace engine
