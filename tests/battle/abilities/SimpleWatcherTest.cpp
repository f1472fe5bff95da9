// The watcher zone: entries of its side in order, exits and deaths announced once,
// objects of other sides ignored but never left subscribed, and Clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/SimpleWatcher.h"
#include "engine/physics/SphereCollider.h"
#include "engine/object/World.h"

using namespace game;
using namespace battle_test;

namespace {

// Walks units through a trigger sphere of radius 2 and compares two records: the names still in
// the watcher's list, and a log of the passes it announced to a listener. The list tells who is
// inside now and the log tells what was said and in which order, so a removal without an
// announcement shows up. The fixture builds the zone and hooks the listener up before any unit
// exists, so the log misses nothing.
class PassRecorder : public engine::Component {
public:
    std::vector<std::string> passes;
    void Listen(SimpleWatcher& w) { w.AddUnitPassed({this, &PassRecorder::OnPassed}); }

private:
    void OnPassed(IBaseControl* unit, bool entered) {
        // The event hands over an interface without a name, so the name is read from the object
        // behind it; a unit that is no Base is logged as "?".
        auto* base = dynamic_cast<Base*>(unit);
        passes.push_back(std::string(entered ? "in " : "out ") + (base ? base->gameObject()->name : "?"));
    }
};

class SimpleWatcherTest : public BattleFixture {
protected:
    SimpleWatcher* watcher = nullptr;
    PassRecorder* recorder = nullptr;

    void SetUp() override {
        engine::GameObject* zone = Make("Zone");
        auto* sphere = zone->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 2;
        watcher = zone->AddComponent<SimpleWatcher>();
        watcher->Side = kUnitSide;
        recorder = Make("Recorder")->AddComponent<PassRecorder>();
        recorder->Listen(*watcher);
    }

    // A unit of the given side standing outside the zone.
    Unit Outside(const std::string& name, int side = kUnitSide) {
        // x = 10 is well past the radius of 2, so making a unit causes no entry.
        Unit u = MakeUnit(name, {10, 0, 0});
        u.base->SetSide(side);
        return u;
    }
    void MoveTo(Unit& u, float x) {
        u.go->transform().SetPosition({x, 0, 0});
        Step(2);
    }
    // Skips entries that no longer resolve to a Base, so an empty result does not prove an empty
    // list; tests of Clear look at units itself.
    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (const auto& u : watcher->units)
            if (auto* b = dynamic_cast<Base*>(u.get())) out.push_back(b->gameObject()->name);
        return out;
    }
};

TEST_F(SimpleWatcherTest, ListsEntriesOfItsSideInOrderAndAnnouncesExits) {
    EXPECT_EQ(watcher->MyCollider.get(), watcher->GetComponent<engine::Collider>());
    Unit a = Outside("A"), b = Outside("B"), tower = Outside("Other side", kTowerSide);
    MoveTo(a, 0.5f);
    MoveTo(tower, 0);
    MoveTo(b, -0.5f);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A", "B"}));
    MoveTo(a, 10);
    MoveTo(tower, 10);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(recorder->passes, (std::vector<std::string>{"in A", "in B", "out A"}));
}

TEST_F(SimpleWatcherTest, DeathInsideCountsAsLeavingOnce) {
    Unit a = Outside("A");
    MoveTo(a, 0);
    // No step follows: the unit must be off the list by the time the killing call returns.
    a.target->DieMotherFuckerDie();
    EXPECT_TRUE(Listed().empty());
    MoveTo(a, 10); // the corpse walks out: no second leaving
    EXPECT_EQ(recorder->passes, (std::vector<std::string>{"in A", "out A"}));
}

TEST_F(SimpleWatcherTest, ClearForgetsUnitsAndHandlers) {
    Unit a = Outside("A"), b = Outside("B");
    MoveTo(a, 0);
    watcher->Clear();
    EXPECT_TRUE(watcher->units.empty());
    // Neither this death nor B's entry reaches the log, yet B is listed: Clear drops the listeners
    // but the zone keeps watching.
    a.target->DieMotherFuckerDie();
    MoveTo(b, 0);
    EXPECT_EQ(recorder->passes, (std::vector<std::string>{"in A"}));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"B"}));
}

TEST_F(SimpleWatcherTest, ADisabledZoneStartsAfreshWhenEnabledAgain) {
    Unit a = Outside("A");
    MoveTo(a, 0);
    watcher->gameObject()->SetActive(false);
    // The list empties without an "out A", and A enters again later without having moved.
    EXPECT_TRUE(watcher->units.empty());
    watcher->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"A"})); // fresh entry, not listed twice
    EXPECT_EQ(recorder->passes, (std::vector<std::string>{"in A", "in A"}));
}

// Objects of other sides are heard for their deaths too; a destroyed zone must not be called back.
TEST_F(SimpleWatcherTest, DestroyedZoneIsNotCalledByALaterDeath) {
    Unit foe = Outside("Foe", kTowerSide), own = Outside("Own");
    MoveTo(foe, 0);
    MoveTo(own, 0);
    engine::Destroy(watcher->gameObject());
    Step(1);
    foe.target->DieMotherFuckerDie();
    own.target->DieMotherFuckerDie();
    // The recorder sits on its own object, so its log outlives the zone.
    EXPECT_EQ(recorder->passes, (std::vector<std::string>{"in Own"}));
}

} // namespace
