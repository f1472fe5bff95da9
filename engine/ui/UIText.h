#pragma once
// Label text: markup tags and line layout.
//   "[55ff55]" or "[55ff55cc]" starts a colour, "[-]" returns to the one before
//   (the tags nest as a stack).
//   "[b]...[/b]" is bold, drawn with the font's bold style. The other style tags,
//   "[i]", "[u]", "[s]", "[sub]", "[sup]", "[c]" with their closing tags and
//   "[url=...]...[/url]", are taken out and their text drawn plain.
//   Any other bracket is plain text.
// Tagged colours are tints: the label's own colour multiplies them when drawn.
#include <string>
#include <vector>

#include "engine/util/Math.h"

namespace engine {

class UIFont;

struct TextRun {
    std::string text;
    Color color = Color::white();
    bool bold = false;
};

// Runs of text by colour and weight; untagged text has `base`. No run is empty, and
// neighbours differ in colour or weight.
std::vector<TextRun> ParseColorTags(const std::string& text, const Color& base = Color::white());
// The text without its tags.
std::string StripColorTags(const std::string& text);

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0; // pixels at the layout's font size
    std::string plain() const;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int fontSize = 0;
    int lineHeight = 0;
    int width = 0;  // the widest line
    int height = 0; // lines x line height
};

// Breaks text into lines at "\n" and, with maxWidth > 0, between words (a word longer
// than a line is broken between characters). maxLines > 0 keeps only that many lines.
TextLayout LayoutText(const std::string& text, int fontSize, int maxWidth, int maxLines, UIFont& font);

} // namespace engine
