/*
 * Pins down the engine's text and number rules through tables of input and expected output:
 * upper-casing, list order, form encoding, and formatting and parsing per culture. The cases share
 * no state, so they can run in any order. Expected strings are compared as UTF-8 bytes, which
 * makes the encoding of the source literals part of the test. Parsing is tested both on
 * hand-written text and on what the formatters produce, so a change to a separator has to be made
 * on both sides to keep the last test passing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/NumberFormat.h"
#include "engine/text/TextRules.h"

using namespace engine;

namespace {

const Culture& C(const char* name) { return *Culture::Find(name); }
// Named because a no-break space looks like a plain one in a literal; the Russian case needs it
// between the digit groups.
const std::string kNbsp = "\u00a0";

TEST(TextRules, UpperCaseOfLatinAndCyrillicKeepsEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Wave 3/10", "WAVE 3/10"},
        {"волна ёж", "ВОЛНА ЁЖ"},
        {"Welle über Straße", "WELLE ÜBER STRAßE"}, // ß has no one-letter upper case
        {"façade þÿ", "FAÇADE ÞŸ"},
        {"łódź ı", "ŁÓDŹ I"},
        {"ґанок її", "ҐАНОК ЇЇ"},
        {"波 3 [55ff55]ok[-]", "波 3 [55FF55]OK[-]"},
        {"÷ \u00b5", "÷ \u039c"}, // the micro sign upper-cases to the Greek capital mu
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
    // Bytes that are not UTF-8 pass through untouched.
    EXPECT_EQ(ToUpper(std::string("a\xff" "b\xd0", 4)), std::string("A\xff" "B\xd0", 4));
}

TEST(TextRules, SortedListsCompareByUpperCaseThenLowerFirstThenBytes) {
    std::vector<std::string> names{"Zeta", "alpha", "Beta", "beta", "Альфа", "альфа", "ALPHA", "Alpha", "b", "Ägir"};
    std::sort(names.begin(), names.end(), TextLess{});
    // alpha, Alpha and ALPHA tie in upper case, so the first differing letter decides, lower case
    // first: a before A, then l before L. Ägir follows Zeta since accented letters are not folded
    // to their base letter.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Alpha", "ALPHA", "b", "beta", "Beta", "Zeta", "Ägir", "альфа",
                                               "Альфа"}));
    EXPECT_EQ(CompareText("same", "same"), 0);
    EXPECT_LT(CompareText("ab", "abc"), 0);
    EXPECT_GT(CompareText("B", "a"), 0);
}

TEST(TextRules, FormEncodingForLinks) {
    EXPECT_EQ(UrlEncodeForm("Feedback Vornak"), "Feedback+Vornak");
    EXPECT_EQ(UrlEncodeForm("a-b_c.d*e~f"), "a-b_c.d*e%7Ef");
    EXPECT_EQ(UrlEncodeForm("x=1&y=2?#/"), "x%3D1%26y%3D2%3F%23%2F");
    // One letter gives two escapes because the encoding works on UTF-8 bytes, not on characters.
    EXPECT_EQ(UrlEncodeForm("ж"), "%D0%B6");
    EXPECT_EQ(UrlEncodeForm(""), "");
}

TEST(TextRules, FixedDecimalsHaveNoGroupSeparators) {
    struct Case {
        double value;
        int decimals;
        const char* en;
        const char* de;
    } cases[] = {
        {1234.5, 1, "1234.5", "1234,5"},
        {1234567.891, 2, "1234567.89", "1234567,89"},
        {-1234.25, 1, "-1234.3", "-1234,3"},
        {0.045, 2, "0.05", "0,05"},
        {2.5, 0, "3", "3"},
        {12.0, 0, "12", "12"},
    };
    // Halves round away from zero: 2.5 gives 3 and -1234.25 gives -1234.3, where rounding to even
    // would give 2 and -1234.2.
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals, C("en")), c.en);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, C("de")), c.de);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, C("ru")), c.de); // no no-break space either
    }
    EXPECT_EQ(FormatFixed(0.045f, 2, C("en")), "0.05"); // single precision first to 7 digits
    EXPECT_EQ(FormatNumber(1234.5, 1, C("en")), "1,234.5"); // the grouped form is unchanged
}

TEST(TextRules, NumbersParseInTheCultureTheyAreWrittenIn) {
    struct Case {
        const char* culture;
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"en", "0.5", true, 0.5},
        {"en", " -12.25 ", true, -12.25},
        {"en", "+3", true, 3},
        {"en", "1,234.5", true, 1234.5},
        {"en", "1.5E-05", true, 1.5e-5},
        {"en", ".5", true, 0.5},
        {"en", "0,5", false, 0},
        {"de", "0,5", true, 0.5},
        {"de", "0.5", false, 0},
        {"de", "1.234,5", true, 1234.5},
        {"ru", "1" + kNbsp + "234,5", true, 1234.5},
        {"en", "", false, 0},
        {"en", "-", false, 0},
        {"en", "x2", false, 0},
        {"en", "2x", false, 0},
        {"en", "1e", false, 0},
        {"en", ",5", false, 0},
        {"en", "1,,5", false, 0},
        {"en", "1,2345", false, 0}, // groups are of three
        {"en", "12,345,678", true, 12345678},
    };
    for (const Case& c : cases) {
        std::optional<double> v = ParseNumber(c.text, C(c.culture));
        EXPECT_EQ(v.has_value(), c.ok) << c.culture << " '" << c.text << "'";
        // Guards the dereference: a wrong verdict is already reported above, and an empty optional
        // has no value to compare.
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    // What the culture writes, it reads back.
    for (const char* culture : {"en", "de", "fr", "ru"})
        for (double x : {0.0, 0.2, -7.5, 123456.75}) {
            // The comparison is exact, so the sample values must fit in two decimals; 123456.75
            // also puts a group separator into the text.
            EXPECT_EQ(ParseNumber(FormatNumber(x, 2, C(culture)), C(culture)), x) << culture;
            EXPECT_EQ(ParseNumber(FormatGeneral(x, C(culture)), C(culture)), x) << culture;
        }
}

} // namespace
