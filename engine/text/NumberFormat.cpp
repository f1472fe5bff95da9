/*
 * Writes floats and doubles as text with a culture's separators and minus sign, and reads such
 * text back. Formatting first reduces the value to a Decimal of digits and exponent, either
 * rounded to a digit count or in the shortest form that reads back. General then lays the digits
 * out in fixed or scientific notation, while Grouped rounds again to a number of decimals and may
 * insert group separators. NaN and the infinities go to Special beforehand. ParseNumber goes the
 * other way, rebuilding the text in a culture-free form for from_chars.
 */
#include "engine/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

// value = 0 or d.ddd x 10^exponent, digits without trailing zeros.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Takes "d.ddde+XX" (printf or to_chars scientific form) apart.
Decimal FromScientific(const char* text) {
    // -1.500000e+02 becomes negative, digits 15, exponent 2. The decimal point is skipped as a
    // non-digit, so it does not matter which one the C locale makes snprintf write.
    Decimal d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p) d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    // Zero has one form, without sign, so minus zero is written as 0.
    if (d.digits == "0") {
        d.negative = false;
        d.exponent = 0;
    }
    return d;
}

Decimal Rounded(double value, int significant) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    return FromScientific(buf);
}

template <class T> Decimal Shortest(T value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific);
    *r.ptr = '\0';
    return FromScientific(buf);
}

std::string Special(double value, const Culture& c) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : c.negativeSign + "Infinity";
}

// Fixed notation between 1E-05 and 10^precision, scientific outside, as the general format does.
std::string General(const Decimal& d, int precision, const Culture& c) {
    if (d.digits == "0") return "0";
    std::string out = d.negative ? c.negativeSign : "";
    const int exp = d.exponent;
    if (exp > -5 && exp < precision) {
        if (exp >= 0) {
            // Digits 12 with exponent 3 are filled up to 1200; digits 12345 give 1234 and then the
            // decimal 5.
            std::string whole = d.digits.substr(0, std::min<size_t>(d.digits.size(), static_cast<size_t>(exp) + 1));
            whole.append(static_cast<size_t>(exp) + 1 - whole.size(), '0');
            out += whole;
            if (d.digits.size() > static_cast<size_t>(exp) + 1)
                out += c.decimalSeparator + d.digits.substr(static_cast<size_t>(exp) + 1);
        } else {
            // Digits 12 with exponent -4 take three zeros after the separator: 0.00012.
            out += "0" + c.decimalSeparator + std::string(static_cast<size_t>(-exp - 1), '0') + d.digits;
        }
        return out;
    }
    out += d.digits.substr(0, 1);
    if (d.digits.size() > 1) out += c.decimalSeparator + d.digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + e;
}

// Rounds twice: to the significant digits, then to the decimals, working on decimal digits with a
// half going away from zero. 1234.565 as a double with two decimals gives digits 1234565, and the
// final 5 rounds them up to 1,234.57.
std::string Grouped(double value, int significant, int decimals, const Culture& c, bool groups = true) {
    if (!std::isfinite(value)) return Special(value, c);
    if (decimals < 0) decimals = 0;
    Decimal d = Rounded(value, significant);
    // Digits before the decimal point and after it, once rounded to `decimals` places.
    std::string digits = d.digits;
    int point = d.exponent + 1; // digits[0 .. point) is the whole part
    if (d.digits == "0") point = 1;
    int keep = point + decimals;
    // The value is below a tenth of the last place kept, so it is zero: 0.001 with one decimal has
    // point -2 and keep -1.
    if (keep < 0) {
        digits = "0";
        point = 1;
    } else if (static_cast<size_t>(keep) < digits.size()) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            // The carry ran past the first digit: 9.99 with one decimal turns 99 into 00, then 100
            // with point 2, which is 10.0. This also covers keep 0, where no digit is left: 0.06
            // with one decimal becomes 0.1.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Pad so that the whole part and the decimals are all there.
    if (point <= 0) {
        // 0.05 with two decimals has digits 5 and point -1; two zeros in front give 005, split
        // into 0 and 05.
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    if (digits.size() < static_cast<size_t>(point + decimals)) digits.append(static_cast<size_t>(point + decimals) - digits.size(), '0');
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    std::string fraction = digits.substr(static_cast<size_t>(point), static_cast<size_t>(decimals));
    size_t lead = whole.find_first_not_of('0');
    whole = lead == std::string::npos ? "0" : whole.substr(lead);

    // A value that rounds to zero loses its sign: -0.001 with two decimals is 0.00.
    bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = d.negative && !zero ? c.negativeSign : "";
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes where the count of digits still to come is a multiple of three: before
        // the 2 and the 5 of 1234567.
        if (groups && i > 0 && (whole.size() - i) % 3 == 0) out += c.groupSeparator;
        out += whole[i];
    }
    if (decimals > 0) out += c.decimalSeparator + fraction;
    return out;
}

} // namespace

std::string FormatGeneral(float value, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    return General(Rounded(value, 7), 7, culture);
}

std::string FormatGeneral(double value, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    return General(Rounded(value, 15), 15, culture);
}

std::string FormatRoundTrip(float value, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    // Precision 7 chooses only the notation here and cuts no digits: 16777216 has exponent 7 and
    // is written 1.6777216E+07.
    return General(Shortest(value), 7, culture);
}

std::string FormatRoundTrip(double value, const Culture& culture) {
    if (!std::isfinite(value)) return Special(value, culture);
    return General(Shortest(value), 15, culture);
}

std::string FormatNumber(float value, int decimals, const Culture& culture) {
    // Digits past the seventh come out as zeros: 123456789 with no decimals becomes 123,456,800.
    return Grouped(value, 7, decimals, culture);
}

std::string FormatNumber(double value, int decimals, const Culture& culture) {
    return Grouped(value, 15, decimals, culture);
}

} // namespace engine

namespace engine {

std::string FormatFixed(float value, int decimals, const Culture& culture) {
    return Grouped(value, 7, decimals, culture, false);
}

std::string FormatFixed(double value, int decimals, const Culture& culture) {
    return Grouped(value, 15, decimals, culture, false);
}

std::optional<double> ParseNumber(std::string_view text, const Culture& c) {
    auto space = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    std::string_view s = text.substr(b, e - b);
    // Rebuilt in the form strtod reads whatever the C locale: '-', digits, '.', 'e'.
    std::string plain;
    size_t i = 0;
    auto starts = [&s, &i](const std::string& token) { return !token.empty() && s.substr(i, token.size()) == token; };
    if (starts(c.negativeSign)) {
        plain += '-';
        i += c.negativeSign.size();
    } else if (i < s.size() && s[i] == '+') {
        // A leading plus is dropped because from_chars does not accept one.
        ++i;
    }
    auto digit = [&s](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    bool any = false;
    while (i < s.size()) {
        if (digit(i)) {
            plain += s[i++];
            any = true;
        } else if (any && starts(c.groupSeparator) && c.groupSeparator != c.decimalSeparator) {
            // A group separator is followed by a group of exactly three digits.
            size_t g = i + c.groupSeparator.size();
            // With a comma as group separator 1,234 reads as 1234, but at 1,23 or 1,2345 the loop
            // stops and the leftover text makes the result null.
            if (!digit(g) || !digit(g + 1) || !digit(g + 2) || digit(g + 3)) break;
            i = g;
        } else {
            break;
        }
    }
    if (starts(c.decimalSeparator)) {
        i += c.decimalSeparator.size();
        plain += '.';
        while (digit(i)) {
            plain += s[i++];
            any = true;
        }
    }
    if (!any) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t k = i + 1;
        std::string exp = "e";
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) exp += s[k++];
        if (!digit(k)) return std::nullopt;
        while (digit(k)) exp += s[k++];
        plain += exp;
        i = k;
    }
    // The whole text must be used up: 12px is refused, not read as 12.
    if (i != s.size()) return std::nullopt;
    double value = 0.0;
    auto r = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) return std::nullopt;
    if (r.ptr != plain.data() + plain.size()) return std::nullopt;
    return value;
}

} // namespace engine
