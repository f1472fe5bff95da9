#pragma once
// Culture-invariant number text for stored records: decimal integers, and
// floats in the shortest form that reads back to the same bits ("0.1", "1E-05",
// "INF", "-INF", "NaN").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInteger(int64_t value);
std::string FormatUnsigned(uint64_t value);

// Whole text must be the number (surrounding XML white space allowed).
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<uint64_t> ParseUnsigned(std::string_view text);

} // namespace engine
