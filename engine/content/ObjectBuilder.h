#pragma once
// Builds object trees from the JSON of scenes and templates:
//   { "name": "Tower", "active": true, "layer": 9, "tag": "Untagged",
//     "transform": { "localPosition": [0, 0, 0], "localRotation": [0, 90, 0], "localScale": [1, 1, 1] },
//     "components": [ { "type": "TowerBase", "enabled": true, "fields": { ... } } ],
//     "children": [ ... ] }
// An object may instead be an instance of a template, with the keys above applied to the copy's root:
//   { "template": "Models/hpBar", "name": "bar",
//     "overrides": [ { "path": "Fill", "active": false, "component": "UISprite", "fields": { ... } } ] }
// Objects are created inside the caller's World batch, so none is awakened while building.
#include <functional>
#include <string>

#include "engine/content/Json.h"

namespace engine {

class Content;
class GameObject;
class ReadContext;
class Transform;
class World;
struct Scene;

class ObjectBuilder {
public:
    // Deeper nesting of "children" is refused: every level costs stack and a longer object path.
    static constexpr int kMaxDepth = 64;

    ObjectBuilder(World& world, ReadContext& ctx, Scene& scene) : world_(world), ctx_(ctx), scene_(scene) {}

    // `entry` names the JSON entry for problems about the entry itself ("objects[2]", "children[0]");
    // `defaultName` is the name of an object whose file gives none. Null when nothing could be made.
    GameObject* Build(const Json& j, Transform* parent, const std::string& parentPath, const std::string& entry,
                      const std::string& defaultName);

private:
    void ReadComponents(GameObject& go, const Json& list);
    void ApplyOverrides(GameObject& instance, const std::string& path, const Json& list);
    void ReadGuarded(const std::function<void()>& read);

    World& world_;
    ReadContext& ctx_;
    Scene& scene_;
    int depth_ = 0;
};

} // namespace engine
