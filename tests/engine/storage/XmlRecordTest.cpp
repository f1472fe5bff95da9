/*
 * Records describe their fields to a visitor, and these tests check that the XML writer and reader
 * built on that description agree with a fixed text and with each other. A sample record covers
 * the field kinds and is compared byte for byte, then read back and written again. Further cases
 * pin nil, absent and unknown elements, bit-exact floats, awkward texts and the path and reason
 * given in each error. The last case covers embedded values, which may refer to an object
 * elsewhere when written but own their object once read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/Embedded.h"
#include "engine/storage/XmlRecord.h"

namespace {

enum class Tint { None, Red, Green };
// The value 52 leaves a gap after 0, so names have to be looked up by value and not by position.
// Only the name appears in the XML.
enum class ObjectFlags { None = 0, DontSave = 52 };

// Stands in for a data asset: the engine object's own properties come first.
struct Badge {
    std::string name;
    ObjectFlags hideFlags = ObjectFlags::None;
    Tint tint = Tint::None;
    std::vector<int> costs;
    std::vector<float> factors;

    // Visited ahead of Fields: in the expected text name and hideFlags come before Tint. The
    // visitor gets references, so one description serves both writing and reading.
    template <class V> void ObjectFields(V& v) {
        v("name", name);
        v("hideFlags", hideFlags);
    }
    // The strings given here are the element names, and they need not match the members: tint is
    // written as Tint. Reordering the calls reorders the elements.
    template <class V> void Fields(V& v) {
        v("Tint", tint);
        v("Costs", costs);
        v("Factors", factors);
    }
};

// Holds one field for each way a value can be stored: shared and unique pointers, lists of
// pointers, texts and optional texts, an enum and the plain scalars.
struct Loadout {
    std::shared_ptr<Badge> MainBadge;
    std::vector<std::shared_ptr<Badge>> Extras;
    std::optional<std::string> Id;
    std::vector<std::string> Slots;
    std::vector<std::optional<std::string>> Notes;
    Tint Favourite = Tint::None;
    int Count = 0;
    float Ratio = 0.0f;
    bool Open = false;
    std::unique_ptr<Badge> Spare;

    // The order of these calls is the order of elements in kSampleXml, so a field added or moved
    // here changes the byte-for-byte comparison.
    template <class V> void Fields(V& v) {
        v("MainBadge", MainBadge);
        v("Extras", Extras);
        v("Id", Id);
        v("Slots", Slots);
        v("Notes", Notes);
        v("Favourite", Favourite);
        v("Count", Count);
        v("Ratio", Ratio);
        v("Open", Open);
        v("Spare", Spare);
    }
};

// A minimal record for round trips of a single number or text, where a failure can have no other
// cause.
struct Scalar {
    float Value = 0.0f;
    std::string Text;
    template <class V> void Fields(V& v) {
        v("Value", Value);
        v("Text", Text);
    }
};

} // namespace

// Specialisations of an engine template cannot be declared inside the unnamed namespace, so it is
// closed above and opened again below. They must also come before the first use that needs the
// names of these enums.
template <> struct engine::EnumNames<Tint> {
    static constexpr EnumName<Tint> values[] = {{Tint::None, "None"}, {Tint::Red, "Red"}, {Tint::Green, "Green"}};
};
template <> struct engine::EnumNames<ObjectFlags> {
    static constexpr EnumName<ObjectFlags> values[] = {{ObjectFlags::None, "None"},
                                                        {ObjectFlags::DontSave, "DontSave"}};
};

namespace {

// Id and Spare are left empty on purpose: the expected text has no element for either.
Loadout Sample() {
    Loadout l;
    // 1e-5f is there for its exponent form, which the text spells 1E-05.
    l.MainBadge = std::make_shared<Badge>(Badge{"Ruby", ObjectFlags::None, Tint::Red, {30, -5}, {0.1f, 1e-5f}});
    // The empty lists are written as empty elements, unlike an empty optional field, which is left
    // out.
    l.Extras.push_back(std::make_shared<Badge>(Badge{"Jade", ObjectFlags::DontSave, Tint::Green, {}, {}}));
    // An empty entry and one with markup characters: the first must stay as an element to keep its
    // place, the second must be escaped.
    l.Slots = {"Burn_2", "", "a <b> & c"};
    // Inside a list an empty optional cannot simply be left out, or later entries would move up.
    // It is written as an element marked nil.
    l.Notes = {"first", std::nullopt};
    l.Favourite = Tint::Green;
    l.Count = 3;
    l.Ratio = 1.5f;
    l.Open = true;
    return l;
}

// Compared as raw bytes, so the indentation, the order of the namespace attributes, the space
// before "/>" and the lack of a final line break all count. Reformatting this literal breaks the
// tests that use it.
const char* const kSampleXml = R"(<?xml version="1.0" encoding="utf-8"?>
<Loadout xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <MainBadge>
    <name>Ruby</name>
    <hideFlags>None</hideFlags>
    <Tint>Red</Tint>
    <Costs>
      <int>30</int>
      <int>-5</int>
    </Costs>
    <Factors>
      <float>0.1</float>
      <float>1E-05</float>
    </Factors>
  </MainBadge>
  <Extras>
    <Badge>
      <name>Jade</name>
      <hideFlags>DontSave</hideFlags>
      <Tint>Green</Tint>
      <Costs />
      <Factors />
    </Badge>
  </Extras>
  <Slots>
    <string>Burn_2</string>
    <string />
    <string>a &lt;b&gt; &amp; c</string>
  </Slots>
  <Notes>
    <string>first</string>
    <string xsi:nil="true" />
  </Notes>
  <Favourite>Green</Favourite>
  <Count>3</Count>
  <Ratio>1.5</Ratio>
  <Open>true</Open>
</Loadout>)";

TEST(XmlRecord, WritesTheSerialiserFormatByteForByte) {
    EXPECT_EQ(engine::WriteXmlRecord(Sample()), kSampleXml);
}

TEST(XmlRecord, ReadsBackWhatItWrote) {
    Loadout l = engine::ReadXmlRecord<Loadout>(kSampleXml);
    ASSERT_TRUE(l.MainBadge);
    EXPECT_EQ(l.MainBadge->name, "Ruby");
    EXPECT_EQ(l.MainBadge->tint, Tint::Red);
    EXPECT_EQ(l.MainBadge->costs, (std::vector<int>{30, -5}));
    EXPECT_EQ(l.MainBadge->factors, (std::vector<float>{0.1f, 1e-5f}));
    ASSERT_EQ(l.Extras.size(), 1u);
    EXPECT_EQ(l.Extras[0]->hideFlags, ObjectFlags::DontSave);
    // Not in the text, so it keeps the empty state of the new record; the same goes for Spare.
    EXPECT_FALSE(l.Id);
    EXPECT_EQ(l.Slots, (std::vector<std::string>{"Burn_2", "", "a <b> & c"}));
    EXPECT_EQ(l.Notes, (std::vector<std::optional<std::string>>{"first", std::nullopt}));
    EXPECT_EQ(l.Favourite, Tint::Green);
    EXPECT_EQ(l.Count, 3);
    EXPECT_EQ(l.Ratio, 1.5f);
    EXPECT_TRUE(l.Open);
    EXPECT_FALSE(l.Spare);
    // Writing the record again catches a loss in fields that have no check of their own above,
    // such as the second badge's lists.
    EXPECT_EQ(engine::WriteXmlRecord(l), kSampleXml);
}

TEST(XmlRecord, NilIsReadInBothOfItsSpellings) {
    const char* spellings[] = {"true", "1"};
    for (const char* nil : spellings) {
        SCOPED_TRACE(nil);
        const std::string text = std::string(R"(<Loadout xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)") +
                                 "<Id xsi:nil=\"" + nil + "\" /><Notes><string>first</string><string xsi:nil=\"" +
                                 nil + "\" /></Notes></Loadout>";
        Loadout l;
        // A value is set first so that nil has something to clear. A reader that merely skipped
        // the element would leave "before" in place.
        l.Id = "before";
        engine::ReadXmlRecord(text, l);
        EXPECT_FALSE(l.Id);
        EXPECT_EQ(l.Notes, (std::vector<std::optional<std::string>>{"first", std::nullopt}));
    }
    // Any other value is no nil: the element is an empty text.
    Loadout l = engine::ReadXmlRecord<Loadout>(
        R"(<Loadout xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><Id xsi:nil="false" /></Loadout>)");
    // Present but empty, which differs from no value: the optional holds a text of length zero.
    EXPECT_EQ(l.Id, std::optional<std::string>(""));
}

TEST(XmlRecord, AbsentAndUnknownElementsLeaveFieldsAsTheyWere) {
    Loadout l;
    l.Count = 9;
    l.Id = "kept";
    // Reading into an existing record changes only the fields whose elements are present. Later
    // matches no field and is passed over, so a text with extra elements still loads.
    engine::ReadXmlRecord(R"(<Loadout><Ratio>2</Ratio><Later>new field</Later></Loadout>)", l);
    EXPECT_EQ(l.Count, 9);
    EXPECT_EQ(l.Id, "kept");
    EXPECT_EQ(l.Ratio, 2.0f);
}

TEST(XmlRecord, FloatsReadBackToTheSameBits) {
    // The picked values sit at the edges: 16777217 is not a float and rounds to 16777216, 1e-45f
    // becomes the smallest subnormal, and the rest include a negative zero, the limits and both
    // infinities.
    std::vector<float> values = {0.1f, 1.0f / 3.0f, 0.3f, 16777217.0f, 123456.789f, -0.0f, 1e-45f,
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    while (values.size() < 3000) {
        // Random bit patterns, not random numbers in a range, spread the samples over the
        // exponents and include subnormals.
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN is left out because a text of "NaN" cannot carry its payload bits; it has its own
        // check after the loop.
        if (!std::isnan(f)) values.push_back(f);
    }
    for (float f : values) {
        Scalar s{f, ""};
        Scalar back = engine::ReadXmlRecord<Scalar>(engine::WriteXmlRecord(s));
        // Comparing the bits and not the floats matters for zero: 0.0f == -0.0f holds, so a lost
        // sign would pass a plain comparison.
        uint32_t a, b;
        std::memcpy(&a, &f, sizeof a);
        std::memcpy(&b, &back.Value, sizeof b);
        ASSERT_EQ(a, b) << engine::FormatFloat(f);
    }
    Scalar nan{std::numeric_limits<float>::quiet_NaN(), ""};
    EXPECT_TRUE(std::isnan(engine::ReadXmlRecord<Scalar>(engine::WriteXmlRecord(nan)).Value));
}

TEST(XmlRecord, NumbersAreCultureInvariant) {
    struct Case {
        float value;
        const char* text;
    };
    // The exponent has a sign and at least two digits, negative zero keeps its sign, and the
    // infinities are INF and -INF. The error table further down shows that lower-case inf is
    // refused on reading.
    const Case cases[] = {{0.1f, "0.1"},     {100.0f, "100"},    {-2.5f, "-2.5"},
                          {1e-5f, "1E-05"},  {3e38f, "3E+38"},   {-0.0f, "-0"},
                          {INFINITY, "INF"}, {-INFINITY, "-INF"}, {NAN, "NaN"}};
    for (const Case& c : cases) EXPECT_EQ(engine::FormatFloat(c.value), c.text);
}

TEST(XmlRecord, TextsReadBackExactly) {
    // Each of these is easily damaged. XML parsers turn a raw CR LF into a single LF, so the
    // carriage return must be written as a character reference. A text of one space must not be
    // dropped as layout, and "]]>" may not stand unescaped in character data.
    const std::string texts[] = {"", " ", "  leading and trailing  ", "line\r\nbreaks\n", "tab\there",
                                 "<&>\"']]>", "\xC3\xBC\xC3\xAF\xE2\x82\xAC"};
    for (const std::string& t : texts) {
        Scalar s{0, t};
        EXPECT_EQ(engine::ReadXmlRecord<Scalar>(engine::WriteXmlRecord(s)).Text, t) << engine::WriteXmlRecord(s);
    }
}

TEST(XmlRecord, ValuesWithoutATextFormCannotBeWritten) {
    Loadout unnamed;
    // No entry of EnumNames<Tint> has the value 9, so there is no name to write.
    unnamed.Favourite = static_cast<Tint>(9);
    Loadout control;
    // The bad text is the second entry, so the reported path must end in [1], counted from zero.
    control.Slots = {"ok", "bell\x07"};
    Loadout lastControl; // the highest refused character; a space (0x20) is a text like any other
    lastControl.Slots = {"unit\x1f"};
    struct Case {
        const Loadout* record;
        const char* error;
    };
    const Case cases[] = {
        {&unnamed, "Loadout/Favourite: value 9 of Tint has no name"},
        {&control, "Loadout/Slots[1]: holds control character 7"},
        {&lastControl, "Loadout/Slots[0]: holds control character 31"},
    };
    for (const Case& c : cases) {
        try {
            engine::WriteXmlRecord(*c.record);
            ADD_FAILURE() << "written: " << c.error;
        } catch (const engine::RecordError& e) {
            // Only part of the message is compared, which leaves the writer free to add more
            // around the path and the reason.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// Refused texts come in three groups: not one well-formed root of the right name, a value that
// does not fit its field, and characters the writer would refuse.
TEST(XmlRecord, TextsThatAreNotAValidRecordRaiseRecordError) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 4294967296 is 2^32 and would wrap to 0 in 32 bits, so it must be reported as out of range.
    // 1e99 is a valid number but too large for a float. In the last entry the literal is split
    // after \x02, because the hex escape would otherwise take in the following b.
    const Case cases[] = {
        {"", "Loadout: the text is empty"},
        {"not xml at all", "Loadout: text outside the root element"},
        {"<!-- only a comment -->", "Loadout: no root element"},
        {"<Loadout><Count>3</Count>", "Loadout: not XML"},
        {"<Loadout><Count>3</Loadout>", "Loadout: not XML"},
        {"<Other />", "Loadout: the root element is 'Other'"},
        {"<Loadout /><Loadout />", "Loadout: more than one root element"},
        {"<Loadout />trailing", "Loadout: text outside the root element"},
        {"<Loadout><Count>abc</Count></Loadout>", "Loadout/Count: 'abc' is not a whole number"},
        {"<Loadout><Count>3.5</Count></Loadout>", "Loadout/Count: '3.5' is not a whole number"},
        {"<Loadout><Count>4294967296</Count></Loadout>", "Loadout/Count: '4294967296' is not a whole number in range"},
        {"<Loadout><Count /></Loadout>", "Loadout/Count: '' is not a whole number"},
        {"<Loadout><Count><int>1</int></Count></Loadout>", "Loadout/Count: holds elements"},
        {"<Loadout><Ratio>1,5</Ratio></Loadout>", "Loadout/Ratio: '1,5' is not a number"},
        {"<Loadout><Ratio>inf</Ratio></Loadout>", "Loadout/Ratio: 'inf' is not a number"},
        {"<Loadout><Ratio>1e99</Ratio></Loadout>", "Loadout/Ratio: '1e99' is not a number"},
        {"<Loadout><Open>yes</Open></Loadout>", "Loadout/Open: 'yes' is not true or false"},
        {"<Loadout><Favourite>Purple</Favourite></Loadout>", "Loadout/Favourite: 'Purple' is not a Tint"},
        {"<Loadout><Slots><int>1</int></Slots></Loadout>", "Loadout/Slots[0]: entry is named 'int'"},
        {"<Loadout><Slots>loose text</Slots></Loadout>", "Loadout/Slots: holds text where elements were expected"},
        {"<Loadout><MainBadge>Ruby</MainBadge></Loadout>", "Loadout/MainBadge: holds text where elements"},
        {"<Loadout><MainBadge><Costs><int>1</int><int>x</int></Costs></MainBadge></Loadout>",
         "Loadout/MainBadge/Costs[1]: 'x' is not a whole number"},
        {"<Loadout><Extras><Badge><hideFlags>Hidden</hideFlags></Badge></Extras></Loadout>",
         "Loadout/Extras[0]/hideFlags: 'Hidden' is not a ObjectFlags"},
        // What cannot be written again is not read either: the slot would fail every later save.
        {"<Loadout><Slots><string>bell&#7;</string></Slots></Loadout>",
         "Loadout/Slots[0]: holds control character 7, which XML cannot carry"},
        {"<Loadout><Id>&#x1;</Id></Loadout>", "Loadout/Id: holds control character 1"},
        {"<Loadout><MainBadge><name><![CDATA[a\x02" "b]]></name></MainBadge></Loadout>",
         "Loadout/MainBadge/name: holds control character 2"},
    };
    for (const Case& c : cases) {
        try {
            // A new record is made for each text, so a partly read one cannot affect the next
            // case.
            engine::ReadXmlRecord<Loadout>(c.text);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const engine::RecordError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << "\n  gave: " << e.what();
        }
    }
}

// The sample's badges as embedded values: some live elsewhere, some are the record's own.
struct EmbeddedLoadout {
    // An Embedded either refers to a badge that something else keeps alive or shares ownership of
    // one; get() gives the address in both cases, Owned() gives null for a referred one.
    engine::Embedded<Badge> MainBadge;
    std::vector<engine::Embedded<Badge>> Extras;

    template <class V> void Fields(V& v) {
        v("MainBadge", MainBadge);
        v("Extras", Extras);
    }
};

// The same record holding its badges by shared pointer.
struct SharedLoadout {
    // Gives this type the same root element name as the record above. Without it the two texts
    // would differ at the root and could not be compared.
    static constexpr const char* kRecordName = "EmbeddedLoadout";
    std::shared_ptr<Badge> MainBadge;
    std::vector<std::shared_ptr<Badge>> Extras;

    template <class V> void Fields(V& v) {
        v("MainBadge", MainBadge);
        v("Extras", Extras);
    }
};

TEST(XmlRecord, EmbeddedValuesAreWrittenWhereverTheyLiveAndReadIntoValuesOfTheirOwn) {
    const Loadout sample = Sample();
    // A copy with the same contents but its own address, so the checks can tell the referred badge
    // from the sample's.
    Badge elsewhere = *sample.MainBadge;
    EmbeddedLoadout l;
    l.MainBadge = engine::Embedded<Badge>::Refer(&elsewhere);
    // The null entry tests that a missing badge keeps its place: the list still has two entries
    // after reading.
    l.Extras = {std::make_shared<Badge>(*sample.Extras[0]), nullptr};
    EXPECT_EQ(l.MainBadge.get(), &elsewhere);
    EXPECT_EQ(l.MainBadge.Owned(), nullptr) << "a referred value is not owned";

    SharedLoadout same{sample.MainBadge, {sample.Extras[0], nullptr}};
    const std::string text = engine::WriteXmlRecord(l);
    EXPECT_EQ(text, engine::WriteXmlRecord(same)) << "written as the badges themselves";

    // Read over a record that refers elsewhere: the referred value is never written into.
    elsewhere.costs = {1};
    // The text holds the costs 30 and -5 while the referred badge now holds 1. A reader writing
    // through the reference would overwrite that 1, so it has to make a new badge and point the
    // field at it.
    engine::ReadXmlRecord(text, l);
    EXPECT_EQ(elsewhere.costs, std::vector<int>{1});
    ASSERT_TRUE(l.MainBadge);
    EXPECT_NE(l.MainBadge.get(), &elsewhere);
    EXPECT_EQ(l.MainBadge.Owned().get(), l.MainBadge.get());
    EXPECT_EQ(l.MainBadge->costs, sample.MainBadge->costs);
    ASSERT_EQ(l.Extras.size(), 2u);
    EXPECT_EQ(l.Extras[0]->name, "Jade");
    EXPECT_EQ(l.Extras[1], nullptr);

    // Copies share what the reader made: it lives as long as any of them.
    EmbeddedLoadout copy = l;
    // Drops one owner of the badges that were read. The copy must keep them alive, or the next
    // lines would read freed memory.
    l = EmbeddedLoadout();
    EXPECT_EQ(copy.MainBadge->name, "Ruby");
    EXPECT_EQ(engine::WriteXmlRecord(copy), text);
}

} // namespace
