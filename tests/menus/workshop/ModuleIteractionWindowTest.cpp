// The module interaction window: the stat lines it reads from a module's
// description text, every number formatted (whole numbers too), the counters
// of contributing modules, and the copy icons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/text/Localization.h"
#include "menus/ModuleIteractionWindow.h"
#include "support/WorkshopKit.h"

using namespace game;

namespace {

using Line = ModuleIteractionLabelData;

// Checks the window at two levels. Line::Parse is called directly on single description lines to
// pin down label, number format, colour tag and contributor counters. The window itself is then
// opened by a broadcast with a whole description, to see which icons and lines appear. The
// expected labels come from the same localization table the parser uses, so the tests do not
// depend on the wording.
class InteractionWindow : public testing_support::WorkshopKit {};

TEST_F(InteractionWindow, EveryLineFormOfTheDescriptionText) {
    const std::string duration = engine::Localization::Get("modules/Duration");
    const std::string sell = engine::Localization::Get("modules/sellPersent");
    const std::string share = engine::Localization::Get("modules/DamagePercentage");
    const std::string cost = engine::Localization::Get("modules/AddOnCost");
    struct Case {
        std::string line;
        std::string text;
        // Each pair is the counter's text followed by the name of the module that contributes it,
        // in the order of the line.
        std::vector<std::pair<std::string, std::string>> counters;
    };
    // In the long DamagePercentage line the first number is the total, 0.25 or 25%, and each later
    // number belongs to the name after its bar: 0.5 with DamageHeatUp, 0.25 with DamageUp.
    // Duration prints its number as it is, while sellPersent multiplies by 100, so 1 becomes 100%.
    // AddOnCost turns the colours round, as a higher cost is the bad direction.
    const std::vector<Case> cases = {
        {"CreationChance:0.5", engine::Localization::Get("modules/CreationChance") + ": [55ff55]50%", {}},
        // Whole numbers and fractions above 1 are numbers too.
        {"Duration:15", duration + ": [55ff55]15 ", {}},
        {"sellPersent:1", sell + ": [55ff55]100%", {}},
        {"sellPersent:1.5", sell + ": [55ff55]150%", {}},
        {"sellPersent:0.75", sell + ": [55ff55]75%", {}},
        {"AddOnCost:0.25", cost + ": [ff5555]25%", {}},
        {"AddOnCost:-0.25", cost + ": [55ff55]-25%", {}},
        {"DamagePercentage:0.25:0.5|DamageHeatUp:0.25|DamageUp",
         share + ": [55ff55]25%",
         {{"[55ff55]+50%", "DamageHeatUp"}, {"[55ff55]+25%", "DamageUp"}}},
        {"EnergyOnKillBonus:0.5|EnergyOnKill", engine::Localization::Get("modules/EnergyOnKillBonus"), {{"[55ff55]+50%", "EnergyOnKill"}}},
        {"|LevelUp|LevelUp:x2", engine::Localization::Get("modules/|LevelUp|LevelUp"), {{": [55ff55]x2", "LevelUp"}}},
        {"|LevelUp|LevelUp", "[55ff55]" + engine::Localization::Get("modules/|LevelUp|LevelUp"), {}},
        {"NotWorking", "[ff5555]" + engine::Localization::Get("modules/NotWorking"), {}},
        {"Duration:abc", duration + ": [55ff55]abc", {}},
        // A malformed contributor ends the counters; those before it stay.
        {"DamagePercentage:0.25:0.5|DamageUp:bad", share + ": [55ff55]25%", {{"[55ff55]+50%", "DamageUp"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The second argument is the number of counters available, and 4 is more than any of these
        // lines needs.
        const Line::Parsed p = Line::Parse(c.line, 4);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.counters, c.counters);
    }
    EXPECT_EQ(Line::Parse("DamagePercentage:0.25:0.5|DamageHeatUp:0.25|DamageUp", 1).counters.size(), 1u)
        << "more contributors than counters: the rest are left out";
}

TEST_F(InteractionWindow, TheWindowShowsCopiesAndEachLineOnce) {
    const std::string I = "MenuUI/Workshop/Interaction";
    ASSERT_FALSE(Shown(I)) << "hidden until asked";
    // The first line names the module and the two numbers ask for 2 copies and 1 mirror, hence
    // three icons. The repeated Duration line is kept once, and the line break at the end adds no
    // empty entry.
    Messenger<std::string, int, int>::Broadcast(GameEvents::ShowIteractionWindow,
                                                std::string("DamageUp\nDuration:15\nDuration:15\nsellPersent:1\n"), 2, 1, kQuiet);
    Step(2);
    ASSERT_TRUE(Shown(I));
    std::vector<std::string> icons;
    // Only visible icons are collected, so the comparison covers their number and order as well as
    // their sprites.
    for (int i = 0; i < 5; ++i)
        if (Shown(I + "/Mod" + std::to_string(i))) icons.push_back(Get<engine::UISprite>(I + "/Mod" + std::to_string(i))->spriteName);
    EXPECT_EQ(icons, (std::vector<std::string>{"DamageUp", "DamageUp", "Mirror"}));
    auto* window = Get<ModuleIteractionWindow>(I);
    EXPECT_EQ(window->save, (std::vector<std::string>{"Duration:15", "sellPersent:1"}));
    int shownLines = 0;
    // An entry may be null, so it is tested before its object is asked; each active line adds 1.
    for (auto& view : window->list) shownLines += view && view->gameObject()->activeSelf();
    EXPECT_EQ(shownLines, 2);
    // No frame is run afterwards: the window has to be hidden by the time the broadcast returns.
    Messenger<std::string, int, int>::Broadcast(GameEvents::ShowIteractionWindow, std::string(""), 1, 0, kQuiet);
    EXPECT_FALSE(Shown(I)) << "an empty text hides it";
}

} // namespace
