/*
 * Upper-cases UTF-8 text, orders texts for lists and encodes link parameters. Upper-casing and
 * comparison share one path: Decode takes a code point off the text and UpperOf maps it through
 * fixed ranges, so the result does not depend on the system locale. ToUpper writes the mapped code
 * points back with Encode, while CompareText folds both texts whole and compares them in up to
 * three passes. Bytes that do not decode are carried along one at a time. UrlEncodeForm works on
 * raw bytes and uses none of these steps.
 */
#include "engine/text/TextRules.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Decodes the code point at text[i]; a byte that starts no valid sequence is returned
// with length 1 and `valid` false.
uint32_t Decode(std::string_view s, size_t i, size_t& length, bool& valid) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    valid = true;
    length = 1;
    if (c < 0x80) return c;
    // The lead byte's high bits give the length: 110 is 2, 1110 is 3, 11110 is 4. Other bytes from
    // 0x80 up, continuation bytes included, give 0. Checking i + n here keeps the loop below from
    // reading past a sequence cut off by the end of the text.
    size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        valid = false;
        return c;
    }
    // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x7Fu >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            valid = false;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    length = n;
    return cp;
}

void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c == 0xB5) return 0x39C; // micro sign
    // 0xF7 is the division sign, which sits among the lower-case letters but has no case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I'; // dotless i
    // Latin Extended-A: pairs of upper, lower, with the odd stretches where lower comes on odd codes.
    if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
    // In this stretch the capitals have the odd codes, so 0x13A becomes 0x139.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
    if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
    if (c == 0x17F) return 'S'; // long s
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) return c & ~1u;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

struct Folded {
    std::vector<uint32_t> upper; // the upper-case forms
    std::vector<int> lower;      // 1 where the character was not upper case already
};

Folded Fold(std::string_view s) {
    Folded f;
    for (size_t i = 0; i < s.size();) {
        size_t n;
        bool valid;
        uint32_t cp = Decode(s, i, n, valid);
        // The offset keeps a stray byte 0xFF (0x1100FF) from comparing equal to the character
        // U+00FF.
        uint32_t up = valid ? UpperOf(cp) : 0x110000u + cp; // stray bytes after every character
        f.upper.push_back(up);
        f.lower.push_back(up != cp ? 1 : 0);
        i += n;
    }
    return f;
}

} // namespace

std::string ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n;
        bool valid;
        uint32_t cp = Decode(text, i, n, valid);
        if (valid) Encode(UpperOf(cp), out);
        else out += text[i];
        i += n;
    }
    return out;
}

int CompareText(std::string_view a, std::string_view b) {
    Folded fa = Fold(a), fb = Fold(b);
    size_t n = std::min(fa.upper.size(), fb.upper.size());
    for (size_t i = 0; i < n; ++i)
        if (fa.upper[i] != fb.upper[i]) return fa.upper[i] < fb.upper[i] ? -1 : 1;
    if (fa.upper.size() != fb.upper.size()) return fa.upper.size() < fb.upper.size() ? -1 : 1;
    // Runs only when the folded forms match in full, so index i is the same letter in both texts.
    // The first difference decides: "aB" comes before "Ab".
    for (size_t i = 0; i < n; ++i)
        if (fa.lower[i] != fb.lower[i]) return fa.lower[i] > fb.lower[i] ? -1 : 1;
    // Different letters can share a capital: "i" and the dotless i both fold to "I" and both count
    // as lower case. The byte order separates them, so 0 means identical texts.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string UrlEncodeForm(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                    c == '.' || c == '*';
        if (keep) out += ch;
        else if (c == ' ') out += '+';
        else {
            // Each byte is written on its own, so "é" becomes "%C3%A9". A literal plus becomes
            // "%2B" and stays distinct from an encoded space.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace engine
