/*
 * Checks that records survive the trip to JSON text and back, and that bad input raises
 * RecordError. Each record type lists its members in a Fields template, and the library passes in
 * a visitor that either writes or reads them, so one list serves both directions. The tests
 * compare exact text, reread values and error messages that name the failing member.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"

namespace {

// The numbers 0 to 3 are what the JSON holds, so reordering the values would change the meaning of
// stored text.
enum class Mode { Normal, Hard, Trial, Endless };
} // namespace

// A specialization cannot be declared inside the unnamed namespace, which is why that namespace is
// closed before this and reopened after.
template <> struct engine::EnumNames<Mode> {
    static constexpr engine::EnumName<Mode> values[] = {
        {Mode::Normal, "Normal"}, {Mode::Hard, "Hard"}, {Mode::Trial, "Trial"}, {Mode::Endless, "Endless"}};
};

namespace {

struct Play {
    int Level = 0;
    Mode MissionType = Mode::Normal;
    int Tries = 0;
    bool hasWon = false;
    // The strings here are the JSON names, and the order of the calls is the order in the text.
    template <class V> void Fields(V& v) {
        v("Level", Level);
        v("MissionType", MissionType);
        v("Tries", Tries);
        v("hasWon", hasWon);
    }
};

struct Asset {
    std::string name;
    int hideFlags = 0;
    float Weight = 0.0f;
    // These members are written ahead of those from Fields, as name, hideFlags, Weight in the
    // expected text shows.
    template <class V> void ObjectFields(V& v) {
        v("name", name);
        v("hideFlags", hideFlags);
    }
    template <class V> void Fields(V& v) { v("Weight", Weight); }
};

struct Journal {
    std::string Title;
    std::vector<Play> Plays;
    std::vector<float> Times;
    std::optional<Asset> Badge;
    std::unique_ptr<Asset> Missing;
    template <class V> void Fields(V& v) {
        v("Title", Title);
        v("Plays", Plays);
        v("Times", Times);
        v("Badge", Badge);
        v("Missing", Missing);
    }
};

TEST(JsonRecord, WritesCompactMembersInFieldOrderWithEnumsAsNumbers) {
    EXPECT_EQ(engine::WriteJsonRecord(Play{12, Mode::Hard, 3, true}),
              R"({"Level":12,"MissionType":1,"Tries":3,"hasWon":true})");

    // Missing stays null and is left out of the text altogether. Floats are written briefly, 0.1f
    // as 0.1, but a whole one keeps its ".0".
    Journal j;
    j.Title = "q\"uote";
    j.Plays = {{-1, Mode::Endless, 1, false}};
    j.Times = {0.1f, 2.0f, 1e-5f};
    j.Badge = Asset{"Ruby", 0, 0.3f};
    EXPECT_EQ(engine::WriteJsonRecord(j),
              R"({"Title":"q\"uote","Plays":[{"Level":-1,"MissionType":3,"Tries":1,"hasWon":false}],)"
              R"("Times":[0.1,2.0,1e-05],"Badge":{"name":"Ruby","hideFlags":0,"Weight":0.3}})");
}

TEST(JsonRecord, ReadsBackWhatItWroteAndKeepsAbsentMembers) {
    Journal j;
    j.Title = "t";
    j.Plays = {{5, Mode::Trial, 2, true}, {6, Mode::Normal, 0, false}};
    // One third and the largest float show that the short form still has enough digits to give
    // back exactly the same value.
    j.Times = {1.0f / 3.0f, std::numeric_limits<float>::max()};
    j.Badge = Asset{"Jade", 4, 0.7f};
    const std::string text = engine::WriteJsonRecord(j);
    Journal back = engine::ReadJsonRecord<Journal>(text);
    EXPECT_EQ(engine::WriteJsonRecord(back), text);
    EXPECT_EQ(back.Times, j.Times);
    EXPECT_EQ(back.Plays[0].MissionType, Mode::Trial);
    EXPECT_EQ(back.Badge->name, "Jade");
    EXPECT_FALSE(back.Missing);

    // Reading into an existing record changes just the members present: Tries goes from 4 to 9,
    // Level stays 7, and the unknown member is skipped.
    Play p{7, Mode::Hard, 4, true};
    engine::ReadJsonRecord(R"({"Tries":9,"unknown":[1,2]})", p);
    EXPECT_EQ(p.Level, 7);
    EXPECT_EQ(p.Tries, 9);
}

TEST(JsonRecord, InvalidTextsAndValuesRaiseRecordError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "Play: the text is empty"},
        {"{\"Level\":", "Play: not JSON"},
        {"[1,2]", "Play: is not an object"},
        {R"({"Level":"5"})", "Play/Level: is not a whole number"},
        {R"({"Level":5.5})", "Play/Level: is not a whole number"},
        {R"({"Level":99999999999})", "Play/Level: number out of range"},
        {R"({"hasWon":1})", "Play/hasWon: is not true or false"},
        {R"({"MissionType":"Hard"})", "Play/MissionType: is not a whole number"},
        {R"({"MissionType":77})", "Play/MissionType: 77 is not a Mode"},
        {R"({"MissionType":-1})", "Play/MissionType: -1 is not a Mode"},
    };
    for (const Case& c : cases) {
        try {
            engine::ReadJsonRecord<Play>(c.text);
            ADD_FAILURE() << "read: " << c.text;
        } catch (const engine::RecordError& e) {
            // Searching for a part lets the message carry more detail than the table lists.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << "\n  gave: " << e.what();
        }
    }
    EXPECT_THROW(engine::ReadJsonRecord<Journal>(R"({"Plays":{}})"), engine::RecordError);
    // 1e99 fits a double but lies far beyond the largest float, about 3.4e38.
    EXPECT_THROW(engine::ReadJsonRecord<Journal>(R"({"Times":[1e99]})"), engine::RecordError);

    // JSON has no notation for infinity, and the byte 0xFF never occurs in UTF-8, so both records
    // must be refused when written.
    Journal notFinite;
    notFinite.Times = {std::numeric_limits<float>::infinity()};
    EXPECT_THROW(engine::WriteJsonRecord(notFinite), engine::RecordError);
    Journal notUtf8;
    notUtf8.Title = "\xFF";
    EXPECT_THROW(engine::WriteJsonRecord(notUtf8), engine::RecordError);
}

} // namespace
