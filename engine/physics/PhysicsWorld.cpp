#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <type_traits>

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
    const Contact key{const_cast<Collider*>(&f), const_cast<Collider*>(&l), f.GetInstanceID(), l.GetInstanceID(), 0, 0,
                      0.0};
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

    // World shapes of everything that takes part, in creation order; one made from the same
    // transforms and fields as the last step's is taken over, with its box.
    lastBodies_.swap(bodies_);
    lastBoxes_.swap(boxes_);
    bodies_.clear();
    boxes_.clear();
    const size_t lastBodyCount = lastBodies_.size();
    size_t last = 0;
    for (Collider* c : colliders_) {
        if (!Usable(*c)) continue;
        const int layer = c->layer();
        const bool onMatrix = layer >= 0 && layer <= 31;
        const uint64_t id = c->GetInstanceID();
        const uint64_t stamp = c->transform()->chainStamp();
        const Collider::ShapeFields fields = c->shapeFields();
        while (last < lastBodyCount && lastBodies_[last].id < id) ++last;
        const uint32_t layerBit = onMatrix ? 1u << layer : 0u, ignoreMask = onMatrix ? ignoreMatrix_[layer] : 0u;
        if (last < lastBodyCount && lastBodies_[last].id == id && lastBodies_[last].collider == c &&
            lastBodies_[last].stamp == stamp && SameFields(lastBodies_[last].fields, fields)) {
            const Body& was = lastBodies_[last];
            bodies_.push_back({c, id, c->registration_, c->gameObject(), was.shape, was.proxy, layer, layerBit,
                               ignoreMask, c->isTrigger, stamp, fields});
            boxes_.push_back(lastBoxes_[last]);
            continue;
        }
        const ColliderShape shape = c->WorldShape();
        bodies_.push_back({c, id, c->registration_, c->gameObject(), shape, ProxyOf(shape), layer, layerBit,
                           ignoreMask, c->isTrigger, stamp, fields});
        boxes_.push_back(shape.bounds());
    }
    const size_t n = bodies_.size();

    // Which bodies are as they were, and where the last step's are now: both lists are in
    // creation order.
    still_.assign(n, 0);
    motion_.assign(n, static_cast<double>(Mathf::Infinity));
    carried_.assign(lastBodies_.size(), SweepIndex::kNone);
    bool sameBodies = lastBodies_.size() == n; // and each at its place of the last step
    for (size_t i = 0, k = 0; i < n && k < lastBodies_.size();) {
        if (lastBodies_[k].id < bodies_[i].id) {
            sameBodies = false;
            ++k;
        } else if (bodies_[i].id < lastBodies_[k].id) {
            sameBodies = false;
            ++i;
        } else {
            carried_[k] = static_cast<uint32_t>(i);
            sameBodies = sameBodies && i == k;
            if (SameRole(bodies_[i], lastBodies_[k])) {
                still_[i] = SameShape(bodies_[i].shape, lastBodies_[k].shape);
                motion_[i] = still_[i] ? 0.0f : Motion(bodies_[i].shape, lastBodies_[k].shape);
            }
            ++i;
            ++k;
        }
    }
    constexpr uint8_t kTrigger = 1, kMoved = 2;
    sweepFlags_.resize(n);
    for (size_t i = 0; i < n; ++i)
        sweepFlags_[i] = static_cast<uint8_t>((bodies_[i].trigger ? kTrigger : 0) | (still_[i] ? 0 : kMoved));
    index_.Update(boxes_, carried_, sweepFlags_);

    // The last step's contacts, renumbered: those of two still bodies hold without a test, and
    // so do those whose bodies moved less than the contact's slack.
    // (Plain pointers in the loops over contacts and hits: a store through a byte may alias
    // anything, and would have every vector's bounds read again.)
    const size_t contactCount = contacts_.size();
    kept_.assign(contactCount, 0);
    firstBegin_.assign(n, 0);
    firstEnd_.assign(n, 0);
    {
        Contact* contacts = contacts_.data();
        uint8_t* kept = kept_.data();
        const uint8_t* still = still_.data();
        const double* motion = motion_.data();
        const uint32_t* carried = carried_.data();
        const size_t lastCount = carried_.size();
        uint32_t* begin = firstBegin_.data();
        uint32_t* end = firstEnd_.data();
        uint32_t group = SweepIndex::kNone;
        for (size_t p = 0; p < contactCount; ++p) {
            Contact& k = contacts[p];
            uint32_t i = k.firstBody, j = k.secondBody;
            if (!sameBodies) { // else every body kept its place
                i = i < lastCount ? carried[i] : SweepIndex::kNone;
                j = j < lastCount ? carried[j] : SweepIndex::kNone;
                k.firstBody = i;
                k.secondBody = j;
                if (i == SweepIndex::kNone) continue;
            }
            // Contacts are in order of their earlier body, which keeps its order among the bodies.
            if (i != group) begin[i] = static_cast<uint32_t>(p);
            group = i;
            end[i] = static_cast<uint32_t>(p + 1);
            if (j == SweepIndex::kNone) continue;
            if (still[i] && still[j]) {
                kept[p] = 1;
            } else {
                // A NaN motion leaves a NaN slack, which keeps nothing until tested again.
                k.slack -= motion[i] + motion[j];
                kept[p] = k.slack > 0.0;
            }
        }
    }

    // Every other pair whose boxes meet, with a trigger in it and not both still.
    hits_.clear();
    index_.ForEachPair(kTrigger | kMoved, [&](uint32_t a, uint32_t b) {
        const uint32_t i = a < b ? a : b, j = a < b ? b : a;
        const Body& x = bodies_[i];
        const Body& y = bodies_[j];
        if ((x.ignoreMask & y.layerBit) || x.object == y.object) return; // the matrix is symmetric
        hits_.push_back(static_cast<uint64_t>(i) << 32 | j);
    });
    MatchHits();
    std::sort(newPairs_.begin(), newPairs_.end());

    // The contacts now: the kept ones and the new ones, both in pair order, merged. The last
    // step's that did not hold end; one with a collider that is being destroyed ends silently.
    exits_.clear();
    enters_.clear();
    auto message = [](const Contact& k, bool enter) {
        return Message{Ref<Collider>(k.first), Ref<Collider>(k.second), k.first->registration_,
                       k.second->registration_, enter};
    };
    static_assert(std::is_trivially_copyable_v<Contact>, "contacts move as bytes");
    // The ended ones out, runs of kept ones moved down together (kept_ is 0 or 1).
    size_t w = 0;
    const uint8_t* kept = kept_.data();
    for (size_t p = 0; p < contactCount;) {
        const void* gap = std::memchr(kept + p, 0, contactCount - p);
        const size_t end = gap ? static_cast<size_t>(static_cast<const uint8_t*>(gap) - kept) : contactCount;
        if (w != p) std::memmove(contacts_.data() + w, contacts_.data() + p, (end - p) * sizeof(Contact));
        w += end - p;
        if (end == contactCount) break;
        const Contact& k = contacts_[end]; // not yet overwritten: w <= end
        if (Usable(*k.first) && Usable(*k.second)) exits_.push_back(message(k, false));
        p = end + 1;
    }
    // The new ones in, from the back: each run of kept ones after a new one moves up at once.
    const size_t newCount = newPairs_.size();
    contacts_.resize(w + newCount);
    auto key = [](const Contact& k) { return static_cast<uint64_t>(k.firstBody) << 32 | k.secondBody; };
    for (size_t r = w, q = newCount; q > 0; --q) {
        const uint64_t pair = newPairs_[q - 1];
        const size_t at = static_cast<size_t>(
            std::partition_point(contacts_.begin(), contacts_.begin() + static_cast<ptrdiff_t>(r),
                                 [&](const Contact& k) { return key(k) < pair; }) -
            contacts_.begin());
        if (r != at) std::memmove(contacts_.data() + at + q, contacts_.data() + at, (r - at) * sizeof(Contact));
        const uint32_t i = static_cast<uint32_t>(pair >> 32), j = static_cast<uint32_t>(pair);
        const Body& a = bodies_[i];
        const Body& b = bodies_[j];
        contacts_[at + q - 1] = {a.collider, b.collider, a.id, b.id, i, j, SureDepth(a.shape, b.shape)};
        r = at;
    }
    for (uint64_t pair : newPairs_) {
        const Body& a = bodies_[static_cast<uint32_t>(pair >> 32)];
        const Body& b = bodies_[static_cast<uint32_t>(pair)];
        enters_.push_back({Ref<Collider>(a.collider), Ref<Collider>(b.collider), a.collider->registration_,
                           b.collider->registration_, true});
    }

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

bool PhysicsWorld::SameRole(const Body& now, const Body& before) {
    return now.collider == before.collider && now.registration == before.registration &&
           now.object == before.object && now.layer == before.layer && now.layerBit == before.layerBit &&
           now.ignoreMask == before.ignoreMask && now.trigger == before.trigger;
}

bool PhysicsWorld::SameFields(const Collider::ShapeFields& a, const Collider::ShapeFields& b) {
    static_assert(sizeof(Collider::ShapeFields) == 9 * sizeof(float), "no padding to compare");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool PhysicsWorld::SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && Same(a.center, b.center) && Same(a.axes[0], b.axes[0]) &&
           Same(a.axes[1], b.axes[1]) && Same(a.axes[2], b.axes[2]) && Same(a.halfSize, b.halfSize) &&
           a.radius == b.radius && a.halfSegment == b.halfSegment;
}

float PhysicsWorld::Motion(const ColliderShape& now, const ColliderShape& before) {
    if (now.isBox() || before.isBox()) return Mathf::Infinity;
    // Every point of a segment moves by a blend of its ends' moves, so no more than the larger.
    const float start = (now.SegmentStart() - before.SegmentStart()).magnitude();
    const float end = (now.SegmentEnd() - before.SegmentEnd()).magnitude();
    // A little over, for the rounding of the sum.
    return (std::max(start, end) + std::fabs(now.radius - before.radius)) * 1.0001f;
}

void PhysicsWorld::MatchHits() {
    newPairs_.clear();
    const size_t n = bodies_.size();
    // Grouped by the earlier body in one counting pass...
    bucket_.assign(n + 1, 0);
    for (uint64_t h : hits_) ++bucket_[(h >> 32) + 1];
    for (size_t b = 1; b <= n; ++b) bucket_[b] += bucket_[b - 1];
    hitsByFirst_.resize(hits_.size());
    for (uint64_t h : hits_) hitsByFirst_[bucket_[h >> 32]++] = h;
    // ...then each group against that body's last contacts, laid out by the later body.
    slot_.resize(n);
    slotOwner_.assign(n, SweepIndex::kNone);
    const uint64_t* hits = hitsByFirst_.data();
    const size_t count = hitsByFirst_.size();
    Contact* contacts = contacts_.data();
    uint8_t* kept = kept_.data();
    uint32_t* slot = slot_.data();
    uint32_t* owner = slotOwner_.data();
    for (size_t g = 0; g < count;) {
        const uint32_t i = static_cast<uint32_t>(hits[g] >> 32);
        for (uint32_t p = firstBegin_[i], end = firstEnd_[i]; p < end; ++p)
            if (const uint32_t j = contacts[p].secondBody; j != SweepIndex::kNone) {
                slot[j] = p;
                owner[j] = i;
            }
        const Body& x = bodies_[i];
        for (; g < count && static_cast<uint32_t>(hits[g] >> 32) == i; ++g) {
            const uint32_t j = static_cast<uint32_t>(hits[g]);
            const bool known = owner[j] == i;
            if (known && kept[slot[j]]) continue;
            const Body& y = bodies_[j];
            // The trigger's shape first, the earlier one's when both are: the order every test took.
            const Body& t = x.trigger ? x : y;
            const Body& o = x.trigger ? y : x;
            if (!ShapesOverlap(t.shape, t.proxy, o.shape, o.proxy)) continue;
            if (known) {
                kept[slot[j]] = 1;
                contacts[slot[j]].slack = SureDepth(x.shape, y.shape);
            } else {
                newPairs_.push_back(hits[g]);
            }
        }
    }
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
