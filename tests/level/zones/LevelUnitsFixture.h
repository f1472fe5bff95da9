#pragma once
// A small level with the unit pool: enemy units taken out, held still, moved
// into zones (the zones move, the units stay), killed or sent out by the exit.
#include <gtest/gtest.h>

#include <string>

#include "battle/Movement.h"
#include "battle/Path.h"
#include "battle/UnitBase.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "level/UnitPoolSpawner.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace testing_support {

class LevelUnitsFixture : public EngineFixture {
protected:
    void LoadLevel(const std::string& scene) {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, scene));
        pool = game::UnitPoolSpawner::Link.get();
        ASSERT_NE(pool, nullptr);
        game::Movement::CorePosition = &engine::GameObject::Find("PointOfPath_down")->transform();
        game::Movement::ExitPosotion = &engine::GameObject::Find("PointOfPath_upSpawn")->transform();
        stats.SetStats(3, 100, 7, game::ModelEnum::Default, nullptr, game::ArmorType::NORMAL, 0);
        path = engine::GameObject::Find("Path")->GetComponent<game::Path>();
    }

    // A unit out of the pool, spawned, not yet attackable, standing still at `at`.
    game::UnitBase* TakeOut(engine::Vector3 at, bool withAttackPoint = true) {
        game::UnitBase* u = pool->SpawnUnitInPosition(stats, path, 0, at, false, 1, false, false);
        Step(2);
        u->SpawnEnd();
        u->StopMovement();
        if (withAttackPoint) u->SetAttackPoint(u->transform()->GetChild(0));
        else u->SetAttackPoint(nullptr);
        Step(1);
        return u;
    }
    void Kill(game::UnitBase* u) { u->myTarget()->DieMotherFuckerDie(); }
    // The view's part of a death: one second after its start.
    void EndDeath(game::UnitBase* u) {
        Step(1);
        u->DieEnd();
        Step(1);
    }
    // Moves a zone's object over a point and lets the physics step see it.
    void MoveTo(engine::GameObject* go, engine::Vector3 at) {
        go->transform().SetPosition(at);
        Step(2);
    }

    game::UnitPoolSpawner* pool = nullptr;
    game::Path* path = nullptr;
    game::UnitStats stats;
};

} // namespace testing_support
