#include <gtest/gtest.h>

#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIText.h"
#include "UIFixture.h"

using namespace engine;

namespace {

std::string Hex(const Color& c) { return c.ToHex(); }

TEST(ColorTags, RunsFollowANestedStack) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> runs; // text, colour
    };
    const Case cases[] = {
        {"plain", {{"plain", "ffffff"}}},
        {"a [55ff55]green[-] b", {{"a ", "ffffff"}, {"green", "55ff55"}, {" b", "ffffff"}}},
        // Nested: the inner pop returns to the outer colour, not to the base.
        {"[ff0000]r[00ff00]g[-]r[-]w", {{"r", "ff0000"}, {"g", "00ff00"}, {"r", "ff0000"}, {"w", "ffffff"}}},
        // A pop with nothing pushed is dropped; the text goes on in the base colour.
        {"x[-]y", {{"xy", "ffffff"}}},
        // Tags without text between them give no empty runs.
        {"[ff0000][00ff00]g", {{"g", "00ff00"}}},
        // Unknown tags and broken ones stay as text.
        {"[x]bold[/x] [12345] [gg0000] [ff66 [url=", {{"[x]bold[/x] [12345] [gg0000] [ff66 [url=", "ffffff"}}},
        // Style tags other than bold are taken out; their text stays with its colour.
        {"[i]a[/i][u]b[/u][s]c[/s][sub]d[/sub][sup]e[/sup][c]f[/c][url=https://x.y/?a=1]g[/url]", {{"abcdefg", "ffffff"}}},
        {"[ff0000][i]r[/i][-]w", {{"r", "ff0000"}, {"w", "ffffff"}}},
        {"cost [ff6666]15%[-]", {{"cost ", "ffffff"}, {"15%", "ff6666"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextRun> runs = ParseColorTags(c.text);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_EQ(Hex(runs[i].color), c.runs[i].second);
        }
    }
}

TEST(ColorTags, AlphaTagsAndStripping) {
    std::vector<TextRun> runs = ParseColorTags("[ff000080]half[-]", Color(0.5f, 0.5f, 0.5f, 1.0f));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(StripColorTags("[55ff55]+10[-] [b]gold[/b] [x]"), "+10 gold [x]");
    // The base colour is what untagged text and a full pop give.
    runs = ParseColorTags("a[ff0000]b[-]c", Color(0.5f, 0.5f, 0.5f, 1.0f));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[2].color, Color(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST(ColorTags, BoldRunsNestAndKeepTheirColour) {
    std::vector<TextRun> runs = ParseColorTags("a [b]b[55ff55]c[-][b]d[/b]e[/b] f[/b]g");
    struct Want {
        const char* text;
        const char* color;
        bool bold;
    } want[] = {{"a ", "ffffff", false}, {"b", "ffffff", true}, {"c", "55ff55", true}, {"de", "ffffff", true},
                {" fg", "ffffff", false}}; // a stray closing tag changes nothing
    ASSERT_EQ(runs.size(), std::size(want));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, want[i].text);
        EXPECT_EQ(Hex(runs[i].color), want[i].color);
        EXPECT_EQ(runs[i].bold, want[i].bold) << want[i].text;
    }
}

TEST(TextLayout, FixedMetricsCanBeForcedAndBoldIsMeasuredBold) {
    UIFont& font = UIFont::Default();
    {
        FixedTextMetricsScope fixed;
        EXPECT_TRUE(UIFont::fixedMetrics());
        EXPECT_EQ(font.Measure("abcd", 20), 44); // 4 x 20 x 0.55
        EXPECT_EQ(font.Measure("абвг", 20), 44); // per character, not per byte
        EXPECT_EQ(font.LineHeight(20), 24);
        TextLayout l = LayoutText("[b]ab[/b]cd", 20, 0, 0, font);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].width, 24 + 22); // the bold pair is wider
        EXPECT_EQ(l.lines[0].plain(), "abcd");
    }
    EXPECT_FALSE(UIFont::fixedMetrics());
    if (!font.available()) GTEST_SKIP() << "no font installed";
    EXPECT_GT(font.Measure("Wave", 30, true), font.Measure("Wave", 30, false));
    TextLayout plain = LayoutText("Wave", 30, 0, 0, font), bold = LayoutText("[b]Wave[/b]", 30, 0, 0, font);
    EXPECT_GT(bold.width, plain.width);
}

TEST(TextLayout, CharactersTheMainFontLacksComeFromTheFallbackFont) {
    UIFont& font = UIFont::Default();
    if (!font.available()) GTEST_SKIP() << "no font installed";
    if (!font.hasFallback()) GTEST_SKIP() << "no fallback font installed";
    auto pieces = font.Pieces("Wave 波 웨이브!", 20);
    ASSERT_EQ(pieces.size(), 5u);
    const char* want[] = {"Wave ", "波", " ", "웨이브", "!"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pieces[i].first, want[i]);
        // Odd pieces are the fallback font's.
        EXPECT_EQ(pieces[i].second == pieces[0].second, i % 2 == 0) << want[i];
    }
    // Drawn glyphs are measured, not the main font's missing-glyph boxes.
    EXPECT_GT(font.Measure("波波波波", 20), font.Measure("....", 20));
}

TEST(TextLayout, WrapsBetweenWordsWithinTheWidth) {
    UIFont& font = UIFont::Default();
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    const int width = font.Measure("the quick brown", 20);
    TextLayout l = LayoutText(text, 20, width, 0, font);
    ASSERT_GT(l.lines.size(), 2u);
    std::string joined;
    for (const TextLine& line : l.lines) {
        EXPECT_LE(line.width, width) << line.plain();
        EXPECT_NE(line.plain().front(), ' ');
        EXPECT_NE(line.plain().back(), ' ');
        joined += (joined.empty() ? "" : " ") + line.plain();
    }
    EXPECT_EQ(joined, text); // nothing lost but the breaking spaces
    EXPECT_EQ(l.height, static_cast<int>(l.lines.size()) * l.lineHeight);

    // Explicit breaks, an empty line kept, a word longer than the line broken inside.
    l = LayoutText("one\n\ntwo", 20, 0, 0, font);
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1].plain(), "");
    l = LayoutText("abcdefghijklmnopqrstuvwxyz", 20, font.Measure("abcdefgh", 20), 0, font);
    EXPECT_GT(l.lines.size(), 2u);
    for (const TextLine& line : l.lines) EXPECT_FALSE(line.plain().empty());
    // Colours survive wrapping, tags cost no width.
    l = LayoutText("[ff0000]red words[-] and white words", 20, font.Measure("red words and", 20), 2, font);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].runs[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(l.lines[0].width, font.Measure(l.lines[0].plain(), 20));
}

class LabelTest : public ui_test::UIFixture {};

// Chinese has no spaces: a line may end after any ideograph, but never just before
// closing punctuation nor just after opening punctuation; Korean breaks at its spaces.
TEST(TextLayout, ChineseBreaksBetweenCharactersKeepingPunctuationAttached) {
    FixedTextMetricsScope fixed;
    UIFont& font = UIFont::Default();
    const int size = 20, per = font.Measure("x", size);
    const struct {
        const char* text;
        int chars; // the line width in characters
        std::vector<std::string> lines;
    } cases[] = {
        // The sentence after a Latin word fills the first line instead of starting a new one.
        {"安装 Foo 后回来领取奖励", 9, {"安装 Foo 后回", "来领取奖励"}},
        // "。" stays with the character before it; "（" with the one after it.
        {"领取奖励。奖励仅发放一次", 4, {"领取奖", "励。奖励", "仅发放一", "次"}},
        {"领取（奖励）仅一次", 3, {"领取", "（奖", "励）仅", "一次"}},
        // Digits and their sign are one word between ideographs.
        {"返还70%的能量", 5, {"返还70%", "的能量"}},
        {"길 옆의 빈자리를 눌러", 6, {"길 옆의", "빈자리를", "눌러"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l = LayoutText(c.text, size, c.chars * per, 0, font);
        std::vector<std::string> got;
        for (const TextLine& line : l.lines) got.push_back(line.plain());
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(LabelTest, OverflowModesSizeTheTextOrTheWidget) {
    auto* label = Make("Label", &rootObject->transform())->AddComponent<UILabel>();
    label->text = "a long line of text that does not fit";
    label->fontSize = 30;
    label->SetDimensions(200, 40);

    label->overflowMethod = UILabelOverflow::ShrinkContent;
    Vector2 printed = label->printedSize();
    EXPECT_LE(printed.x, 200.0f);
    EXPECT_LE(printed.y, 40.0f);
    EXPECT_LT(label->ProcessText().fontSize, 30);

    label->overflowMethod = UILabelOverflow::ClampContent;
    const TextLayout& clamped = label->ProcessText();
    EXPECT_EQ(clamped.fontSize, 30);
    EXPECT_LE(clamped.height, 40);

    label->overflowMethod = UILabelOverflow::ResizeHeight;
    label->ProcessText();
    EXPECT_EQ(label->width, 200);
    EXPECT_GT(label->height, 40);

    label->overflowMethod = UILabelOverflow::ResizeFreely;
    label->text = "[55ff55]12[-]\nthree";
    printed = label->printedSize();
    EXPECT_EQ(label->width, static_cast<int>(printed.x));
    EXPECT_EQ(label->height, 2 * label->ProcessText().lineHeight);
    EXPECT_EQ(label->width, UIFont::Default().Measure("three", 30));

    // A label that follows its text is hit at its new size without being drawn first.
    label->gameObject()->AddComponent<ui_test::Recorder>();
    label->text = "a much longer text than before";
    Vector2 right = root->UIToScreen({UIFont::Default().Measure(label->text, 30) * 0.45f, 0});
    EXPECT_EQ(engine.System<UIInput>().Raycast(right), label->gameObject());
}

} // namespace
