/*
 * Turns numbers into text and back without regard to the locale. Both real types share one
 * formatter and one parser, and both integer types share another parser; the exported functions
 * only pick the type. The parsers return nullopt instead of throwing, and text left over after the
 * number makes them fail.
 */
#include "engine/storage/NumberText.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

std::string_view TrimXmlSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

template <class F> std::string FormatReal(F value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // With no precision given, to_chars writes the shortest text that reads back to the same
    // value. 0.00001f comes out as "1e-05", and the loop below makes it "1E-05".
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string out(buf, res.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

template <class F> std::optional<F> ParseReal(std::string_view text) {
    text = TrimXmlSpace(text);
    if (text == "NaN") return std::numeric_limits<F>::quiet_NaN();
    if (text == "INF") return std::numeric_limits<F>::infinity();
    if (text == "-INF") return -std::numeric_limits<F>::infinity();
    // from_chars refuses a leading plus, so it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars alone would also take "inf" and "nan" in any spelling
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    F value{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // For a double, "1e400" sets ec as out of range, and "1.5x" stops before the end; both give
    // nullopt.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class I> std::optional<I> ParseInt(std::string_view text) {
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    I value{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // from_chars takes a minus only for signed types, so "-1" fails as uint64_t instead of
    // wrapping.
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string FormatFloat(float value) { return FormatReal(value); }
std::string FormatDouble(double value) { return FormatReal(value); }
std::string FormatInteger(int64_t value) { return std::to_string(value); }
std::string FormatUnsigned(uint64_t value) { return std::to_string(value); }

std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }
std::optional<int64_t> ParseInteger(std::string_view text) { return ParseInt<int64_t>(text); }
std::optional<uint64_t> ParseUnsigned(std::string_view text) { return ParseInt<uint64_t>(text); }

} // namespace engine
