/*
 * Keeps the position, problems and open references of one file being read. Readers set the object
 * path and nest field scopes, and Error stamps both paths on its message. References to objects
 * are queued while the tree is built; ResolveReferences must run after `roots` is filled, since
 * its lookups start there.
 */
#include "engine/content/ReadContext.h"

#include "engine/content/Content.h"
#include "engine/object/GameObject.h"

namespace engine {

std::string FormatProblem(const std::string& file, const std::string& object, const std::string& field,
                          const std::string& message) {
    std::string out = file;
    if (!object.empty()) out += ": object '" + object + "'";
    if (!field.empty()) out += (object.empty() ? ": field '" : ", field '") + field + "'";
    return out + ": " + message;
}

ReadContext::ReadContext(Content& content, std::string file) : content_(content), file_(std::move(file)) {}

// The length is taken before the dot is added, so closing the scope removes both: "TowerBase" (9)
// becomes "TowerBase.target" and is cut back to 9. Scopes must therefore close in reverse order.
ReadContext::FieldScope ReadContext::Field(std::string_view name) {
    size_t previous = field_.size();
    if (!field_.empty()) field_ += '.';
    field_ += name;
    return FieldScope(*this, previous);
}

ReadContext::FieldScope ReadContext::Index(size_t index) {
    size_t previous = field_.size();
    field_ += '[' + std::to_string(index) + ']';
    return FieldScope(*this, previous);
}

void ReadContext::ErrorAt(const std::string& object, const std::string& field, const std::string& message) {
    problems_.push_back(FormatProblem(file_, object, field, message));
}

void ReadContext::Append(const std::vector<std::string>& problems) {
    problems_.insert(problems_.end(), problems.begin(), problems.end());
}

// "Root/Child/Leaf" is split into the root name "Root" and "Child/Leaf" for Transform::Find. When
// roots share a name, a failed search goes on to the next one.
GameObject* ReadContext::FindObject(std::string_view path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (!root || root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().Find(std::string(path.substr(slash + 1)))) return t->gameObject();
    }
    return nullptr;
}

// Both paths are copied now because they will have moved on by the time the reference is resolved.
void ReadContext::DeferReference(std::string path, std::function<std::string(GameObject&)> assign) {
    pending_.push_back({std::move(path), object_, field_, std::move(assign)});
}

void ReadContext::ResolveReferences() {
    // The queue is moved out first, so a reference deferred by an assign call waits for the next
    // ResolveReferences and does not disturb this loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        GameObject* go = FindObject(p.path);
        if (!go) {
            ErrorAt(p.object, p.field, "no object at path '" + p.path + "'");
            continue;
        }
        std::string problem = p.assign(*go);
        if (!problem.empty()) ErrorAt(p.object, p.field, problem);
    }
}

// On failure the template's own problems come first, followed by one at the field that asked for
// it.
GameObject* ReadContext::LoadTemplate(const std::string& path) {
    std::vector<std::string> problems;
    bool missing = false;
    GameObject* t = content_.LoadTemplate(path, problems, &missing);
    if (!t) {
        Append(problems);
        Error(missing ? "no template '" + path + "'" : "template '" + path + "' could not be loaded");
    }
    return t;
}

Asset* ReadContext::LoadAsset(const std::string& type, const std::string& name) {
    std::vector<std::string> problems;
    bool missing = false;
    Asset* a = content_.LoadAsset(type, name, problems, &missing);
    if (!a) {
        Append(problems);
        if (missing) Error("no asset '" + type + "/" + name + "'");
        else Error("asset '" + type + "/" + name + "' could not be loaded");
    }
    return a;
}

} // namespace engine
