/*
 * Turns marked-up text into runs of colour and weight and breaks those into measured lines.
 * LayoutText parses the tags first, then splits the runs into glyphs that each carry their own
 * colour and weight, so a line can be cut at any index without looking at tags again. Breaking
 * works on index ranges of that glyph list, and MakeLine joins a finished range back into runs.
 * Nothing is kept between calls; the widths and the line height come from the caller's UIFont.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/UIFont.h"

namespace engine {

namespace {

bool IsHex(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The length of a colour tag starting at text[i] ('['), or 0 when none starts there.
size_t TagLength(const std::string& text, size_t i, Color* color, bool* pop) {
    if (text.compare(i, 3, "[-]") == 0) {
        *pop = true;
        return 3;
    }
    // The bracket must close right after the digits, so the two lengths cannot be confused:
    // "[55ff55]" returns 8 and "[55ff55cc]" returns 10. The outputs are written only when a tag is
    // found.
    for (size_t digits : {size_t(6), size_t(8)}) {
        if (i + 1 + digits < text.size() && IsHex(text, i + 1, digits) && text[i + 1 + digits] == ']') {
            Color c;
            if (Color::TryParseHex(text.substr(i + 1, digits), c)) {
                *color = c;
                *pop = false;
                return digits + 2;
            }
        }
    }
    return 0;
}

// The length of a style tag starting at text[i] ('['), or 0 when none starts there;
// `bold` gets +1 for "[b]", -1 for "[/b]" and 0 for the tags that are dropped.
size_t StyleTagLength(const std::string& text, size_t i, int* bold) {
    static const char* const kDropped[] = {"[i]", "[/i]", "[u]", "[/u]", "[s]", "[/s]", "[sub]", "[/sub]",
                                           "[sup]", "[/sup]", "[c]", "[/c]", "[/url]"};
    *bold = 0;
    if (text.compare(i, 3, "[b]") == 0) {
        *bold = 1;
        return 3;
    }
    if (text.compare(i, 4, "[/b]") == 0) {
        *bold = -1;
        return 4;
    }
    for (const char* tag : kDropped) {
        size_t n = std::char_traits<char>::length(tag);
        if (text.compare(i, n, tag) == 0) return n;
    }
    if (text.compare(i, 5, "[url=") == 0) {
        // The tag ends at the first ']', so "[url=a]" returns 7. Without one, the bracket is no
        // tag and stays in the text.
        size_t close = text.find(']', i + 5);
        if (close != std::string::npos) return close - i + 1;
    }
    return 0;
}

// Reads the sequence length from the lead byte's high bits. A stray continuation byte or an
// invalid lead counts as one byte, so a caller stepping by the result moves on even through
// malformed text.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

uint32_t CodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto lead = static_cast<unsigned char>(s[0]);
    const size_t n = Utf8Length(lead);
    if (n == 1 || s.size() < n) return lead;
    // The mask keeps the lead's payload bits and each further byte adds six: E3 81 82 gives 0x3,
    // then 0xC1, then 0x3042. A sequence that is too short has already returned its lead byte.
    uint32_t cp = lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

// Ideographs, kana and their punctuation are written without spaces: a line may end
// after any of them. Hangul is not among them: Korean breaks at its spaces.
bool BreaksAnywhere(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF9F) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool OneOf(uint32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Whether a line may end between two glyphs that are not spaces.
bool BreakBetween(const std::string& before, const std::string& after) {
    const uint32_t a = CodePoint(before), b = CodePoint(after);
    // One side from these scripts is enough, so a line may end between a Latin letter and an
    // ideograph, but not between two Latin letters.
    if (!BreaksAnywhere(a) && !BreaksAnywhere(b)) return false;
    // Closing punctuation stays with what it closes, opening punctuation with what it opens.
    static constexpr std::u32string_view kClosing = U"，。、；：！？）」』》〉】〕…·,.;:!?)]}%’”";
    static constexpr std::u32string_view kOpening = U"（「『《〈【〔([{‘“";
    return !OneOf(b, kClosing) && !OneOf(a, kOpening);
}

// One UTF-8 character, which may be several bytes, with the colour and weight of its run.
struct Glyph {
    std::string text;
    Color color;
    bool bold = false;
};

std::vector<Glyph> Glyphs(const std::vector<TextRun>& runs) {
    std::vector<Glyph> out;
    for (const TextRun& r : runs)
        for (size_t i = 0; i < r.text.size();) {
            // A sequence cut short by the end of the run is limited to the bytes left, so `i`
            // cannot pass the end.
            size_t n = std::min(Utf8Length(static_cast<unsigned char>(r.text[i])), r.text.size() - i);
            out.push_back({r.text.substr(i, n), r.color, r.bold});
            i += n;
        }
    return out;
}

// The width of glyphs from..to, each stretch of one weight measured in its weight.
int Measure(const std::vector<Glyph>& g, size_t from, size_t to, int fontSize, UIFont& font) {
    int width = 0;
    std::string piece;
    for (size_t i = from; i < to; ++i) {
        piece += g[i].text;
        // A stretch is measured as one string, so what the font does between neighbouring
        // characters is included; a change of colour alone does not split it. The test for `to`
        // must come first, since g[i + 1] may lie past the end of the list.
        if (i + 1 == to || g[i + 1].bold != g[i].bold) {
            width += font.Measure(piece, fontSize, g[i].bold);
            piece.clear();
        }
    }
    return width;
}

// An empty range gives a line with no runs and zero width, which is how blank lines are kept.
TextLine MakeLine(const std::vector<Glyph>& g, size_t from, size_t to, int fontSize, UIFont& font) {
    TextLine line;
    for (size_t i = from; i < to; ++i) {
        if (line.runs.empty() || line.runs.back().color != g[i].color || line.runs.back().bold != g[i].bold)
            line.runs.push_back({"", g[i].color, g[i].bold});
        line.runs.back().text += g[i].text;
    }
    line.width = Measure(g, from, to, fontSize, font);
    return line;
}

} // namespace

std::vector<TextRun> ParseColorTags(const std::string& text, const Color& base) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is not popped, so a surplus "[-]" has no effect and
    // back() stays valid.
    std::vector<Color> stack{base};
    int bold = 0;
    std::string current;
    // Must run before the colour or weight changes, because it stamps the pending text with the
    // current ones. Joining a matching last run covers tags that change neither: "a[i]b" becomes
    // the single run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back() && runs.back().bold == (bold > 0))
            runs.back().text += current;
        else runs.push_back({current, stack.back(), bold > 0});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            int weight = 0;
            if (size_t n = StyleTagLength(text, i, &weight)) {
                flush();
                // Bold is a count, so the y in "[b][b]x[/b]y[/b]" is still bold. Stopping at zero
                // keeps a stray "[/b]" from cancelling a later "[b]".
                bold = std::max(0, bold + weight);
                i += n;
                continue;
            }
            Color c;
            bool pop = false;
            if (size_t n = TagLength(text, i, &c, &pop)) {
                flush();
                if (pop) {
                    if (stack.size() > 1) stack.pop_back();
                } else {
                    stack.push_back(c);
                }
                i += n;
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripColorTags(const std::string& text) {
    std::string out;
    for (const TextRun& r : ParseColorTags(text)) out += r.text;
    return out;
}

std::string TextLine::plain() const {
    std::string s;
    for (const TextRun& r : runs) s += r.text;
    return s;
}

TextLayout LayoutText(const std::string& text, int fontSize, int maxWidth, int maxLines, UIFont& font) {
    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineHeight = font.LineHeight(fontSize);
    std::vector<Glyph> g = Glyphs(ParseColorTags(text));

    auto push = [&](size_t from, size_t to) {
        // Spaces at a wrapped line's end are not drawn.
        while (to > from && g[to - 1].text == " ") --to;
        layout.lines.push_back(MakeLine(g, from, to, fontSize, font));
    };
    size_t paraStart = 0;
    // Goes one past the last glyph so that the final paragraph is closed like those ended by a
    // newline. Empty text therefore gives one empty line, and "a\n" gives two lines.
    for (size_t i = 0; i <= g.size(); ++i) {
        if (i < g.size() && g[i].text != "\n") continue;
        size_t end = i;
        if (maxWidth <= 0) {
            push(paraStart, end);
        } else {
            size_t lineStart = paraStart;
            if (lineStart == end) push(paraStart, end);
            while (lineStart < end) {
                // Grow the line word by word while it fits.
                size_t lineEnd = lineStart;
                size_t pos = lineStart;
                // With characters 10 pixels wide and maxWidth 50, "ab cd ef" grows to "ab" (20),
                // then "ab cd" (50); "ab cd ef" (80) is too wide, so the line ends before the
                // space.
                while (pos < end) {
                    // A word is taken with the spaces before it, so they count towards the width
                    // only when that word joins the line.
                    size_t wordEnd = pos;
                    while (wordEnd < end && g[wordEnd].text == " ") ++wordEnd;
                    while (wordEnd < end && g[wordEnd].text != " ") {
                        ++wordEnd;
                        // Ends the word early where a break is allowed, so text without spaces is
                        // tested for fit piece by piece.
                        if (wordEnd < end && g[wordEnd].text != " " && BreakBetween(g[wordEnd - 1].text, g[wordEnd].text)) break;
                    }
                    if (Measure(g, lineStart, wordEnd, fontSize, font) > maxWidth) break;
                    lineEnd = pos = wordEnd;
                }
                if (lineEnd == lineStart) {
                    // Not even one word fits: break it between characters (at least one).
                    lineEnd = lineStart + 1;
                    while (lineEnd < end && g[lineEnd].text != " " &&
                           Measure(g, lineStart, lineEnd + 1, fontSize, font) <= maxWidth)
                        ++lineEnd;
                }
                push(lineStart, lineEnd);
                // lineEnd is past lineStart on both paths, which is what ends the outer loop even
                // when one character is wider than maxWidth. The spaces at the break are then
                // skipped; those that open a paragraph are kept.
                lineStart = lineEnd;
                while (lineStart < end && g[lineStart].text == " ") ++lineStart;
            }
        }
        paraStart = i + 1;
    }
    // Cutting before the width and height are taken keeps dropped lines from counting in the
    // layout's size.
    if (maxLines > 0 && static_cast<int>(layout.lines.size()) > maxLines) layout.lines.resize(static_cast<size_t>(maxLines));
    for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    return layout;
}

} // namespace engine
