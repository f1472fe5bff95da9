/*
 * Loads sprite sets from JSON files by name and shares each result through a cache that lasts for
 * the whole process. Load checks the name, then the cache, and only then reads the file.
 */
#include "engine/ui/UIAtlas.h"

#include <map>

#include "engine/content/Content.h"
#include "engine/content/FieldReader.h"
#include "engine/content/JsonFile.h"
#include "engine/loop/Engine.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
std::string& Directory() {
    static std::string dir = Content::DefaultRoot() + "/ui";
    return dir;
}
std::map<std::string, std::shared_ptr<UIAtlas>>& Cache() {
    static std::map<std::string, std::shared_ptr<UIAtlas>> cache;
    return cache;
}
} // namespace

// The first sprite of that name wins. The pointer refers into `sprites`, so it is valid only until
// that vector changes.
const UISpriteData* UIAtlas::GetSprite(const std::string& spriteName) const {
    for (const UISpriteData& s : sprites)
        if (s.name == spriteName) return &s;
    return nullptr;
}

void UIAtlas::SetDirectory(const std::string& dir) { Directory() = dir; }

std::string UIAtlas::directory() { return Directory(); }

std::shared_ptr<UIAtlas> UIAtlas::Default() { return Load(kDefaultName); }

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::string& atlasName) {
    // The name becomes part of a file path, so it is checked before the path is built.
    if (!IsContentName(atlasName)) {
        Log::Error("UIAtlas: '", atlasName, "' is not an atlas name");
        return nullptr;
    }
    const std::string path = Directory() + "/" + atlasName + ".json";
    auto& cache = Cache();
    // The key is the full path, so after SetDirectory the same name loads a separate atlas. A
    // stored null is returned as well, without another read.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::vector<std::string> problems;
    Json doc;
    bool missing = false;
    std::shared_ptr<UIAtlas> atlas;
    if (!ReadJsonFile(path, doc, problems, &missing)) {
        if (missing) problems.push_back(path + ": no such atlas");
    } else if (Engine* e = Engine::CurrentOrNull()) {
        auto a = std::make_shared<UIAtlas>();
        a->name = atlasName;
        ReadContext ctx(e->System<Content>(), path);
        ReadFields(*a, doc, ctx);
        problems.insert(problems.end(), ctx.problems().begin(), ctx.problems().end());
        // A single problem leaves the result null, so a partly read atlas is not handed out.
        if (problems.empty()) atlas = a;
    } else {
        problems.push_back(path + ": atlases are read while an engine runs");
    }
    for (const std::string& p : problems) Log::Error("UIAtlas: ", p);
    cache[path] = atlas; // a failure is remembered too, and logged once
    return atlas;
}

} // namespace engine
