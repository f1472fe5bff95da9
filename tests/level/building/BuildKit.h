#pragma once
// The building test level, played as the player does: taps go through the UI
// test driver to the spots, the cards, the towers and the panel's buttons.
// The level: a start, two routes to the core (spots A and B on them), one node
// between the core and the exit (spot C), nine spots beside the path, nine
// prototypes of the nine bases, 3000 start energy.
#include <gtest/gtest.h>

#include <string>

#include "battle/TowerBase.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"
#include "engine/ui/UITestDriver.h"
#include "level/DropArea.h"
#include "level/EnergyGenerator.h"
#include "level/PathPoint.h"
#include "level/TowerCreator.h"
#include "level/TowerCreatorView.h"
#include "level/TowerManager.h"
#include "level/TowerManagerView.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace build_test {

class BuildKit : public testing_support::EngineFixture {
protected:
    static constexpr const char* Panel = "UI/BuildPanel";
    static constexpr const char* TowerPanel = "UI/TowerPanel";

    void SetUp() override {
        ASSERT_TRUE(testing_support::UseGameTexts());
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelBuild"));
        // The panels hide themselves on their first frame and take taps until their fades end.
        StepSeconds(0.5f);
        builder = engine::GameObject::Find("Builder")->GetComponent<game::TowerCreator>();
        bank = game::EnergyGenerator::Link.get();
        ASSERT_NE(builder, nullptr);
        ASSERT_NE(bank, nullptr);
        ASSERT_FLOAT_EQ(bank->_energy, 3000);
    }

    engine::GameObject* Find(const std::string& path) const { return driver.FindObject(path); }
    game::DropArea* Spot(const std::string& name) const {
        return Find("DropAreas/" + name)->GetComponent<game::DropArea>();
    }
    game::PathPoint* Node(const std::string& name) const {
        return Find("MainPathPoint/" + name)->GetComponent<game::PathPoint>();
    }
    game::TowerCreatorView* View() const { return Find(Panel)->GetComponent<game::TowerCreatorView>(); }
    game::TowerManager* Manager() const { return Find(TowerPanel)->GetComponent<game::TowerManager>(); }
    game::TowerManagerView* ManagerView() const { return Find(TowerPanel)->GetComponent<game::TowerManagerView>(); }
    game::TowerProtatypeView* Card(int i) const {
        return Find(std::string(Panel) + "/TowersPack/Card" + std::to_string(i))->GetComponent<game::TowerProtatypeView>();
    }
    game::Prototype* Proto(int i) const { return builder->prototypeList.at(static_cast<size_t>(i)).get(); }
    std::string Label(const std::string& path) const {
        return Find(std::string(TowerPanel) + "/" + path)->GetComponent<engine::UILabel>()->text;
    }

    // A tap on an object path, and the frame that delivers it.
    void Tap(const std::string& path) {
        ASSERT_TRUE(driver.Click(path)) << path;
        Step();
    }
    void TapSpot(const std::string& name) { Tap("DropAreas/" + name); }
    void TapCard(int i) { Tap(std::string(Panel) + "/TowersPack/Card" + std::to_string(i)); }
    // Taps the tower standing on a spot; its collider is on once its build-up has ended.
    void TapTowerOn(const std::string& spot) {
        game::TowerBase* t = TowerOn(spot);
        ASSERT_NE(t, nullptr) << spot;
        ASSERT_TRUE(driver.Click(t->gameObject()->HierarchyPath())) << spot;
        Step();
    }
    game::TowerBase* TowerOn(const std::string& spot) const {
        game::DropArea* area = Spot(spot);
        for (engine::Transform* child : Find("UnitsMap")->transform().children())
            if (auto* t = child->gameObject()->GetComponent<game::TowerBase>(); t && t->DropAreaPosition.get() == area)
                return t;
        return nullptr;
    }
    // Selects a spot and builds card i's prototype there; the panel's fades and the tower's build-up run out.
    void Build(const std::string& spot, int card) {
        TapSpot(spot);
        StepSeconds(0.4f);
        TapCard(card);
        StepSeconds(2.0f);
    }

    engine::UITestDriver driver{engine};
    game::TowerCreator* builder = nullptr;
    game::EnergyGenerator* bank = nullptr;
};

} // namespace build_test
