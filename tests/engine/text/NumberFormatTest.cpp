/*
 * Numbers are turned into text in three forms, and these tests pin the digits of each: a general
 * form of limited precision, a shortest form that reads back exactly, and a fixed number of
 * decimals with grouped thousands. Float and double overloads round differently, so the tables say
 * which one to call. A culture supplies the separators, either passed in or taken from the current
 * one, which a scope object replaces and restores. The last tests cover how a culture is found by
 * name and from the environment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

using namespace engine;

namespace {

// Find gives null for an unknown language, so this may be called only with names that exist.
const Culture& C(const char* name) { return *Culture::Find(name); }
// The Russian group separator is a no-break space. It is spelled as an escape because it looks
// just like an ordinary space in the source.
const std::string kNbsp = "\u00a0";

} // namespace

TEST(NumberFormat, GeneralSinglePrecisionForm) {
    struct Case {
        float value;
        const char* en;
        const char* de;
    };
    // Seven significant digits at most: 1234567 fits as it stands, while 12345678 needs eight and
    // becomes 1.234568E+07. Small values change to an exponent between 0.0001 and 0.00001.
    // Negative zero loses its sign here.
    const Case cases[] = {
        {0.2f, "0.2", "0,2"},
        {0.1f + 0.2f, "0.3", "0,3"},
        {1.0f / 3.0f, "0.3333333", "0,3333333"},
        {2.0f / 3.0f, "0.6666667", "0,6666667"},
        {-1.5f, "-1.5", "-1,5"},
        {100.0f, "100", "100"},
        {1234567.0f, "1234567", "1234567"},
        {12345678.0f, "1.234568E+07", "1,234568E+07"},
        {123.456f, "123.456", "123,456"},
        {0.0001f, "0.0001", "0,0001"},
        {0.00001f, "1E-05", "1E-05"},
        {0.000012345f, "1.2345E-05", "1,2345E-05"},
        {1e20f, "1E+20", "1E+20"},
        {-0.0f, "0", "0"},
        {std::numeric_limits<float>::max(), "3.402823E+38", "3,402823E+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value, Culture::Invariant()), c.en) << c.en;
        EXPECT_EQ(FormatGeneral(c.value, C("en")), c.en) << c.en;
        EXPECT_EQ(FormatGeneral(c.value, C("de")), c.de) << c.en;
        EXPECT_EQ(FormatGeneral(c.value, C("ru")), c.de) << c.en; // no group separators in this form
    }
    EXPECT_EQ(FormatGeneral(std::nanf("")), "NaN");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(NumberFormat, GeneralDoubleFormHasFifteenDigits) {
    // The double sum is really 0.30000000000000004; rounding to fifteen digits hides the error.
    // The same limit decides the layout: 123456789012345 has fifteen digits and stays plain, 1e15
    // has sixteen and gets an exponent.
    EXPECT_EQ(FormatGeneral(0.1 + 0.2, C("en")), "0.3");
    EXPECT_EQ(FormatGeneral(0.07 * 100, C("en")), "7");
    EXPECT_EQ(FormatGeneral(1.0 / 3.0, C("de")), "0,333333333333333");
    EXPECT_EQ(FormatGeneral(1e15, C("en")), "1E+15");
    EXPECT_EQ(FormatGeneral(123456789012345.0, C("en")), "123456789012345");
}

TEST(NumberFormat, RoundTripFormIsShortest) {
    struct Case {
        double value;
        bool single;
        const char* en;
    };
    // The digits needed depend on the type: a third as a float takes eight, one more than the
    // general form allows. 0.1 + 0.2 as a double shows all seventeen, since fewer would read back
    // as another value.
    const Case cases[] = {
        {30.0, true, "30"},
        {7.5, true, "7.5"},
        {0.1, true, "0.1"},
        {1.0 / 3.0, true, "0.33333334"},
        {16777216.0, true, "1.6777216E+07"},
        {0.1 + 0.2, false, "0.30000000000000004"},
        {1e-7, false, "1E-07"},
        {-2.25, false, "-2.25"},
    };
    for (const Case& c : cases) {
        // The cast selects the float overload. Passing the double would give the digits of a
        // double instead.
        std::string text = c.single ? FormatRoundTrip(static_cast<float>(c.value), C("en"))
                                    : FormatRoundTrip(c.value, C("en"));
        EXPECT_EQ(text, c.en);
        // It reads back as the same value.
        if (c.single) EXPECT_EQ(std::strtof(text.c_str(), nullptr), static_cast<float>(c.value)) << c.en;
        else EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << c.en;
    }
    EXPECT_EQ(FormatRoundTrip(7.5f, C("fr")), "7,5");
}

TEST(NumberFormat, FixedDecimalsWithGroupSeparators) {
    struct Case {
        double value;
        bool single;
        int decimals;
        const char* en;
        std::string de, ru;
    };
    // Floats are first rounded to seven digits and then to the decimals asked for, so 0.005f gives
    // 0.01 while 0.044999 stays below the half and gives 0.04. Rounding can carry into a new
    // group, as 999.96 becomes 1,000.0, and a negative value that rounds to zero loses its minus.
    const Case cases[] = {
        {1234.5, false, 1, "1,234.5", "1.234,5", "1" + kNbsp + "234,5"},
        {1234567.891, false, 2, "1,234,567.89", "1.234.567,89", "1" + kNbsp + "234" + kNbsp + "567,89"},
        {0.5, true, 1, "0.5", "0,5", "0,5"},
        {0.045, true, 2, "0.05", "0,05", "0,05"},
        {0.005, true, 2, "0.01", "0,01", "0,01"}, // 0.005f is 0.00499999989, which reads 0.005000000 at 7 digits
        {0.044999, true, 2, "0.04", "0,04", "0,04"},
        {999.96, true, 1, "1,000.0", "1.000,0", "1" + kNbsp + "000,0"},
        {-1234.25, false, 1, "-1,234.3", "-1.234,3", "-1" + kNbsp + "234,3"}, // halves away from zero
        {2.5, false, 0, "3", "3", "3"},
        {-0.001, true, 2, "0.00", "0,00", "0,00"},
        {0.0, false, 1, "0.0", "0,0", "0,0"},
        {123.0, false, 3, "123.000", "123,000", "123,000"},
        {1e-10, false, 2, "0.00", "0,00", "0,00"},
    };
    for (const Case& c : cases) {
        // Chooses the overload once, so that the three culture checks below exercise the same one.
        auto f = [&](const Culture& culture) {
            return c.single ? FormatNumber(static_cast<float>(c.value), c.decimals, culture)
                            : FormatNumber(c.value, c.decimals, culture);
        };
        EXPECT_EQ(f(C("en")), c.en);
        EXPECT_EQ(f(C("de")), c.de) << c.en;
        EXPECT_EQ(f(C("ru")), c.ru) << c.en;
    }
}

TEST(NumberFormat, ACopyIncreaseOfCriticalStrikeShowsInTwoDecimals) {
    // Chance after one copy of 0.1 at half strength: 1 - (1 - 0.1)(1 - 0.1 * 0.5) = 0.145.
    float own = 0.1f, copy = 0.1f, ssp = 0.5f;
    float chance = 1.0f - (1.0f - own) * (1.0f - copy * ssp);
    // The gain is 0.145 - 0.1 = 0.045, which two decimals show as 0.05. One decimal shows 0.0, as
    // if the copy had done nothing.
    EXPECT_EQ(FormatNumber(chance - own, 2, C("en")), "0.05");
    EXPECT_EQ(FormatNumber(chance - own, 1, C("en")), "0.0");
}

TEST(Culture, FoundByLanguageAndSetForAScope) {
    // The territory and encoding are ignored, with either an underscore or a hyphen after the
    // language.
    EXPECT_EQ(Culture::Find("de_DE.UTF-8")->name, "de");
    EXPECT_EQ(Culture::Find("ru-RU")->name, "ru");
    // The empty name is a culture of its own, the invariant one; only an unknown name gives null.
    EXPECT_EQ(Culture::Find("")->name, "");
    EXPECT_EQ(Culture::Find("xx"), nullptr);
    EXPECT_EQ(Culture::Current().name, "");
    {
        CultureScope scope("de");
        EXPECT_EQ(FormatGeneral(0.2f), "0,2");
        EXPECT_EQ(FormatNumber(1234.5, 1), "1.234,5");
        {
            CultureScope inner(Culture::Invariant());
            EXPECT_EQ(FormatGeneral(0.2f), "0.2");
        }
        // The end of the inner scope must bring back the German culture that was current before
        // it, not the invariant default.
        EXPECT_EQ(FormatRoundTrip(0.2f), "0,2");
    }
    EXPECT_EQ(FormatGeneral(0.2f), "0.2");
    EXPECT_THROW(CultureScope("xx"), std::invalid_argument);
}

TEST(Culture, TakenFromTheEnvironment) {
    const char* saved[3];
    const char* vars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    for (int i = 0; i < 3; ++i) saved[i] = std::getenv(vars[i]);
    // The values are copied because setenv and unsetenv may invalidate what getenv returned. After
    // that the saved pointers serve only to tell an unset variable from an empty one.
    std::string keep[3];
    for (int i = 0; i < 3; ++i)
        if (saved[i]) keep[i] = saved[i];

    // Removed first because it would override both of the others. Then LC_NUMERIC wins over LANG,
    // LANG counts once LC_NUMERIC is gone, and the C locale gives the invariant culture.
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "ru_RU.UTF-8", 1);
    setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().name, "ru");
    unsetenv("LC_NUMERIC");
    EXPECT_EQ(Culture::FromEnvironment().name, "en");
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().name, "");

    // A variable that was unset is removed again, not set to an empty text, so later tests find
    // the environment as it was.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(vars[i], keep[i].c_str(), 1);
        else unsetenv(vars[i]);
    }
}
