#pragma once
// The tower test level with a tower kind's view template on the build spot and
// units walking the path past it. Attack starts go through the tower's own
// relay, as its gun sends them, with hit callbacks that record when and where
// each hit lands.
#include <string>
#include <vector>

#include "battle/TowerAI.h"
#include "battle/tower/TowerKit.h"
#include "engine/loop/Time.h"

namespace kinds_test {

// Reaches the tower's attack-start relay, which only its guns call.
struct Relay : game::TowerBase {
    using game::TowerBase::OnAttackStartEvent;
};

struct Hit {
    int id;
    int64_t frame;
    float duration;
    float percentage;
    engine::Vector3 point;
};

struct Sound {
    std::string name;
    float volume;
    bool loop;
    bool start;
};

template <class V> struct Kind {
    game::TowerBase* tower = nullptr;
    game::ModuleAttacker* gun = nullptr;
    V* view = nullptr;
    engine::GameObject* go = nullptr;
};

class KindScene : public tower_test::TowerScene {
protected:
    void SetUp() override {
        TowerScene::SetUp();
        const game::Messenger<std::string, float>::Handler once{engine::DelegateKey{this, "sound"},
                                                                [this](std::string n, float v) {
                                                                    sounds.push_back({n, v, false, true});
                                                                }};
        const game::Messenger<std::string, float, bool>::Handler loop{
            engine::DelegateKey{this, "loop"},
            [this](std::string n, float v, bool s) { sounds.push_back({n, v, true, s}); }};
        game::Messenger<std::string, float>::AddListener(game::GameEvents::PlaySound, once);
        game::Messenger<std::string, float, bool>::AddListener(game::GameEvents::PlayLoopSound, loop);
        removeSounds_ = [once, loop] {
            game::Messenger<std::string, float>::RemoveListener(game::GameEvents::PlaySound, once);
            game::Messenger<std::string, float, bool>::RemoveListener(game::GameEvents::PlayLoopSound, loop);
        };
    }
    void TearDown() override {
        if (removeSounds_) removeSounds_();
        TowerScene::TearDown();
    }

    // Places the kind's template on the spot and runs frames until its spawn dissolve has ended.
    // With `quiet` the tower's AI is switched off then, so only the test's attack starts reach the view.
    template <class V> Kind<V> BuildKind(const std::string& name, bool quiet = true) {
        Kind<V> k;
        engine::GameObject* tpl = engine.System<engine::Content>().LoadTemplate("Towers/" + name);
        EXPECT_NE(tpl, nullptr) << name;
        if (!tpl) return k;
        engine.world().BeginBatch();
        k.go = engine::Instantiate(*tpl, &engine::GameObject::Find("UnitsMap")->transform());
        k.go->transform().SetPosition(spot->transform()->position());
        k.tower = k.go->template GetComponent<game::TowerBase>();
        k.view = k.go->template GetComponentInChildren<V>();
        k.tower->Init(proto, game::CurrentDropAreaBonus::None);
        k.tower->DropAreaPosition = spot;
        engine.world().EndBatch();
        spot->SetAvailiable(false);
        spot->SetObstacle(true, true);
        k.gun = k.tower->Gun();
        Step(3, 0.02f);
        EXPECT_TRUE(k.tower->isSpawned);
        if (quiet) k.go->template GetComponent<game::TowerAI>()->SetTurnedOn(false);
        return k;
    }

    // A unit that has walked from the pool until it is within `range` of the tower.
    game::UnitBase* UnitNearTower(float range) {
        game::UnitBase* u = TakeOutUnit();
        for (int i = 0; i < 1000 && Flat(u->myTarget()->GlobalPosition()).magnitude() > range; ++i) Step(1, 0.02f);
        EXPECT_LE(Flat(u->myTarget()->GlobalPosition()).magnitude(), range);
        return u;
    }
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }
    // Views draw in their Update and units walk later in the frame: within one frame's walk.
    static constexpr float kOneFrameWalk = 0.1f;
    static testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float tolerance = kOneFrameWalk) {
        const float d = engine::Vector3::Distance(a, b);
        if (d <= tolerance) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is " << d << " from ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
    }

    // An attack start as the tower's gun sends it, with a callback that records its hit.
    template <class V> void StartAttack(Kind<V>& k, game::ITarget* target, engine::Vector3 point = {}) {
        const int id = nextId_++;
        (k.tower->*(&Relay::OnAttackStartEvent))(k.gun, point, target,
                                                 [this, id](float duration, float percentage, engine::Vector3 p) {
                                                     hits.push_back({id, engine::Time::frameCount(), duration,
                                                                     percentage, p});
                                                 });
    }

    int SoundCount(const std::string& name, bool loop = false, bool start = true) const {
        int n = 0;
        for (const Sound& s : sounds) n += s.name == name && s.loop == loop && s.start == start;
        return n;
    }
    static int64_t Frame() { return engine::Time::frameCount(); }

    std::vector<Hit> hits;
    std::vector<Sound> sounds;

private:
    int nextId_ = 0;
    std::function<void()> removeSounds_;
};

} // namespace kinds_test
