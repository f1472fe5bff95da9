// The encyclopedia on the game's own panel: which articles are listed, which
// one opens, the read marks and the last article kept across openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/content/Content.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIFixture.h"
#include "menus/EncyclopediaListItem.h"
#include "menus/EncyclopediaPanel.h"
#include "menus/MissionItem.h"
#include "menus/MissionManager.h"
#include "support/GameContent.h"
#include "support/PlayerState.h"

using namespace game;

namespace {

// Runs the real panel template with the game's texts, while each test sets its own articles and
// its own number of completed missions. Stored values are reached through settings, and the counts
// the panel broadcasts are kept in readCounts.
class EncyclopediaTest : public ui_test::UIFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::UseGameContentInEnglish(engine));
        engine::Content& content = engine.System<engine::Content>();
        missions = Make("Missions")->AddComponent<MissionManager>();
        // The static link is set by hand because other code finds the manager through it. TearDown
        // resets it, so it does not outlive this fixture.
        MissionManager::Link = missions;
        engine::GameObject* tpl = content.LoadTemplate("Menu/Encyclopedia");
        ASSERT_NE(tpl, nullptr);
        panel = engine::Instantiate(*tpl, &rootObject->transform())->GetComponent<EncyclopediaPanel>();
        ASSERT_NE(panel, nullptr);
        Messenger<int>::AddListener(GameEvents::ReadEncyclopedia, {this, &EncyclopediaTest::OnRead});
        Step(1);
    }
    void TearDown() override {
        // Object and method must be the same pair as in SetUp, since that pair identifies the
        // listener. Left registered, it would call into a destroyed fixture.
        Messenger<int>::RemoveListener(GameEvents::ReadEncyclopedia, {this, &EncyclopediaTest::OnRead});
        MissionManager::Link.Reset();
    }
    void OnRead(int count) { readCounts.push_back(count); }

    void Completed(int count) { testing_support::SetPlayedMissions(*missions, count, 3); }
    // Articles named after their keys, listed from `level` on, at `position`.
    void Articles(std::vector<std::tuple<std::string, int, int>> list) {
        // Replaces whatever articles the template brought along. It changes only the data, so the
        // rows follow when the panel is shown.
        panel->listEncyclopediaData.clear();
        for (auto& [key, level, position] : list) {
            encyclopediaData d;
            d.encyclopediaKey = key;
            d.encyclopediaMessage = key + "_text";
            d.level = level;
            d.position = position;
            panel->listEncyclopediaData.push_back(d);
        }
    }
    // Keys of the rows in the order the panel holds them; empty slots in its list are passed over.
    std::vector<std::string> Listed() const {
        std::vector<std::string> keys;
        for (const auto& r : panel->listEncyclopediaItems)
            if (r) keys.push_back(r->key);
        return keys;
    }
    bool Open() const { return panel->gameObject()->activeSelf(); }
    std::string Selected() const { return panel->selected() ? panel->selected()->key : ""; }
    // False also when the article has no row, so a false alone does not prove that it was read;
    // the tests ask for articles that are listed.
    bool NoticeOn(const std::string& key) const {
        EncyclopediaListItem* row = panel->GetListItem(key);
        return row && row->notice && row->notice->activeSelf();
    }

    MissionManager* missions = nullptr;
    EncyclopediaPanel* panel = nullptr;
    std::vector<int> readCounts;
};

// Level 0 is not free from the start: an article needs more completed missions than its level, so
// this one needs one and there are none.
TEST_F(EncyclopediaTest, WithoutACompletedMissionNothingIsListedAndItClosesAtOnce) {
    Articles({{"core", 0, 0}});
    panel->Show();
    Step(1);
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(Open());
    EXPECT_FALSE(panel->haveNewEncyclopediaData());
}

TEST_F(EncyclopediaTest, ListsByPositionTheArticlesUnlockedByCompletedMissions) {
    Completed(2);
    // Two completed missions open levels 0 and 1. Sorted by position that gives 3, 3, 5, although
    // grunt comes first in the data.
    Articles({{"grunt", 1, 5}, {"modules", 2, 0}, {"core", 0, 3}, {"energy", 0, 3}});
    panel->Show();
    Step(1);
    // Equal positions keep their order; level 2 needs a third mission.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"core", "energy", "grunt"}));
    EXPECT_EQ(panel->GetListItem("core")->title->text, engine::Localization::Get("Encyclopedia/core"));
}

TEST_F(EncyclopediaTest, OpensAtTheFirstArticleThenAtTheOneReadLast) {
    Completed(1);
    Articles({{"energy", 0, 2}, {"core", 0, 1}, {"laser", 0, 3}});
    // Asked before the first Show: the answer comes from the data and the stored marks and needs
    // no rows.
    EXPECT_TRUE(panel->haveNewEncyclopediaData());
    panel->Show();
    Step(1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Selected(), "core");
    // Opening an article already counts as reading it, so its notice is gone without a tap while
    // the others keep theirs.
    EXPECT_FALSE(NoticeOn("core"));
    EXPECT_TRUE(NoticeOn("energy"));
    EXPECT_EQ(panel->descLabel->text, engine::Localization::Get("Encyclopedia/core_text"));

    // A real tap on the laser row.
    engine::Vector2 at;
    ASSERT_TRUE(driver.ScreenPointOf(*panel->GetListItem("laser")->gameObject(), at));
    // The click goes in at a screen point, so the row has to be visible and hittable; a direct
    // call to ReadKey would not show that.
    driver.ClickAt(at);
    Step(1);
    EXPECT_EQ(Selected(), "laser");
    EXPECT_FALSE(panel->GetListItem("core")->selector->activeSelf());
    EXPECT_TRUE(panel->GetListItem("laser")->selector->activeSelf());

    panel->Hide();
    panel->Show();
    Step(1);
    EXPECT_EQ(Selected(), "laser");
    // Core and laser are read by now, energy is not, so there is still something new. Reading it
    // through ReadKey brings the answer to false.
    EXPECT_TRUE(panel->haveNewEncyclopediaData());
    panel->ReadKey("energy");
    EXPECT_FALSE(panel->haveNewEncyclopediaData());
}

TEST_F(EncyclopediaTest, ReadMarksNeverOverwriteOtherStoredKeys) {
    Completed(1);
    // Article keys that collide with keys other parts of the game keep.
    Articles({{"MUSIC", 0, 0}, {"clear_start", 0, 1}});
    // The values are chosen so that a read mark of 1 written under the bare key would show: 7 and
    // 0 would both change.
    settings->SetInt("MUSIC", 7);
    settings->SetInt("clear_start", 0);
    panel->Show();
    // Show has already opened MUSIC, the first by position, so with this call both articles carry
    // a mark.
    panel->ReadKey("clear_start");
    EXPECT_EQ(settings->GetInt("MUSIC", -1), 7);
    EXPECT_EQ(settings->GetInt("clear_start", -1), 0);
    // The marks live under the key with a prefix in front, which keeps an article called MUSIC
    // apart from the setting of that name.
    EXPECT_EQ(settings->GetInt("encyclopedia_read_MUSIC", 0), 1);
    EXPECT_EQ(settings->GetInt("encyclopedia_read_clear_start", 0), 1);
    EXPECT_TRUE(panel->isReadEncyclopedia("MUSIC"));
    EXPECT_FALSE(panel->isReadEncyclopedia("unknown"));
    // The article opened last is stored by its bare key, as a value and not as a name, so it
    // cannot collide with a setting.
    EXPECT_EQ(settings->GetString(EncyclopediaPanel::SaveEncyclopediaKey), "clear_start");
}

TEST_F(EncyclopediaTest, LastArticleNoLongerListedOpensAtTheFirstInstead) {
    Completed(1);
    Articles({{"core", 0, 0}, {"modules", 5, 1}});
    // Level 5 needs six completed missions and there is one, so the stored article has no row and
    // the panel has to fall back to the first.
    settings->SetString(EncyclopediaPanel::SaveEncyclopediaKey, "modules");
    panel->Show();
    Step(1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Selected(), "core");
    // A second opening, now that the first has stored core in place of the unlisted article.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(Open());
}

TEST_F(EncyclopediaTest, TenthDistinctArticleReportsTen) {
    Completed(1);
    std::vector<std::tuple<std::string, int, int>> list;
    // One article more than the ten needed, so that ten is a count of what was read and not the
    // length of the list.
    for (int i = 0; i < 11; ++i) list.emplace_back("a" + std::to_string(i), 0, i);
    Articles(list);
    panel->Show();
    // Show has read a0 and the loop adds a1 to a9: ten different articles, with a10 left unread.
    for (int i = 1; i < 10; ++i) panel->ReadKey("a" + std::to_string(i));
    // Read for the second time: the count stays at 10 but is broadcast again. That is why 10 turns
    // up twice below, once for a9 and once here.
    panel->ReadKey("a3");
    ASSERT_FALSE(readCounts.empty());
    EXPECT_EQ(readCounts.back(), 10);
    EXPECT_EQ(std::count(readCounts.begin(), readCounts.end(), 10), 2);
}

TEST_F(EncyclopediaTest, AtlasPictureWinsOverTexture) {
    Completed(1);
    Articles({{"core", 0, 0}, {"energy", 0, 1}});
    panel->listEncyclopediaData[0].atlas = engine::UIAtlas::Load("Main");
    panel->listEncyclopediaData[0].sprite_name = "star";
    // The first article gets both kinds of picture, so the test can tell which one wins. The
    // second has a texture alone and must use the other widget.
    panel->listEncyclopediaData[0].encyclopediaTexture = std::make_shared<engine::Texture>();
    panel->listEncyclopediaData[0].scale = {2, 2, 1};
    panel->listEncyclopediaData[1].encyclopediaTexture = std::make_shared<engine::Texture>();
    panel->listEncyclopediaData[1].scale = {1, 1, 1};
    panel->listEncyclopediaData[1].vector3 = {10, 20, 0};
    panel->Show();
    EXPECT_TRUE(panel->mainSprite->gameObject()->activeSelf());
    EXPECT_FALSE(panel->mainTexture->gameObject()->activeSelf());
    EXPECT_EQ(panel->mainSprite->spriteName, "star");
    // The width of the texture widget serves as the measure for the height of both pictures, so a
    // change of that width in the template resizes the sprite too.
    EXPECT_EQ(panel->mainSprite->height, panel->mainTexture->width);
    EXPECT_FLOAT_EQ(panel->mainSprite->transform()->localScale().x, 2);
    // Changing the article has to swap the two widgets as well; otherwise the star would stay on
    // top of the new picture.
    panel->ReadKey("energy");
    EXPECT_FALSE(panel->mainSprite->gameObject()->activeSelf());
    EXPECT_TRUE(panel->mainTexture->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->mainTexture->transform()->localPosition().y, 20);
    EXPECT_EQ(panel->mainTexture->height, panel->mainTexture->width);
}

} // namespace
