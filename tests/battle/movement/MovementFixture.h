#pragma once
// The small test levels of content/scenes (TestLevelWalk, TestLevelFly) and walkers on them.
#include <gtest/gtest.h>

#include "battle/Movement.h"
#include "engine/content/Content.h"
#include "engine/nav/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace movement_test {

class LevelFixture : public testing_support::EngineFixture {
protected:
    void Load(const char* scene) {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, scene));
        core = engine::GameObject::Find("PointOfPath_down");
        exit = engine::GameObject::Find("PointOfPath_upSpawn");
        ASSERT_TRUE(core && exit);
        game::Movement::CorePosition = &core->transform();
        game::Movement::ExitPosotion = &exit->transform();
        engine::NavMeshHit hit;
        engine::NavMesh::SamplePosition(engine::GameObject::Find("UnitsPool")->transform().position(), hit, 3,
                                        engine::NavMesh::AllAreas);
        game::Movement::SpawnPoint = hit.position;
    }

    // A unit's walking part with a solid capsule (gate nodes see it), its agent switched on.
    game::Movement* Walker(engine::Vector3 at, bool fly = false, float speed = 10) {
        engine::GameObject* go = Make("Unit");
        go->transform().SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        auto* m = go->AddComponent<game::Movement>();
        m->SetHasFly(fly);
        m->SetMoveSpeed(speed);
        m->Agent()->acceleration = 100;
        m->Agent()->SetEnabled(true);
        return m;
    }

    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        a.y = b.y = 0;
        return (a - b).magnitude();
    }
    // Steps until the walker is within `d` of `goal` (ground distance), at most `seconds`.
    bool WalkUntilNear(game::Movement* m, engine::Vector3 goal, float d = 1.0f, float seconds = 6) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            if (Flat(m->transform()->position(), goal) < d) return true;
        }
        return false;
    }

    engine::GameObject* core = nullptr;
    engine::GameObject* exit = nullptr;
};

} // namespace movement_test
