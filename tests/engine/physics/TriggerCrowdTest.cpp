// A battle-sized crowd of overlapping triggers, moving, entering, leaving, switched off
// and on, changing layer and destroyed, checked step by step against a plain model of the
// trigger rule: every pair of usable colliders on two objects, at least one a trigger, on
// layers that collide, whose shapes overlap; exits before enters, pairs in creation order
// of their colliders (the earlier made first), the earlier made told first; a collider that
// goes away loses its contacts without an exit.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/physics/ShapeQueries.h"

namespace {

using namespace engine;
using physics_test::PhysicsFixture;
using Events = std::vector<std::string>;

constexpr int kRingLayer = 2, kUnitsLayer = 9, kHiddenLayer = 31;

// The rule written out the plain way: all pairs, sorted, compared with the last step's.
class ReferenceTriggers {
public:
    void Track(Collider* c) { all_.emplace_back(c); }
    // What a collider going away (disabled, deactivated, destroyed) does to the model.
    void Forget(const Collider* c) {
        for (auto it = contacts_.begin(); it != contacts_.end();)
            it = (it->first == c || it->second == c) ? contacts_.erase(it) : std::next(it);
    }

    Events Step(const PhysicsWorld& world) {
        std::vector<Collider*> live;
        for (const Ref<Collider>& r : all_)
            if (Collider* c = r.get(); c && c->isActiveAndEnabled()) live.push_back(c);
        std::sort(live.begin(), live.end(),
                  [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        std::set<Pair> now;
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                Collider* a = live[i];
                Collider* b = live[j];
                if (!a->isTrigger && !b->isTrigger) continue;
                if (a->gameObject() == b->gameObject()) continue;
                if (world.GetIgnoreLayerCollision(a->layer(), b->layer())) continue;
                if (!ShapesOverlap(a->WorldShape(), b->WorldShape())) continue;
                now.insert({a, b});
            }
        Events out;
        for (const Pair& p : contacts_)
            if (!now.count(p)) Say(out, p, "exit");
        for (const Pair& p : now)
            if (!contacts_.count(p)) Say(out, p, "enter");
        contacts_ = std::move(now);
        return out;
    }
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Pair {
        Collider* first;
        Collider* second;
        bool operator<(const Pair& o) const {
            if (first != o.first) return first->GetInstanceID() < o.first->GetInstanceID();
            return second != o.second && second->GetInstanceID() < o.second->GetInstanceID();
        }
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };
    static void Say(Events& out, const Pair& p, const char* what) {
        const std::string a = p.first->gameObject()->name, b = p.second->gameObject()->name;
        out.push_back(a + " " + what + " " + b);
        out.push_back(b + " " + what + " " + a);
    }

    std::vector<Ref<Collider>> all_;
    std::set<Pair> contacts_;
};

class TriggerCrowd : public PhysicsFixture {
protected:
    uint32_t seed = 20240611u;
    float Next() { // deterministic, so a failure replays
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

    struct Walker {
        Ref<GameObject> object;
        Vector3 velocity;
    };

    template <class C> C* Shape(GameObject* go, bool trigger) {
        auto* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        reference.Track(c);
        return c;
    }

    // A unit: an upright solid capsule, some with a watcher ring of their own on a child object,
    // some lying along their heading as the bench's units do.
    void MakeUnit() {
        GameObject* go = Make("u" + std::to_string(made++));
        go->layer = kUnitsLayer;
        go->transform().SetPosition({Next() * 30.0f, 0, Next() * 30.0f});
        auto* body = Shape<CapsuleCollider>(go, false);
        body->radius = 0.4f;
        body->height = 2.0f;
        body->center = {0, 1, 0};
        if (Next() < 0.3f) body->axis = CapsuleCollider::Z;
        Record(go);
        if (Next() < 0.4f) {
            GameObject* w = Make(go->name + "w", &go->transform());
            w->layer = kRingLayer;
            auto* s = Shape<SphereCollider>(w, true);
            s->radius = 1.5f + Next() * 2.0f;
            Record(w);
        }
        const Vector3 v(Next() - 0.5f, 0, Next() - 0.5f);
        go->transform().SetRotation(Quaternion::LookRotation(v));
        walkers.push_back({go, v * 0.6f});
    }

    void MakeStatics() {
        for (int i = 0; i < 12; ++i) { // tower range columns
            GameObject* go = Make("r" + std::to_string(i));
            go->layer = kRingLayer;
            go->transform().SetPosition({Next() * 30.0f, 0, Next() * 30.0f});
            auto* c = Shape<CapsuleCollider>(go, true);
            c->radius = 2.0f + Next() * 4.0f;
            c->height = 20.0f;
            if (i == 0) Shape<SphereCollider>(go, true)->radius = 1.0f; // two shapes on one object
            Record(go);
        }
        for (int i = 0; i < 4; ++i) { // turned trigger boxes on the default layer
            GameObject* go = Make("b" + std::to_string(i));
            go->transform().SetPosition({Next() * 30.0f, 0.5f, Next() * 30.0f});
            go->transform().SetRotation(Quaternion::Euler(0, Next() * 90.0f, 0));
            Shape<BoxCollider>(go, true)->size = {3.0f + Next() * 4.0f, 2.0f, 1.0f + Next() * 2.0f};
            Record(go);
        }
    }

    void Forget(GameObject& go) {
        for (Collider* c : go.GetComponentsInChildren<Collider>(true)) reference.Forget(c);
    }

    // Each walker takes its step with chance `share`; the others stand still.
    void Move(float share = 1.0f) {
        for (Walker& w : walkers) {
            GameObject* go = w.object.get();
            if (!go || (share < 1.0f && Next() >= share)) continue;
            Vector3 p = go->transform().position() + w.velocity;
            if (p.x < 0 || p.x > 30) w.velocity.x = -w.velocity.x;
            if (p.z < 0 || p.z > 30) w.velocity.z = -w.velocity.z;
            go->transform().SetPosition(p);
            go->transform().SetRotation(Quaternion::LookRotation(w.velocity));
        }
    }

    // One of the things a battle does to its units between two steps.
    void Disturb() {
        Walker& w = walkers[static_cast<size_t>(Pick(static_cast<int>(walkers.size())))];
        GameObject* go = w.object.get();
        if (!go) return;
        Collider* body = go->GetComponent<Collider>();
        switch (Pick(7)) {
        case 0: // collider off, maybe on again before the step
            body->SetEnabled(!body->enabled());
            reference.Forget(body);
            if (Next() < 0.5f) body->SetEnabled(true);
            break;
        case 1: // object off or on
            Forget(*go);
            go->SetActive(!go->activeSelf());
            break;
        case 2: // out of the rings' layer matrix and back
            go->layer = go->layer == kUnitsLayer ? kHiddenLayer : kUnitsLayer;
            break;
        case 3: // killed and replaced by a newer unit
            Forget(*go);
            DestroyImmediate(go);
            MakeUnit();
            break;
        case 4: // teleported into the thick of it
            go->transform().SetPosition({15.0f + Next() * 2.0f, 0, 15.0f + Next() * 2.0f});
            break;
        case 5: // the watcher child alone switched off or on
            if (Transform* child = go->transform().childCount() ? go->transform().GetChild(0) : nullptr) {
                Forget(*child->gameObject());
                child->gameObject()->SetActive(!child->gameObject()->activeSelf());
            }
            break;
        default: // turned into a trigger, or back
            reference.Forget(body);
            body->isTrigger = !body->isTrigger;
            body->SetEnabled(false);
            body->SetEnabled(true);
            break;
        }
    }

    ReferenceTriggers reference;
    std::vector<Walker> walkers;
    int made = 0;
};

TEST_F(TriggerCrowd, SameEventsInTheSameOrderAsThePlainRule) {
    Physics::IgnoreLayerCollision(kRingLayer, kHiddenLayer);
    MakeStatics();
    for (int i = 0; i < 60; ++i) MakeUnit();
    size_t events = 0, busiest = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Move();
        for (int k = Pick(4); k > 0; --k) Disturb();
        if (step == 150) Physics::IgnoreLayerCollision(kRingLayer, kUnitsLayer); // every ring lets go at once
        if (step == 170) Physics::IgnoreLayerCollision(kRingLayer, kUnitsLayer, false);
        PhysicsStep();
        const Events expected = reference.Step(physics());
        ASSERT_EQ(TakeEvents(), expected);
        ASSERT_EQ(physics().contactCount(), reference.contactCount());
        events += expected.size();
        busiest = std::max(busiest, reference.contactCount());
    }
    // The scenario is only worth its steps if it is crowded and busy.
    EXPECT_GT(busiest, 150u);
    EXPECT_GT(events, 3000u);
}

// Mostly standing still, as a battle's towers, rings and waiting units are: a pair of two
// colliders unchanged since the last step keeps that step's answer, and every change to
// either, however it comes, is seen.
TEST_F(TriggerCrowd, StillCollidersGiveTheSameEventsAsThePlainRule) {
    Physics::IgnoreLayerCollision(kRingLayer, kHiddenLayer);
    MakeStatics();
    for (int i = 0; i < 60; ++i) MakeUnit();
    size_t events = 0, busiest = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        Move(0.1f);
        for (int k = Pick(4); k > 0; --k) Disturb();
        if (step % 40 == 20) Physics::IgnoreLayerCollision(kRingLayer, kUnitsLayer, step % 80 == 20);
        PhysicsStep();
        const Events expected = reference.Step(physics());
        ASSERT_EQ(TakeEvents(), expected);
        ASSERT_EQ(physics().contactCount(), reference.contactCount());
        events += expected.size();
        busiest = std::max(busiest, reference.contactCount());
    }
    EXPECT_GT(busiest, 150u);
    EXPECT_GT(events, 1000u);
}

} // namespace
