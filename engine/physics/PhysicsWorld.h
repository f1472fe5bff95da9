#pragma once
// The physics step and the state behind the Physics queries: the registered
// colliders, the layer collision matrix and the trigger contacts.
//
// Each fixed step every trigger collider is tested against every collider it
// overlaps (other triggers included; two colliders of one object never pair),
// on layers the matrix lets collide. New contacts send OnTriggerEnter, ended ones
// OnTriggerExit, to every component of both objects, exits before enters, pairs
// in creation order of their colliders. A collider that is disabled, deactivated
// or destroyed loses its contacts without an exit; enabled again, it enters afresh.
#include <cstdint>
#include <vector>

#include "engine/loop/EngineSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SweepIndex.h"

namespace engine {

class Collider;
class Component;
class Engine;
class GameObject;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void FixedStep() override { Simulate(); }
    // One physics step: the contacts now, and their messages.
    void Simulate();

    // Called by colliders as they are enabled and disabled.
    void Register(Collider& c);
    void Unregister(Collider& c);
    // Registered colliders, in creation order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // The contacts found by the last step, as they stand now.
    size_t contactCount() const { return contacts_.size(); }
    bool InContact(const Collider& a, const Collider& b) const;

    // All layers collide until told otherwise.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Colliders overlapping the sphere, in creation order.
    void OverlapSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Ref<Collider>>& out) const;
    // The nearest collider met by a ray (radius 0) or a moving sphere; ties go to the earlier collider.
    bool Cast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance, int layerMask,
              QueryTriggerInteraction triggers, RaycastHit& hit) const;

private:
    struct Body {
        Collider* collider;
        uint64_t id;
        uint64_t registration;
        GameObject* object;
        ColliderShape shape;
        RoundProxy proxy;
        int layer;
        uint32_t layerBit;     // 0 off the matrix (layers outside 0..31 meet everything)
        uint32_t ignoreMask;   // the layers this one's matrix row ignores
        bool trigger;
        // What the shape was made from: the transforms' chain stamp and the collider's fields.
        uint64_t stamp;
        Collider::ShapeFields fields;
    };
    // Whether a body is the one of the last step in all that decides its pairs but its shape.
    static bool SameRole(const Body& now, const Body& before);
    static bool SameShape(const ColliderShape& a, const ColliderShape& b);
    // Bit for bit, so that a shape is taken over only when made from exactly the same.
    static bool SameFields(const Collider::ShapeFields& a, const Collider::ShapeFields& b);
    // How far any point of a round shape may have moved since the last step (radius change
    // included); infinite for a box.
    static float Motion(const ColliderShape& now, const ColliderShape& before);
    struct Contact {
        Collider* first; // the earlier made of the two
        Collider* second;
        // Their instance ids, so that ordering contacts reads no collider.
        uint64_t firstId, secondId;
        // Their places among the bodies of the step that found it.
        uint32_t firstBody, secondBody;
        // How much more the two may move and surely still overlap: such a contact holds
        // without a test. Double, so that taking off every step's motion adds no rounding.
        double slack;
    };
    struct Message {
        Ref<Collider> first, second;
        uint64_t firstRegistration, secondRegistration;
        bool enter;
    };

    static bool Usable(const Collider& c);
    static bool Before(const Contact& a, const Contact& b) {
        return a.firstId < b.firstId || (a.firstId == b.firstId && a.secondId < b.secondId);
    }
    // Tests the candidate pairs in hits_: marks the last step's contacts found again, and
    // collects the new ones. A contact already kept is not tested again.
    void MatchHits();
    bool Sees(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const;
    bool StillCurrent(const Message& m) const;
    // Sends one side of a message; false when the contact ended in the meantime.
    bool Deliver(const Message& m, bool toFirst);

    std::vector<Collider*> colliders_;
    std::vector<Contact> contacts_;
    uint32_t ignoreMatrix_[32] = {};
    uint64_t nextRegistration_ = 1;
    bool simulating_ = false;

    // Scratch of the step, kept to avoid allocating every step.
    std::vector<Body> bodies_;
    // The last step's bodies: a pair of two bodies unchanged since then keeps the last
    // step's answer, the contacts, without being tested again.
    std::vector<Body> lastBodies_;
    std::vector<uint8_t> still_;
    std::vector<double> motion_; // per body, see Motion; 0 for a still one
    std::vector<uint8_t> sweepFlags_;
    std::vector<uint32_t> carried_; // a last step's body index -> its index now, or SweepIndex::kNone
    std::vector<Bounds> boxes_, lastBoxes_;
    // The last step's contacts that hold again, and where those of each body as the earlier
    // of a pair begin and end in contacts_.
    std::vector<uint8_t> kept_;
    std::vector<uint32_t> firstBegin_, firstEnd_;
    // Pairs whose boxes meet, as (earlier index << 32) | later index: all, grouped by the
    // earlier body, and those found overlapping that are new.
    std::vector<uint64_t> hits_, hitsByFirst_, newPairs_;
    std::vector<uint32_t> bucket_;
    std::vector<uint32_t> slot_, slotOwner_; // per later body: its contact with the group's body
    std::vector<Message> exits_, enters_;
    std::vector<Ref<Component>> receivers_;
    SweepIndex index_;
};

} // namespace engine
