/*
 * Owns the objects and scenes and drives components through Awake, OnEnable, Start, the frame
 * passes, OnDisable and OnDestroy. Creation, reparenting and switching lead to ActivateComponent
 * or DeactivateComponent, and a batch postpones activations until its outermost end. Callbacks may
 * create, destroy or switch objects themselves, so loops here often run by index or over snapshots
 * of handles. Destruction nulls list entries in place and compaction closes the gaps later, which
 * keeps the stored indices valid in between. Destroy only queues its target, and FlushDestroyed
 * carries it out.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <exception>
#include <typeindex>
#include <typeinfo>

#include "engine/content/TypeRegistry.h"
#include "engine/loop/Engine.h"
#include "engine/util/Log.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {
    // The two special scenes are kept by pointer as well as by flag: UnloadScene compares the
    // pointers, while lookups and scene replacement test the flags. An ordinary scene must exist
    // too, because CreateObject falls back on activeScene_.
    assets_ = CreateScene("__templates");
    assets_->isAsset = true;
    persistent_ = CreateScene("DontDestroyOnLoad");
    persistent_->isPersistent = true;
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    // Orderly teardown: every live object gets its OnDisable and OnDestroy.
    for (auto& s : scenes_) {
        // A copy is walked because DestroyObjectNow removes each root from the scene's own list.
        auto roots = s->roots;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyObjectNow((*it)->gameObject());
    }
    objects_.clear();
}

World& World::Current() { return Engine::Current().world(); }

namespace {
// "object 'Tower' (TowerBase)": what a component was, for lines written after it died.
std::string DeadName(const Component* c) {
    // The name and type must be read while the component still has its object, so callers build
    // this text before freeing anything.
    const std::string object = c->gameObject() ? c->gameObject()->name : std::string("?");
    const std::string type = TypeRegistry::NameOf(std::type_index(typeid(*c)));
    return "object '" + object + "' (" + type + ")";
}
} // namespace

// Keeps an exception from one component's callback from stopping the caller's loop: it is logged
// and the caller goes on. This covers exceptions derived from std::exception; others pass through.
void World::Guard(Component* c, const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        const std::string name = c && c->gameObject() ? c->gameObject()->name : std::string("?");
        Log::Error("exception in ", what, " of '", name, "': ", e.what());
    }
}

// --- objects -------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name, Transform* parent, Scene* scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->name = name;
    raw->world_ = this;
    // A parent's scene takes precedence over the scene argument, so a child is always created in
    // the same scene as its parent.
    raw->scene_ = parent ? parent->gameObject()->scene_ : (scene ? scene : activeScene_);
    // slot_ is the object's index in objects_. DestroyObjectNow finds the owning pointer through
    // it, and EndBatch uses it as creation order, so both must change together.
    raw->slot_ = objects_.size();
    objects_.push_back(std::move(go));
    ++liveCount_;

    // The Transform is made by hand instead of through AttachComponent, and is marked awakened and
    // started because it takes no part in the callbacks. Code that walks components to activate
    // them or call OnDestroy skips it by comparing with transform_.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = raw;
    t->type_ = &ComponentTypeOf<Transform>();
    t->awakened_ = true;
    t->started_ = true;
    raw->transform_ = t.get();
    raw->components_.push_back(std::move(t));

    if (parent) {
        parent->children_.push_back(raw->transform_);
        raw->transform_->parent_ = parent;
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        raw->scene_->roots.push_back(raw->transform_);
    }
    if (batchDepth_ > 0) batchObjects_.push_back(Ref<GameObject>(raw));
    return raw;
}

// The owner and type are set before activation, which reads both. On an object that is not live
// the component stays without its Awake until PropagateActive finds the object turned live.
void World::AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    raw->type_ = &type;
    go.components_.push_back(std::move(c));
    if (batchDepth_ > 0) {
        batchComponents_.push_back(Ref<Component>(raw));
        return;
    }
    if (IsLive(go)) ActivateComponent(raw);
}

// Can be called repeatedly: awakened_, enabledCalled_ and the index checks make each step happen
// once per change. A disabled component on a live object still gets Awake, but no OnEnable until
// it is enabled.
void World::ActivateComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->IsPendingDestroy() || !IsLive(*go)) return;
    if (!c->awakened_) {
        c->awakened_ = true;
        Guard(c, "Awake", [c] { c->Awake(); });
    }
    // Everything is tested again because Awake itself may have disabled or destroyed the
    // component, or switched its object off.
    if (!c->enabled_ || c->enabledCalled_ || c->IsPendingDestroy() || !IsLive(*go)) return;
    c->enabledCalled_ = true;
    unsigned passes = c->type_ ? c->type_->passes : 0u;
    // Bit p of the mask puts the component in list p, so a mask of 6 (bits 1 and 2) joins the
    // Update and LateUpdate lists. Disabling does not remove an entry, and the index test prevents
    // a second one on re-enabling.
    for (int p = 0; p < 3; ++p) {
        if ((passes & (1u << p)) && c->passIndex_[p] < 0) {
            c->passIndex_[p] = static_cast<int>(passes_[p].size());
            passes_[p].push_back(c);
        }
    }
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
    // Queued after OnEnable, and only if that callback left the component enabled. startIndex_
    // keeps it from being queued twice when it is switched off and on before its Start.
    if (!c->started_ && c->startIndex_ < 0 && c->enabledCalled_) {
        c->startIndex_ = static_cast<int>(startQueue_.size());
        startQueue_.push_back(c);
    }
}

void World::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    // Cleared before the callback, so a nested call from OnDisable returns early instead of
    // running it again.
    c->enabledCalled_ = false;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::SetEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    if (dynamic_cast<Transform*>(&c)) return;
    c.enabled_ = value;
    // Within a batch the flag alone is enough for a component not yet awakened, since
    // ActivateComponent reads it when the batch ends.
    if (batchDepth_ > 0 && !c.awakened_) return;
    if (value) ActivateComponent(&c);
    else DeactivateComponent(&c);
}

// Lists a parent before its children. PropagateActive relies on this to compute flags from the top
// down, and DestroyObjectNow walks the list backwards to reach children first.
void World::Collect(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform_->children_) Collect(*child->gameObject(), out);
}

// The caller has already changed the root's state, so its earlier liveness comes in as wasLive.
// The other objects still carry their old flags until the loop below reaches them.
void World::PropagateActive(GameObject& root, bool wasLive) {
    // Buffers kept between calls, one set per nesting level: a callback may switch objects itself.
    if (activeDepth_ == activeScratch_.size()) activeScratch_.push_back(std::make_unique<ActiveScratch>());
    // Each buffer set is held by pointer, so this reference stays valid when a nested call adds
    // another set.
    ActiveScratch& scratch = *activeScratch_[activeDepth_];
    struct Level {
        size_t& depth;
        ActiveScratch& s;
        ~Level() {
            s.changed.clear(); // holds no handles past the call
            s.comps.clear();
            --depth;
        }
    } level{++activeDepth_, scratch};
    std::vector<GameObject*>& subtree = scratch.subtree;
    subtree.clear();
    Collect(root, subtree);
    // Recompute the hierarchy flags first, so callbacks see the final state.
    std::vector<std::pair<Ref<GameObject>, bool>>& changed = scratch.changed;
    changed.clear();
    for (GameObject* go : subtree) {
        bool before = go == &root ? wasLive : IsLive(*go);
        Transform* p = go->transform_->parent_;
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        bool after = IsLive(*go);
        // Only objects whose liveness really changed get callbacks. A child switched off by its
        // own flag stays out of the list when its parent is switched on.
        if (before != after) changed.emplace_back(Ref<GameObject>(go), after);
    }
    for (auto& [ref, live] : changed) {
        GameObject* go = ref.get();
        if (!go || go->IsPendingDestroy()) continue;
        // Activation waits for EndBatch, but deactivation is carried out at once even inside a
        // batch.
        if (batchDepth_ > 0 && live) {
            batchObjects_.push_back(ref);
            continue;
        }
        // Snapshot: callbacks may add components.
        std::vector<Ref<Component>>& comps = scratch.comps;
        comps.clear();
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& cr : comps) {
            Component* c = cr.get();
            if (!c || c == go->transform_) continue;
            if (live) {
                // Tested for each component, because a callback of an earlier one may have
                // switched the object off again.
                if (IsLive(*go)) ActivateComponent(c);
            } else {
                DeactivateComponent(c);
            }
        }
        if (!live) StopRoutinesOf(*go);
    }
}

void World::SetActive(GameObject& go, bool value) {
    if (go.activeSelf_ == value) return;
    // Must be read before the flag changes, since PropagateActive needs the liveness from before
    // the switch.
    bool wasLive = IsLive(go);
    go.activeSelf_ = value;
    PropagateActive(go, wasLive);
}

void World::StopRoutinesOf(GameObject& go) {
    for (auto& c : go.components_) c->StopAllRoutines();
}

void World::SetSceneRecursive(GameObject& go, Scene* s) {
    go.scene_ = s;
    for (Transform* child : go.transform_->children_) SetSceneRecursive(*child->gameObject(), s);
}

// Moves the object between sibling lists, brings the scene of its whole subtree in line with the
// new parent, then updates activity. It leaves local values alone; SetParent restores the world
// pose afterwards when asked.
void World::Reparent(GameObject& go, GameObject* newParent) {
    Transform* t = go.transform_;
    bool wasLive = IsLive(go);
    if (t->parent_) {
        t->DetachFromParent();
    } else {
        auto& roots = go.scene_->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), t), roots.end());
    }
    if (newParent) {
        t->parent_ = newParent->transform_;
        newParent->transform_->children_.push_back(t);
        if (newParent->scene_ != go.scene_) SetSceneRecursive(go, newParent->scene_);
    } else {
        // A template taken out of its parent stays a template; anything else lands in the active scene's roots.
        if (!go.scene_->isAsset && !go.scene_->isPersistent) SetSceneRecursive(go, activeScene_);
        // The scene may have just been changed, so the list is looked up again here. A child taken
        // out of a persistent object also stays in its scene, as a root there.
        go.scene_->roots.push_back(t);
    }
    PropagateActive(go, wasLive);
}

// --- Instantiate -----------------------------------------------------------

GameObject* World::CloneTree(const GameObject& src, Scene* scene, RemapContext& ctx,
                             std::vector<std::pair<Component*, const Component*>>& pairs) {
    GameObject* copy = CreateObject(src.name, nullptr, scene);
    copy->layer = src.layer;
    copy->tag = src.tag;
    copy->activeSelf_ = src.activeSelf_;
    // A provisional value as if the copy were a root; Instantiate recomputes it once the real
    // parents are linked.
    copy->activeInHierarchy_ = src.activeSelf_;
    ctx.map[&src] = copy;
    for (const auto& c : src.components_) {
        if (c->IsPendingDestroy()) continue;
        // CreateObject has already made the copy's Transform, so it is mapped and paired instead
        // of created a second time.
        if (c.get() == src.transform_) {
            ctx.map[c.get()] = copy->transform_;
            pairs.emplace_back(copy->transform_, c.get());
            continue;
        }
        const ComponentType* type = c->type_;
        Component* nc = type && type->create ? type->create() : nullptr;
        if (!nc) {
            Log::Error("Instantiate: cannot copy a component of '", src.name, "' (type ",
                       type ? type->name : std::string("unknown"), ")");
            continue;
        }
        nc->enabled_ = c->enabled_;
        AttachComponent(*copy, std::unique_ptr<Component>(nc), *type);
        ctx.map[c.get()] = nc;
        pairs.emplace_back(nc, c.get());
    }
    for (Transform* child : src.transform_->children_) {
        if (child->gameObject()->IsPendingDestroy()) continue;
        GameObject* cc = CloneTree(*child->gameObject(), scene, ctx, pairs);
        // Attach without the activation logic: the batch awakens everything at its end.
        auto& roots = cc->scene_->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), cc->transform_), roots.end());
        cc->transform_->parent_ = copy->transform_;
        copy->transform_->children_.push_back(cc->transform_);
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // The map from originals to copies is thrown away here; callers who need it pass their own
    // context to the other overload.
    RemapContext ctx;
    return Instantiate(original, parent, worldPositionStays, ctx);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays,
                               RemapContext& ctx) {
    if (original.IsPendingDestroy() && !original.life()->alive) return nullptr;
    BeginBatch();
    std::vector<std::pair<Component*, const Component*>> pairs;
    Scene* scene = parent ? parent->gameObject()->scene_ : activeScene_;
    Vector3 worldPos = original.transform_->position();
    Quaternion worldRot = original.transform_->rotation();
    GameObject* copy = CloneTree(original, scene, ctx, pairs);
    // Fields are copied only after the whole tree exists, because a field may refer to an object
    // or component that comes later in it and the map must already hold its copy.
    for (auto& [dst, src] : pairs) {
        if (src->type_ && src->type_->copyFields) src->type_->copyFields(*dst, *src, ctx);
    }
    copy->name = original.name + "(Clone)";
    if (parent) {
        // The finished tree is still a scene root, so it is moved to the parent by hand;
        // activation is left to EndBatch. Without worldPositionStays the copied local pose is kept
        // and now counts relative to the new parent.
        auto& roots = copy->scene_->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), copy->transform_), roots.end());
        copy->transform_->parent_ = parent;
        parent->children_.push_back(copy->transform_);
        if (worldPositionStays) {
            copy->transform_->SetPosition(worldPos);
            copy->transform_->SetRotation(worldRot);
        }
    } else {
        // The copied local values were relative to the original's parent, so a parentless copy
        // takes the world pose instead. An original at local 2 under an unrotated, unscaled parent
        // at 10 gives a copy at 12.
        copy->transform_->localPosition_ = worldPos;
        copy->transform_->localRotation_ = worldRot;
    }
    // Hierarchy flags of the new tree under its parent.
    std::vector<GameObject*> subtree;
    Collect(*copy, subtree);
    for (GameObject* go : subtree) {
        Transform* p = go->transform_->parent_;
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    EndBatch();
    return copy;
}

// Only the outermost end does the work. The lists are moved out first and the depth is already
// zero, so whatever an Awake creates outside a new batch is activated at once instead of joining
// this run.
void World::EndBatch() {
    if (batchDepth_ <= 0 || --batchDepth_ > 0) return;
    auto objects = std::move(batchObjects_);
    auto comps = std::move(batchComponents_);
    batchObjects_.clear();
    batchComponents_.clear();
    // Objects in creation order (parents first), each with all its components.
    std::vector<GameObject*> order;
    for (auto& r : objects)
        if (GameObject* go = r.get()) order.push_back(go);
    // A component added during the batch to an older object brings in its owner, which need not be
    // among the recorded objects.
    for (auto& r : comps)
        if (Component* c = r.get()) order.push_back(c->gameObject_);
    // Sorting places repeated entries side by side, which unique needs in order to drop them.
    // Compaction keeps the order of slots, so they still reflect creation order.
    std::sort(order.begin(), order.end(), [](GameObject* a, GameObject* b) { return a->slot_ < b->slot_; });
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // Handles replace raw pointers from here on, because an Awake may destroy objects that are
    // still waiting their turn.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go || go->IsPendingDestroy() || !IsLive(*go)) continue;
        std::vector<Ref<Component>> list;
        for (auto& c : go->components_) list.emplace_back(c.get());
        for (auto& cr : list) {
            Component* c = cr.get();
            if (c && c != go->transform_ && IsLive(*go)) ActivateComponent(c);
        }
    }
}

// --- destruction -------------------------------------------------------------

void World::Destroy(Object* o, float delaySeconds) {
    if (!o || !o->life()->alive) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // Without a delay the whole subtree is marked right away, so RunPass and pending Starts
        // skip it until FlushDestroyed frees it. With a delay nothing is marked and the objects
        // keep running until the time comes.
        if (delaySeconds <= 0.0f) {
            std::vector<GameObject*> subtree;
            Collect(*go, subtree);
            for (GameObject* g : subtree) {
                g->pendingDestroy_ = true;
                for (auto& c : g->components_) c->pendingDestroy_ = true;
            }
        }
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed; destroy its object instead");
            return;
        }
        if (delaySeconds <= 0.0f) c->pendingDestroy_ = true;
    }
    // A negative delay counts as zero. At frame time 10 a delay of 2.5 is due at 12.5. Repeated
    // requests may queue the same target again; later entries find their handle empty and do
    // nothing.
    destroyQueue_.push_back({Ref<Object>(o), engine_.time().frameTime + std::max(0.0f, delaySeconds)});
}

void World::DestroyImmediate(Object* o) {
    if (!o || !o->life()->alive) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed; destroy its object instead");
            return;
        }
        DestroyComponentNow(c);
    }
}

// Entries are nulled, not erased: erasing would shift the stored indices of later components and
// disturb a pass that is running.
void World::RemoveFromLists(Component* c) {
    for (int p = 0; p < 3; ++p) {
        if (c->passIndex_[p] >= 0) {
            passes_[p][static_cast<size_t>(c->passIndex_[p])] = nullptr;
            c->passIndex_[p] = -1;
            passDirty_[p] = true;
        }
    }
    if (c->startIndex_ >= 0) {
        startQueue_[static_cast<size_t>(c->startIndex_)] = nullptr;
        c->startIndex_ = -1;
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    // Marked first, so that a callback which tries to enable the component again is refused by
    // ActivateComponent.
    c->pendingDestroy_ = true;
    Ref<Component> ref(c);
    DeactivateComponent(c);
    if (c->awakened_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref) return; // destroyed by its own callbacks
    c->StopAllRoutines();
    RemoveFromLists(c);
    // The name is built before the erase below, which frees the component. Handles must already
    // report it dead by then.
    c->MarkDead(DeadName(c));
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void World::DestroyObjectNow(GameObject* root) {
    // Stops a callback of this object from starting the same destruction again.
    if (root->destroying_) return;
    std::vector<GameObject*> subtree;
    Collect(*root, subtree);
    std::vector<Ref<GameObject>> refs;
    for (GameObject* go : subtree) {
        go->destroying_ = true;
        go->pendingDestroy_ = true;
        for (auto& c : go->components_) c->pendingDestroy_ = true;
        refs.emplace_back(go);
    }
    // OnDisable for everything that was enabled, then OnDestroy for everything awakened.
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) DeactivateComponent(go->components_[i].get());
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awakened_ && c != go->transform_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    // Detach the root, then free children before parents.
    Transform* t = root->transform_;
    if (t->parent_) t->DetachFromParent();
    else {
        // Searched from the back: a scene unloads its roots last first, so each is found at once.
        auto& roots = root->scene_->roots;
        auto found = std::find(roots.rbegin(), roots.rend(), t);
        // The base of a reverse iterator points one past its element, so it is advanced once to
        // erase the element that was found.
        if (found != roots.rend()) roots.erase(std::next(found).base());
    }
    // Everything is marked dead and unlinked in this loop and freed only in the next, because
    // unlinking a parent writes to its children, which must still be in memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        for (auto& c : go->components_) {
            c->StopAllRoutines();
            RemoveFromLists(c.get());
            c->MarkDead(DeadName(c.get()));
        }
        go->MarkDead("object '" + go->name + "'");
        // Children may have been re-parented out by callbacks; cut any remaining links.
        for (Transform* child : go->transform_->children_) child->parent_ = nullptr;
        go->transform_->children_.clear();
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        size_t slot = go->slot_;
        // Emptying the slot frees the object but keeps all other slots in place; CompactObjects
        // closes the gap later.
        if (slot < objects_.size() && objects_[slot].get() == go) {
            objects_[slot].reset();
            --liveCount_;
            objectsDirty_ = true;
        }
    }
}

void World::FlushDestroyed() {
    if (!destroyQueue_.empty()) {
        double now = engine_.time().frameTime;
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            // The small tolerance lets an entry due at this very time pass despite rounding in the
            // sum.
            if (p.dueTime <= now + 1e-9) due.push_back(std::move(p));
            else later.push_back(std::move(p));
        }
        // The queue is replaced before any callback runs, so a Destroy made by an OnDestroy
        // handler goes into the new queue and waits for the next flush.
        destroyQueue_.swap(later);
        for (auto& p : due)
            if (Object* o = p.target.get()) DestroyImmediate(o);
    }
    CompactObjects();
}

void World::CompactPass(int p) {
    // Moving entries during a pass would make it skip or repeat components, so a running pass
    // blocks compaction and RunPass calls this again at its end.
    if (!passDirty_[p] || iterating_[p]) return;
    auto& list = passes_[p];
    size_t w = 0;
    // Live entries slide forward in their order and learn their new index: [A, null, C] becomes
    // [A, C] and C's index goes from 2 to 1.
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->passIndex_[p] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    passDirty_[p] = false;
}

void World::CompactObjects() {
    for (int p = 0; p < 3; ++p) CompactPass(p);
    if (!objectsDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        // slot_ follows the move, or DestroyObjectNow would no longer find the owning pointer.
        objects_[r]->slot_ = w;
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
    objectsDirty_ = false;
}

// --- lookups -------------------------------------------------------------------

GameObject* World::Find(const std::string& path) const {
    std::vector<std::string> parts;
    bool fromRoot = !path.empty() && path[0] == '/';
    size_t start = fromRoot ? 1 : 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.empty()) return nullptr;
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (found || go.name != parts.back()) return;
            const Transform* t = go.transform_;
            // Compares upwards from the parent. For "a/b" the single step checks parts[0], and for
            // a plain name the loop does not run.
            for (size_t i = parts.size() - 1; i-- > 0;) {
                t = t->parent_;
                if (!t || t->gameObject()->name != parts[i]) return;
            }
            if (fromRoot && t->parent_) return;
            found = &go;
        },
        false);
    return found;
}

// --- scenes --------------------------------------------------------------------

Scene* World::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->handle = nextSceneHandle_++;
    s->name = name;
    Scene* raw = s.get();
    // Scenes are held by pointer, so the returned address stays valid as the list grows.
    scenes_.push_back(std::move(s));
    return raw;
}

// Names need not be unique, as when a scene is reloaded while its old copy is still present; the
// first in creation order is returned.
Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name == name && !s->isAsset && !s->isPersistent) return s.get();
    return nullptr;
}

void World::UnloadScene(Scene* s) {
    if (!s || s == persistent_ || s == assets_) return;
    auto roots = s->roots;
    // Handles let the loop pass over roots that an earlier root's OnDestroy has already destroyed.
    std::vector<Ref<GameObject>> refs;
    refs.reserve(roots.size());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) refs.emplace_back((*it)->gameObject());
    for (auto& r : refs)
        if (GameObject* go = r.get()) DestroyObjectNow(go);
    // Objects made by OnDestroy handlers into this scene go with it.
    while (!s->roots.empty()) DestroyObjectNow(s->roots.back()->gameObject());
    if (activeScene_ == s) activeScene_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [s](const auto& p) { return p.get() == s; }),
                  scenes_.end());
    // There must be an active scene afterwards, because CreateObject relies on it. The last
    // ordinary scene in the list is taken, or an empty one is made if none is left.
    if (!activeScene_) {
        for (auto& sc : scenes_)
            if (!sc->isAsset && !sc->isPersistent) activeScene_ = sc.get();
        if (!activeScene_) activeScene_ = CreateScene("Untitled");
    }
    CompactObjects();
}

void World::DontDestroyOnLoad(GameObject& go) {
    if (go.transform_->parent_) {
        Log::Warning("DontDestroyOnLoad works only for root objects ('", go.name, "')");
        return;
    }
    if (go.scene_ == persistent_ || go.scene_->isAsset) return;
    // Only scene membership changes, for the object and everything below it. Pose and active flags
    // stay as they are, so no callback runs.
    auto& roots = go.scene_->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go.transform_), roots.end());
    SetSceneRecursive(go, persistent_);
    persistent_->roots.push_back(go.transform_);
}

// --- frame loop ------------------------------------------------------------------

void World::RunPendingStarts() {
    // Starts may queue more starts (objects they create): those run in this same pass.
    // Destruction nulls queued entries in place, so entries are re-read by index.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // The index is cleared even for a component that is then skipped as disabled, so enabling
        // it later can queue it again.
        c->startIndex_ = -1;
        startQueue_[i] = nullptr;
        if (c->started_ || !c->enabledCalled_ || c->IsPendingDestroy()) continue;
        // Set before the call, so a Start that throws is not tried again.
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

void World::RunPass(unsigned pass) {
    int p = pass == PassFixedUpdate ? 0 : (pass == PassUpdate ? 1 : 2);
    const char* what = p == 0 ? "FixedUpdate" : (p == 1 ? "Update" : "LateUpdate");
    auto& list = passes_[p];
    ++iterating_[p];
    // The length is fixed up front, so components that join during the pass wait for the next one.
    // Indexing stays valid when such an addition reallocates the list.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Disabled components keep their place in the list and are passed over here. Requiring
        // started_ ensures that Start comes before the first update of any kind.
        if (!c || !c->enabledCalled_ || !c->started_ || c->IsPendingDestroy()) continue;
        try {
            if (p == 0) c->FixedUpdate();
            else if (p == 1) c->Update();
            else c->LateUpdate();
        } catch (const std::exception& e) {
            Log::Error("exception in ", what, " of '", c->gameObject_ ? c->gameObject_->name : std::string("?"),
                       "': ", e.what());
        }
    }
    --iterating_[p];
    CompactPass(p);
}

// --- free functions ----------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return World::Of(original).Instantiate(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The copy first takes its place under the parent, then receives the given pose as world
    // values, which the setters convert through that parent.
    GameObject* go = World::Of(original).Instantiate(original, parent, false);
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

void Destroy(Object* o, float delaySeconds) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) World::Of(*go).Destroy(o, delaySeconds);
    else if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject()) World::Of(*c->gameObject()).Destroy(o, delaySeconds);
}

void DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) World::Of(*go).DestroyImmediate(o);
    else if (auto* c = dynamic_cast<Component*>(o); c && c->gameObject()) World::Of(*c->gameObject()).DestroyImmediate(o);
}

void DontDestroyOnLoad(GameObject* go) {
    if (go) World::Of(*go).DontDestroyOnLoad(*go);
}

} // namespace engine
