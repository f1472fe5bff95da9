#pragma once
// A campaign of the test's own for the menus: n missions "Field1".."FieldN"
// in the data-asset registry (restored afterwards), a MissionManager over
// them, stored progress by table, and the game's menu templates under a UI
// root, with the game's content and the English texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DataAssetDatabase.h"
#include "core/Mission.h"
#include "engine/content/Content.h"
#include "engine/object/World.h"
#include "engine/storage/XmlRecord.h"
#include "engine/text/Localization.h"
#include "engine/ui/UIRoot.h"
#include "menus/MissionManager.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace testing_support {

class MissionFieldFixture : public EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseGameContentInEnglish(engine));
        engine::Content& content = engine.System<engine::Content>();
        db = game::DataAssetDatabase::Link();
        ASSERT_NE(db, nullptr);
        saved = db->MyMissions;
        if (engine::GameObject* registry = content.LoadTemplate("Services/AssetRegistry")) engine::Instantiate(*registry);
        ui = Make("MenuUI");
        ui->AddComponent<engine::UIRoot>();
    }
    void TearDown() override {
        db->MyMissions = saved;
        game::MissionManager::Link.Reset();
    }

    // Missions 1..n, each with a challenge when `challenge(level)` says so.
    void UseMissions(int n, bool (*challenge)(int) = nullptr) {
        db->MyMissions.clear();
        missions.clear();
        for (int level = 1; level <= n; ++level) {
            auto m = std::make_unique<game::Mission>();
            m->name = "Field" + std::to_string(level);
            m->LevelName = m->name;
            m->Level = level;
            m->Gold = 100;
            m->CrystalPerStar = 10;
            m->StartEnergy = 90 + level;
            m->CountSoul = 10;
            m->HaveChalange = challenge && challenge(level);
            m->StartEnergyChallenge = 140 + level;
            m->CountSoulChallenge = 5;
            db->MyMissions.push_back(m.get());
            missions.push_back(std::move(m));
        }
    }
    game::MissionManager* MakeManager() {
        auto* go = Make("MissionManager");
        go->SetActive(false);
        auto* m = go->AddComponent<game::MissionManager>();
        for (auto& mission : missions) m->listMission.push_back(mission.get());
        go->SetActive(true);
        return m;
    }
    void StoreProgress(int level, int stars, int hardStars = 0, bool challenge = false) {
        game::MissionItem item;
        item.LevelName = "Field" + std::to_string(level);
        item.LevelKey = game::MissionManager::MissionKey(item.LevelName, level);
        item.Level = level;
        item.Stars = stars;
        item.StarsInHardMode = hardStars;
        item.CompliteChallenge = challenge;
        settings->SetString(item.LevelKey, engine::WriteXmlRecord(item));
        settings->SetInt("clear_start", 0);
    }
    // An instance of a game template under the UI root.
    engine::GameObject* Place(const std::string& path, engine::GameObject* parent = nullptr) {
        engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate(path);
        EXPECT_NE(tpl, nullptr) << path;
        if (!tpl) return nullptr;
        return engine::Instantiate(*tpl, &(parent ? parent : ui)->transform());
    }

    game::DataAssetDatabase* db = nullptr;
    std::vector<game::Mission*> saved;
    std::vector<std::unique_ptr<game::Mission>> missions;
    engine::GameObject* ui = nullptr;
};

} // namespace testing_support
