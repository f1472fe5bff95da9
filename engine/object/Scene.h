#pragma once
#include <string>
#include <vector>

namespace engine {

class Transform;

// A loaded scene: its root objects in order. The persistent scene holds the
// objects kept across loads; the asset scene holds templates, which never run.
struct Scene {
    int handle = 0;
    std::string name;
    bool isPersistent = false;
    bool isAsset = false;
    std::vector<Transform*> roots;
    int rootCount() const { return static_cast<int>(roots.size()); }
};

} // namespace engine
