// What the two panels show: the tower panel's next-level texts, module slots,
// level-up button and maximum level; the build panel's strip by card count.
#include <string>
#include <vector>

#include "BuildKit.h"
#include "core/DataAssetDatabase.h"
#include "engine/text/Culture.h"
#include "engine/ui/UIRoot.h"
#include "level/VisualTowerForButtons.h"
#include "modules/ModulePrototype.h"

using namespace game;

namespace {

class PanelsTest : public build_test::BuildKit {};

TEST(TowerPanelText, NextLevelTextMarksRisesAndFallsAndIgnoresTinyChanges) {
    struct Case {
        float now, next;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {120, 150, 0, " [33FFB7]([b]\u21e7[/b]150)[-]"},
        {150, 120, 0, " [ff0000]([b]\u21e9[/b]120)[-]"},
        {7, 7.46f, 1, " [33FFB7]([b]\u21e7[/b]7.5)[-]"},
        {7, 7.05f, 1, ""},
        {7, 7, 0, ""},
        {-5, 5, 0, ""}, // the absolute values are compared
        {2.5f, 3.5f, 0, " [33FFB7]([b]\u21e7[/b]4)[-]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TowerManagerView::NextLevelText(c.now, c.next, c.decimals), c.text) << c.now << " -> " << c.next;
    engine::CultureScope german("de");
    EXPECT_EQ(TowerManagerView::NextLevelText(1000, 1234.5f, 1), " [33FFB7]([b]\u21e7[/b]1234,5)[-]");
}

TEST_F(PanelsTest, ModuleSlotsShowWhatTheLevelSwitchesOnAndWhatTheNextLevelWill) {
    TowerManagerView* v = ManagerView();
    ModulePrototype* a = DataAssetDatabase::Link()->FindModule("DamageUp", 1);
    ModulePrototype* b = DataAssetDatabase::Link()->FindModule("RangeUp", 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const ModuleSet set{a, b, nullptr, b, nullptr};
    struct Case {
        int level;
        std::vector<std::string> frames;
        std::vector<bool> lit;
    };
    const Case cases[] = {
        {1, {"gs_next_level_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame"},
         {false, false, false, false, false}},
        {2, {"gs_active_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame"},
         {true, false, false, false, false}},
        {3, {"gs_active_mod_frame", "gs_next_level_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame"},
         {true, false, false, false, false}},
        {6, {"gs_active_mod_frame", "gs_active_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame", "gs_empty_mod_frame"},
         {true, true, true, false, false}},
        {7, {"gs_active_mod_frame", "gs_active_mod_frame", "gs_empty_mod_frame", "gs_next_level_mod_frame", "gs_empty_mod_frame"},
         {true, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        v->SetModeSprites(c.level, set);
        for (size_t j = 0; j < 5; ++j) {
            EXPECT_EQ(v->modeFrames[j]->spriteName, c.frames[j]) << j;
            EXPECT_FLOAT_EQ(v->ModeSprites[j]->color.r, c.lit[j] ? 1.0f : 0.5f) << j;
        }
        EXPECT_EQ(v->ModeSprites[0]->spriteName, "DamageUp");
        EXPECT_EQ(v->ModeSprites[2]->spriteName, "delete");
    }
}

TEST_F(PanelsTest, TheSelectedTowersValuesAndTheLevelUpButtonFollowTheLevelAndTheEnergy) {
    Build("Side3", 0);
    TapTowerOn("Side3");
    StepSeconds(0.4f);
    TowerBase* t = TowerOn("Side3");
    TowerManagerView* v = ManagerView();
    // Prototype 0 holds a module in slot 0: the next level switches it on.
    EXPECT_EQ(v->modeFrames[0]->spriteName, "gs_next_level_mod_frame");
    const struct {
        const char* path;
        const char* title;
    } stats[] = {{"Stats/Damage", "DAMAGE "}, {"Stats/Speed", "SPEED "}, {"Stats/Range", "RANGE "}, {"Stats/Area", "AREA "}};
    for (const auto& s : stats) EXPECT_EQ(Label(s.path).rfind(s.title, 0), 0u) << Label(s.path);
    EXPECT_NE(Label("Stats/Damage").find("\u21e7"), std::string::npos) << Label("Stats/Damage");
    EXPECT_EQ(Label("Upgrade/Title"), "LEVEL-UP COST");
    EXPECT_EQ(Label("Sell/Button/Title"), "SELL");

    // Short of the cost: the button greys out and lets taps through.
    bank->SpendEnergy(bank->_energy - static_cast<float>(t->LevelUpCost - 1));
    EXPECT_EQ(v->button->spriteName, "button_inactive");
    EXPECT_FALSE(v->col->enabled());
    EXPECT_FLOAT_EQ(v->costLabel->color.g, 0.5f);
    Tap(std::string(TowerPanel) + "/Upgrade/Button");
    EXPECT_EQ(t->MyLevel, 1);
    // Exactly the cost: the level-up succeeds and leaves nothing.
    bank->AddEnergy(1);
    EXPECT_EQ(v->button->spriteName, "button_active");
    ASSERT_TRUE(v->col->enabled());
    Tap(std::string(TowerPanel) + "/Upgrade/Button");
    EXPECT_EQ(t->MyLevel, 2);
    EXPECT_FLOAT_EQ(bank->_energy, 0);

    // At the last level the cost and the button are gone, and no next values are shown.
    bank->AddEnergy(5000);
    while (!t->IsMaxLevel()) t->LevelUp();
    StepSeconds(1.2f); // the panel refreshes once a second
    EXPECT_FALSE(v->button->gameObject()->activeSelf());
    EXPECT_FALSE(v->costLabel->gameObject()->activeSelf());
    EXPECT_EQ(Label("Stats/Damage").find('('), std::string::npos) << Label("Stats/Damage");
    EXPECT_EQ(Label("Level"), "LEVEL " + std::to_string(t->MyLevel));
}

TEST_F(PanelsTest, TheStripEndsAtTheScreensRightEdgeWithTheCardsShown) {
    TowerCreatorView* view = View();
    engine::UIRoot* root = engine::UIRoot::main();
    const float rightEdge = root->activeSize().x * 0.5f;
    // Two slots without a basis: seven cards, the strip's left edge 150 x 7 + 100 inside the right edge.
    std::vector<engine::Ref<Prototype>> list = builder->prototypeList;
    Basis* gauss = list[3]->MyBasis;
    Basis* mortar = list[4]->MyBasis;
    list[3]->MyBasis = nullptr;
    list[4]->MyBasis = nullptr;
    view->InitView(builder, list);
    EXPECT_EQ(view->shownCards(), 7);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Card(i)->gameObject()->activeSelf(), i != 3 && i != 4) << i;
    EXPECT_NEAR(view->towersPack->RootRect().xMin, rightEdge - 1150, 0.5f);
    EXPECT_NEAR(view->towersPack->RootRect().height(), 235, 0.5f);
    // Nine do not fit 1280 units: the strip shrinks so that the first card is on the screen.
    list[3]->MyBasis = gauss;
    list[4]->MyBasis = mortar;
    view->InitView(builder, list);
    EXPECT_EQ(view->shownCards(), 9);
    EXPECT_GE(Card(0)->GetComponent<engine::UIWidget>()->RootRect().xMin, -root->activeSize().x * 0.5f);
    EXPECT_LE(Card(8)->GetComponent<engine::UIWidget>()->RootRect().xMax, rightEdge);
}

} // namespace

namespace {

class CardModelsTest : public build_test::BuildKit {};

TEST_F(CardModelsTest, EachCardShowsItsBasisModelInItsElementColourAndGreysItWhenUnaffordable) {
    const struct {
        int card;
        const char* model;
        engine::Color emission;
    } cases[] = {
        {0, "Gatling", engine::Color(1, 1, 1, 1)},          // no element: white
        {1, "Laser", engine::Color(1, 0, 0.392f, 1)},       // fire
        {4, "Mortar", engine::Color(0, 1, 0.047f, 1)},      // earth; its basis asset is named otherwise
        {7, "GaussPremium", engine::Color(0, 0.463f, 1, 1)} // water
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        TowerProtatypeView* card = Card(c.card);
        VisualTowerForButtons* model = card->currModel.get();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->gameObject()->name, c.model);
        EXPECT_TRUE(model->gameObject()->activeSelf());
        EXPECT_LT((model->transform()->localPosition() - card->transform()->localPosition()).magnitude(), 1e-4f);
        // Every mesh draws the first mesh's own instance, with the element's emission.
        ASSERT_NE(model->mat, nullptr);
        for (const auto& m : model->meshes) EXPECT_EQ(m->sharedMaterial(), model->mat);
        EXPECT_TRUE(model->mat->IsKeywordEnabled("_EMISSION"));
        EXPECT_EQ(model->mat->GetColor("_EmissionColor"), c.emission);
        // The other kinds' models of this card stay hidden.
        int shown = 0;
        for (engine::Transform* t : model->transform()->parent()->children()) shown += t->gameObject()->activeSelf();
        EXPECT_EQ(shown, 1);

        card->ColliderEnabled(false);
        EXPECT_EQ(model->mat->color(), engine::Color(0.2f, 0.2f, 0.2f, 1));
        EXPECT_EQ(model->mat->GetColor("_EmissionColor"), engine::Color(0, 0, 0, 0));
        card->ColliderEnabled(true);
        EXPECT_EQ(model->mat->color(), engine::Color(1, 1, 1, 1));
        EXPECT_EQ(model->mat->GetColor("_EmissionColor"), c.emission);
    }
}

} // namespace
