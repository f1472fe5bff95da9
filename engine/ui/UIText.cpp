#include "engine/ui/UIText.h"

#include <cctype>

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

size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

struct Glyph {
    std::string text;
    Color color;
};

std::vector<Glyph> Glyphs(const std::vector<TextRun>& runs) {
    std::vector<Glyph> out;
    for (const TextRun& r : runs)
        for (size_t i = 0; i < r.text.size();) {
            size_t n = std::min(Utf8Length(static_cast<unsigned char>(r.text[i])), r.text.size() - i);
            out.push_back({r.text.substr(i, n), r.color});
            i += n;
        }
    return out;
}

std::string Plain(const std::vector<Glyph>& g, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += g[i].text;
    return s;
}

TextLine MakeLine(const std::vector<Glyph>& g, size_t from, size_t to, int fontSize, UIFont& font) {
    TextLine line;
    for (size_t i = from; i < to; ++i) {
        if (line.runs.empty() || line.runs.back().color != g[i].color) line.runs.push_back({"", g[i].color});
        line.runs.back().text += g[i].text;
    }
    line.width = font.Measure(line.plain(), fontSize);
    return line;
}

} // namespace

std::vector<TextRun> ParseColorTags(const std::string& text, const Color& base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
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
                while (pos < end) {
                    size_t wordEnd = pos;
                    while (wordEnd < end && g[wordEnd].text == " ") ++wordEnd;
                    while (wordEnd < end && g[wordEnd].text != " ") ++wordEnd;
                    if (font.Measure(Plain(g, lineStart, wordEnd), fontSize) > maxWidth) break;
                    lineEnd = pos = wordEnd;
                }
                if (lineEnd == lineStart) {
                    // Not even one word fits: break it between characters (at least one).
                    lineEnd = lineStart + 1;
                    while (lineEnd < end && g[lineEnd].text != " " &&
                           font.Measure(Plain(g, lineStart, lineEnd + 1), fontSize) <= maxWidth)
                        ++lineEnd;
                }
                push(lineStart, lineEnd);
                lineStart = lineEnd;
                while (lineStart < end && g[lineStart].text == " ") ++lineStart;
            }
        }
        paraStart = i + 1;
    }
    if (maxLines > 0 && static_cast<int>(layout.lines.size()) > maxLines) layout.lines.resize(static_cast<size_t>(maxLines));
    for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
    layout.height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
    return layout;
}

} // namespace engine
