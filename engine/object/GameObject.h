#pragma once
// A named node of a scene with a Transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/ComponentType.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

class World;
struct Scene;

class GameObject : public Object {
public:
    // A new active object in the current engine's active scene, optionally under `parent`.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The first active object named `name`, or matching the path "a/b/c" (leading '/' = from a root).
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }
    // Puts this object and every object below it, inactive ones included, on `layer`.
    void SetLayerRecursively(int newLayer);
    // "Root/Child/.../name": the path that scene lookups and content references use.
    std::string HierarchyPath() const;

    Transform& transform() const { return *transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    Scene* scene() const { return scene_; }
    World& world() const { return *world_; }

    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        T* c = new T();
        AttachComponent(std::unique_ptr<Component>(c), ComponentTypeOf<T>());
        return c;
    }
    // Adds a component of a type known only at run time (content loading).
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsPendingDestroy()) continue;
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->IsPendingDestroy()) continue;
            if (auto* t = As<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // c as a T, or none. A final class has no subclasses: its exact type says it, far
    // cheaper than a dynamic_cast.
    template <class T> static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return c->type() == &ComponentTypeOf<T>() ? static_cast<T*>(c) : nullptr;
        else return dynamic_cast<T*>(c);
    }
    // Self first, then the children depth first; inactive objects only with includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (IsPendingDestroy() || (!includeInactive && !activeInHierarchy_)) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then the parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = transform_; t; t = t->parent()) {
            const GameObject* go = t->gameObject();
            if (go->IsPendingDestroy() || (!includeInactive && !go->activeInHierarchy_)) continue;
            if (T* c = go->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // Every component in order, the Transform first (those marked for destruction included).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    GameObject() = default;
    void AttachComponent(std::unique_ptr<Component> c, const ComponentType& type);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (IsPendingDestroy() || (!includeInactive && !activeInHierarchy_)) return;
        for (const auto& c : components_) {
            if (c->IsPendingDestroy()) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }

    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    size_t slot_ = 0;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace engine
