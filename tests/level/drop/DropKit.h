#pragma once
// The drop test level: a walk graph with two routes from the start to the core
// (the first one over a bridge), one node between the core and the exit, spots
// on the nodes, one beside the path, one inactive, and the bridge's pseudo spot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "level/DropArea.h"
#include "level/DropZonesController.h"
#include "level/PathBlockerDropArea.h"
#include "level/PathPoint.h"
#include "level/TowerCreator.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace drop_test {

class DropKit : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelDrop"));
        builder = engine::GameObject::Find("Builder")->GetComponent<game::TowerCreator>();
        ASSERT_NE(builder, nullptr);
        game::Messenger<>::AddListener(game::GameEvents::ReloadMovement,
                                       {engine::DelegateKey{this, "reload"}, [this] { ++reloads; }});
        game::Messenger<game::DropArea*>::AddListener(
            game::GameEvents::CLICK_DROP_AREA,
            {engine::DelegateKey{this, "click"}, [this](game::DropArea* a) { clicks.push_back(a); }});
    }
    void TearDown() override {
        game::Messenger<>::RemoveListener(game::GameEvents::ReloadMovement,
                                          {engine::DelegateKey{this, "reload"}, [] {}});
        game::Messenger<game::DropArea*>::RemoveListener(game::GameEvents::CLICK_DROP_AREA,
                                                         {engine::DelegateKey{this, "click"}, [](game::DropArea*) {}});
    }

    static game::DropArea* Spot(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find("DropAreas/" + name);
        return go ? go->GetComponent<game::DropArea>() : nullptr;
    }
    static game::PathPoint* Node(const std::string& name) {
        return engine::GameObject::Find("MainPathPoint/" + name)->GetComponent<game::PathPoint>();
    }
    static void GameStart() {
        game::Messenger<>::Broadcast(game::GameEvents::GAME_STAR, game::MessengerMode::DONT_REQUIRE_LISTENER);
    }

    game::TowerCreator* builder = nullptr;
    int reloads = 0;
    std::vector<game::DropArea*> clicks;
};

} // namespace drop_test
