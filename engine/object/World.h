#pragma once
// Owns every object of an engine and runs their lifecycle: creation,
// activation, enabling, Start, destruction (deferred and immediate), scenes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace engine {

class Engine;

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Of(const GameObject& go) { return *go.world_; }
    static World& Current();
    Engine& engine() const { return engine_; }

    // --- objects
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr, Scene* scene = nullptr);
    void SetActive(GameObject& go, bool value);
    void SetEnabled(Component& c, bool value);
    void Reparent(GameObject& go, GameObject* newParent);
    void AttachComponent(GameObject& go, std::unique_ptr<Component> c, const ComponentType& type);

    // Deep copy of `original` and its subtree with editor fields; references into the tree point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
    // As above, and maps a component (or object) of the original tree to its copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays, RemapContext& ctx);

    void Destroy(Object* o, float delaySeconds = 0.0f);
    void DestroyImmediate(Object* o);
    // Runs the deferred destructions that are due (end of frame).
    void FlushDestroyed();

    GameObject* Find(const std::string& nameOrPath) const;
    // Every live object in creation order (not templates; not those marked for destruction).
    template <class F> void ForEachObject(F&& f, bool includeInactive) const {
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* go = objects_[i].get();
            if (!go || go->IsPendingDestroy() || go->scene_->isAsset) continue;
            if (!includeInactive && !go->activeInHierarchy_) continue;
            f(*go);
        }
    }
    size_t ObjectCount() const { return liveCount_; }

    // --- scenes
    Scene* CreateScene(const std::string& name);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* s) { activeScene_ = s; }
    Scene* persistentScene() const { return persistent_; }
    Scene* assetScene() const { return assets_; }
    Scene* FindScene(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Destroys the scene's objects at once (OnDisable, OnDestroy) and forgets the scene.
    void UnloadScene(Scene* s);
    void DontDestroyOnLoad(GameObject& go);
    std::vector<Transform*>& RootsOf(const GameObject& go) { return go.scene_->roots; }

    // While a batch is open, new objects and components are not awakened; closing the last
    // batch awakens and enables them in creation order (scene loading, Instantiate).
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // --- frame loop
    void RunPendingStarts();
    void RunPass(unsigned pass);
    void StopRoutinesOf(GameObject& go);

    // Calls f and logs an exception it throws, naming the component: one failing
    // callback must not stop the frame.
    static void Guard(Component* c, const char* what, const std::function<void()>& f);

private:
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void PropagateActive(GameObject& go, bool wasLive);
    bool IsLive(const GameObject& go) const { return go.activeInHierarchy_ && !go.scene_->isAsset; }
    void RemoveFromLists(Component* c);
    void DestroyComponentNow(Component* c);
    void DestroyObjectNow(GameObject* go);
    void Collect(GameObject& go, std::vector<GameObject*>& out);
    void SetSceneRecursive(GameObject& go, Scene* s);
    // Drops the entries of pass p nulled by destruction, unless the pass is being walked.
    void CompactPass(int p);
    void CompactObjects();
    GameObject* CloneTree(const GameObject& src, Scene* scene, RemapContext& ctx,
                          std::vector<std::pair<Component*, const Component*>>& pairs);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t liveCount_ = 0;
    bool objectsDirty_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    Scene* assets_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> passes_[3];
    bool passDirty_[3] = {false, false, false};
    int iterating_[3] = {0, 0, 0};
    std::vector<Component*> startQueue_;

    struct PendingDestroy {
        Ref<Object> target;
        double dueTime;
    };
    std::vector<PendingDestroy> destroyQueue_;

    int batchDepth_ = 0;
    struct ActiveScratch {
        std::vector<GameObject*> subtree;
        std::vector<std::pair<Ref<GameObject>, bool>> changed;
        std::vector<Ref<Component>> comps;
    };
    std::vector<std::unique_ptr<ActiveScratch>> activeScratch_; // PropagateActive's, by nesting level
    size_t activeDepth_ = 0;
    std::vector<Ref<GameObject>> batchObjects_;
    std::vector<Ref<Component>> batchComponents_;
};

// The usual free functions, acting on the current engine's world.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the component's object tree and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
    RemapContext ctx;
    World::Of(*original.gameObject()).Instantiate(*original.gameObject(), parent, worldPositionStays, ctx);
    return static_cast<T*>(ctx.Find(&original));
}
void Destroy(Object* o, float delaySeconds = 0.0f);
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(GameObject* go);

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            for (const auto& c : go.components())
                if (!c->IsPendingDestroy())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        },
        includeInactive);
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
