/*
 * Feeds a table of texts to ModuleSlotKey::Parse and compares the outcome with an expected class
 * name and level, or with no key where the text must be refused. A text that parses is also
 * printed with ToString and parsed again, which ties the two functions together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/ModuleSlotKey.h"

using game::ModuleSlotKey;

namespace {

TEST(ModuleSlotKey, ParsesAndPrintsTheClassAndLevelText) {
    struct Case {
        const char* text;
        std::optional<ModuleSlotKey> key;
        const char* printed; // what the parsed key prints as, when it parses
    };
    // The position of an underscore alone does not mark the split: "A_B_C_7" has its level after
    // the third one, "RangeUp_1_extra" after the first of two.
    const Case cases[] = {
        {"DamageUp_3", ModuleSlotKey{"DamageUp", 3}, "DamageUp_3"},
        {"Mirror_1", ModuleSlotKey{"Mirror", 1}, "Mirror_1"},
        {"AOEUp_10", ModuleSlotKey{"AOEUp", 10}, "AOEUp_10"},
        {"Chain_Shot_2", ModuleSlotKey{"Chain_Shot", 2}, "Chain_Shot_2"}, // a class name with underscores
        {"A_B_C_7", ModuleSlotKey{"A_B_C", 7}, "A_B_C_7"},
        {"RangeUp_1_extra", ModuleSlotKey{"RangeUp", 1}, "RangeUp_1"}, // a tail after the level is ignored
        {"", std::nullopt, ""},
        {"DamageUp", std::nullopt, ""},
        {"DamageUp_", std::nullopt, ""},
        {"DamageUp_x", std::nullopt, ""},
        {"DamageUp_1x", std::nullopt, ""},
        {"DamageUp_1.5", std::nullopt, ""},
        {"DamageUp_ 1", std::nullopt, ""},
        {"DamageUp_99999999999", std::nullopt, ""}, // out of range
        {"_3", std::nullopt, ""},                    // no class
        {"_", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<ModuleSlotKey> got = ModuleSlotKey::Parse(c.text);
        // Stops the test on a mismatch, because the lines below dereference c.key and it may be
        // empty.
        ASSERT_EQ(got.has_value(), c.key.has_value()) << '"' << c.text << '"';
        if (!got) continue;
        EXPECT_EQ(got->className, c.key->className) << c.text;
        EXPECT_EQ(got->level, c.key->level) << c.text;
        EXPECT_EQ(got->ToString(), c.printed) << c.text;
        // Compares keys, not texts, since "RangeUp_1_extra" prints as the shorter "RangeUp_1".
        EXPECT_EQ(ModuleSlotKey::Parse(got->ToString()), got) << "printing and parsing again: " << c.text;
    }
}

} // namespace
