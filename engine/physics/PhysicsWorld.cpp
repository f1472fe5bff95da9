#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/util/Log.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine&) {}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        c->physics_ = nullptr;
        c->registration_ = 0;
    }
}

// --- registration ----------------------------------------------------------------

namespace {
bool EarlierMade(const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }
} // namespace

void PhysicsWorld::Register(Collider& c) {
    if (c.physics_ == this) return;
    if (c.physics_) c.physics_->Unregister(c);
    auto pos = std::lower_bound(colliders_.begin(), colliders_.end(), &c, EarlierMade);
    colliders_.insert(pos, &c);
    c.physics_ = this;
    c.registration_ = nextRegistration_++;
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics_ != this) return;
    auto pos = std::lower_bound(colliders_.begin(), colliders_.end(), &c, EarlierMade);
    if (pos != colliders_.end() && *pos == &c) colliders_.erase(pos);
    c.physics_ = nullptr;
    c.registration_ = 0;
    // Its contacts end silently: no exit for a collider that goes away.
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [&c](const Contact& k) { return k.first == &c || k.second == &c; }),
                    contacts_.end());
}

bool PhysicsWorld::Usable(const Collider& c) {
    return c.registration_ != 0 && c.isActiveAndEnabled();
}

bool PhysicsWorld::InContact(const Collider& a, const Collider& b) const {
    const bool aFirst = EarlierMade(&a, &b);
    const Collider& f = aFirst ? a : b;
    const Collider& l = aFirst ? b : a;
    const Contact key{const_cast<Collider*>(&f), const_cast<Collider*>(&l), f.GetInstanceID(), l.GetInstanceID()};
    return std::binary_search(contacts_.begin(), contacts_.end(), key, Before);
}

// --- layers ------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0 to 31, not ", layer1, " and ", layer2);
        return;
    }
    const uint32_t b1 = 1u << layer1, b2 = 1u << layer2;
    if (ignore) {
        ignoreMatrix_[layer1] |= b2;
        ignoreMatrix_[layer2] |= b1;
    } else {
        ignoreMatrix_[layer1] &= ~b2;
        ignoreMatrix_[layer2] &= ~b1;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (ignoreMatrix_[layer1] & (1u << layer2)) != 0;
}

// --- the step ------------------------------------------------------------------------

void PhysicsWorld::Simulate() {
    if (simulating_) {
        Log::Error("the physics step cannot run inside its own contact messages");
        return;
    }
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(simulating_);

    // World shapes of everything that takes part, in creation order.
    lastBodies_.swap(bodies_);
    bodies_.clear();
    boxes_.clear();
    for (Collider* c : colliders_) {
        if (!Usable(*c)) continue;
        const int layer = c->layer();
        const bool onMatrix = layer >= 0 && layer <= 31;
        c->bodyIndex_ = static_cast<uint32_t>(bodies_.size());
        const ColliderShape shape = c->WorldShape();
        bodies_.push_back({c, c->GetInstanceID(), c->registration_, c->gameObject(), shape, ProxyOf(shape), layer,
                           onMatrix ? 1u << layer : 0u, onMatrix ? ignoreMatrix_[layer] : 0u, c->isTrigger});
        boxes_.push_back(shape.bounds());
    }
    index_.Build(boxes_);

    // Which bodies are as they were: both lists are in creation order.
    still_.assign(bodies_.size(), 0);
    for (size_t i = 0, k = 0; i < bodies_.size() && k < lastBodies_.size();) {
        if (lastBodies_[k].id < bodies_[i].id) {
            ++k;
        } else if (bodies_[i].id < lastBodies_[k].id) {
            ++i;
        } else {
            still_[i] = SameAsBefore(bodies_[i], lastBodies_[k]);
            ++i;
            ++k;
        }
    }

    // Pairs of two still bodies are the last step's contacts between them.
    pairs_.clear();
    for (const Contact& k : contacts_) {
        const uint32_t i = k.first->bodyIndex_, j = k.second->bodyIndex_;
        if (i < bodies_.size() && j < bodies_.size() && bodies_[i].collider == k.first &&
            bodies_[j].collider == k.second && still_[i] && still_[j])
            pairs_.push_back(static_cast<uint64_t>(i) << 32 | j);
    }
    // Every other trigger against what its box meets; a trigger-trigger pair is taken once,
    // from the earlier of the two.
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        const Body& t = bodies_[i];
        if (!t.trigger) continue;
        const bool still = still_[i];
        index_.Query(boxes_[i], [&](uint32_t j) {
            if (still && still_[j]) return;
            const Body& o = bodies_[j];
            if (j == i || (o.trigger && j < i) || (t.ignoreMask & o.layerBit) || o.object == t.object) return;
            if (!ShapesOverlap(t.shape, t.proxy, o.shape, o.proxy)) return;
            pairs_.push_back(i < j ? static_cast<uint64_t>(i) << 32 | j : static_cast<uint64_t>(j) << 32 | i);
        });
    }
    SortPairs();
    found_.clear();
    found_.reserve(pairs_.size());
    for (uint64_t pair : pairs_) {
        const Body& a = bodies_[pair >> 32];
        const Body& b = bodies_[pair & 0xffffffffu];
        found_.push_back({a.collider, b.collider, a.id, b.id});
    }

    // Compare with the last step's contacts (both lists are in pair order).
    exits_.clear();
    enters_.clear();
    auto message = [](const Contact& k, bool enter) {
        return Message{Ref<Collider>(k.first), Ref<Collider>(k.second), k.first->registration_,
                       k.second->registration_, enter};
    };
    size_t p = 0, q = 0;
    while (p < contacts_.size() || q < found_.size()) {
        if (q == found_.size() || (p < contacts_.size() && Before(contacts_[p], found_[q]))) {
            const Contact& k = contacts_[p++];
            // One that is being destroyed ends its contacts silently.
            if (Usable(*k.first) && Usable(*k.second)) exits_.push_back(message(k, false));
        } else if (p == contacts_.size() || Before(found_[q], contacts_[p])) {
            enters_.push_back(message(found_[q++], true));
        } else {
            ++p;
            ++q;
        }
    }
    contacts_.swap(found_);

    // Handlers may disable, deactivate or destroy anything: every delivery re-checks.
    for (const auto* list : {&exits_, &enters_})
        for (const Message& m : *list)
            if (Deliver(m, true)) Deliver(m, false);
    exits_.clear();
    enters_.clear();
}

namespace {
// Bit for bit: Vector3's own == allows for rounding, and a pair's answer may not.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
} // namespace

bool PhysicsWorld::SameAsBefore(const Body& now, const Body& before) {
    const ColliderShape& a = now.shape;
    const ColliderShape& b = before.shape;
    return now.collider == before.collider && now.registration == before.registration &&
           now.object == before.object && now.layer == before.layer && now.layerBit == before.layerBit &&
           now.ignoreMask == before.ignoreMask && now.trigger == before.trigger && a.kind == b.kind &&
           Same(a.center, b.center) && Same(a.axes[0], b.axes[0]) && Same(a.axes[1], b.axes[1]) &&
           Same(a.axes[2], b.axes[2]) && Same(a.halfSize, b.halfSize) && a.radius == b.radius &&
           a.halfSegment == b.halfSegment;
}

void PhysicsWorld::SortPairs() {
    // Two stable counting passes, by the later index and then by the earlier one.
    const size_t n = bodies_.size();
    sortedPairs_.resize(pairs_.size());
    bucket_.resize(n + 1);
    auto pass = [&](const std::vector<uint64_t>& from, std::vector<uint64_t>& to, int shift) {
        std::fill(bucket_.begin(), bucket_.end(), 0u);
        for (uint64_t k : from) ++bucket_[((k >> shift) & 0xffffffffu) + 1];
        for (size_t b = 1; b <= n; ++b) bucket_[b] += bucket_[b - 1];
        for (uint64_t k : from) to[bucket_[(k >> shift) & 0xffffffffu]++] = k;
    };
    pass(pairs_, sortedPairs_, 0);
    pass(sortedPairs_, pairs_, 32);
}

bool PhysicsWorld::StillCurrent(const Message& m) const {
    const Collider* a = m.first.get();
    const Collider* b = m.second.get();
    return a && b && a->registration_ == m.firstRegistration && b->registration_ == m.secondRegistration &&
           Usable(*a) && Usable(*b);
}

bool PhysicsWorld::Deliver(const Message& m, bool toFirst) {
    if (!StillCurrent(m)) return false;
    Collider& self = toFirst ? *m.first : *m.second;
    // Handlers cannot run a step, so one list serves every delivery.
    receivers_.clear();
    for (const auto& c : self.gameObject()->components()) receivers_.emplace_back(c.get());
    const char* what = m.enter ? "OnTriggerEnter" : "OnTriggerExit";
    for (const Ref<Component>& r : receivers_) {
        if (!StillCurrent(m)) return false;
        Component* c = r.get();
        if (!c || c->IsPendingDestroy()) continue;
        Collider& other = toFirst ? *m.second : *m.first;
        try {
            if (m.enter) c->OnTriggerEnter(other);
            else c->OnTriggerExit(other);
        } catch (const std::exception& e) {
            Log::Error("exception in ", what, " of '", c->gameObject() ? c->gameObject()->name : std::string("?"),
                       "': ", e.what());
        }
    }
    return true;
}

// --- queries ---------------------------------------------------------------------------

bool PhysicsWorld::Sees(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const {
    if (!Usable(c)) return false;
    if (c.isTrigger && triggers == QueryTriggerInteraction::Ignore) return false;
    return LayerMask::Contains(layerMask, c.layer());
}

void PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Ref<Collider>>& out) const {
    out.clear();
    if (radius < 0.0f) return;
    const ColliderShape probe = ColliderShape::Sphere(center, radius);
    for (Collider* c : colliders_) {
        if (!Sees(*c, layerMask, triggers)) continue;
        const ColliderShape shape = c->WorldShape();
        const float reach = radius + shape.boundingRadius();
        if ((shape.center - center).sqrMagnitude() > reach * reach) continue;
        if (ShapesOverlap(probe, shape)) out.emplace_back(c);
    }
}

bool PhysicsWorld::Cast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
                        int layerMask, QueryTriggerInteraction triggers, RaycastHit& hit) const {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance >= 0.0f) || radius < 0.0f) return false;
    Collider* found = nullptr;
    ColliderShape foundShape;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (!Sees(*c, layerMask, triggers)) continue;
        ColliderShape shape = c->WorldShape();
        float t;
        if (!CastShape(shape, origin, dir, radius, best, t)) continue;
        if (found && t >= best) continue;
        found = c;
        foundShape = shape;
        best = t;
    }
    if (!found) return false;
    const Vector3 at = origin + dir * best;
    hit.distance = best;
    hit.collider = Ref<Collider>(found);
    if (radius > 0.0f) {
        hit.point = foundShape.ClosestPoint(at);
        Vector3 n = (at - hit.point).normalized();
        hit.normal = n == Vector3::zero() ? foundShape.SurfaceNormal(hit.point) : n;
    } else {
        hit.point = at;
        hit.normal = foundShape.SurfaceNormal(at);
    }
    return true;
}

} // namespace engine
