/*
 * Creates, finds and extends scene nodes, leaving activation and attachment to the World that
 * holds them; paths and layers are worked out by walking the Transform tree.
 */
#include "engine/object/GameObject.h"

#include "engine/object/World.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    // A child joins its parent's world, which need not be the current one.
    World& w = parent ? World::Of(*parent->gameObject()) : World::Current();
    return w.CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) { return World::Current().Find(name); }

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) { world_->SetActive(*this, value); }

void GameObject::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    world_->AttachComponent(*this, std::move(c), type);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    Component* c = type.create ? type.create() : nullptr;
    // A type that is abstract or not default constructible yields null.
    if (!c) return nullptr;
    AttachComponent(std::unique_ptr<Component>(c), type);
    return c;
}

std::string GameObject::HierarchyPath() const {
    std::string path = name;
    // Ancestors are prepended: c under b under a grows from "c" to "b/c" to "a/b/c".
    for (const Transform* t = transform_->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

void GameObject::SetLayerRecursively(int newLayer) {
    layer = newLayer;
    for (Transform* child : transform_->children()) child->gameObject()->SetLayerRecursively(newLayer);
}

} // namespace engine
