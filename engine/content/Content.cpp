/*
 * Turns content names into file paths, reads the JSON and builds templates, assets and scenes from
 * it. Templates and assets are cached by name; scenes are built anew into a scene the caller
 * supplies. Reading one file can load others through its ReadContext, so these loads nest:
 * loadingTemplates_ stops a template that contains itself, while the asset round state undoes a
 * failed group of assets together. The loaders that take a problem list only collect problems, and
 * the shorter overloads log them.
 */
#include "engine/content/Content.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/content/FieldReader.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/ReadContext.h"
#include "engine/loop/Engine.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Makes `scene` the active scene while building, so that template copies land in it.
class ActiveSceneScope {
public:
    ActiveSceneScope(World& world, Scene* scene) : world_(world), previous_(world.activeScene()) {
        world_.SetActiveScene(scene);
    }
    // Restores the former scene on every way out, exceptions included.
    ~ActiveSceneScope() { world_.SetActiveScene(previous_); }
    ActiveSceneScope(const ActiveSceneScope&) = delete;
    ActiveSceneScope& operator=(const ActiveSceneScope&) = delete;

private:
    World& world_;
    Scene* previous_;
};

void LogAll(const std::vector<std::string>& problems) {
    for (const auto& p : problems) Log::Error(p);
}

} // namespace

Content::Content(Engine& engine) : engine_(engine), root_(DefaultRoot()) {}

Content::~Content() = default;

Content& Content::Current() { return Engine::Current().System<Content>(); }

namespace {
std::string& ChosenDefaultRoot() {
    // One value for the whole process; a Content copies it when constructed, so a later change
    // does not reach existing ones.
    static std::string dir;
    return dir;
}
} // namespace

std::string Content::DefaultRoot() {
    const std::string& chosen = ChosenDefaultRoot();
    return chosen.empty() ? std::string(TD_CONTENT_DIR) : chosen;
}

void Content::SetDefaultRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    ChosenDefaultRoot() = std::move(dir);
}

void Content::SetRoot(std::string dir) {
    // The caches are keyed by name without the folder, so entries from the old folder would
    // otherwise answer for the new one.
    if (!templates_.empty() || !assets_.empty())
        throw std::logic_error("the content folder cannot change once content is loaded");
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    root_ = std::move(dir);
}

std::string Content::ScenePath(const std::string& name) const { return root_ + "/scenes/" + name + ".json"; }
std::string Content::TemplatePath(const std::string& path) const { return root_ + "/templates/" + path + ".json"; }
std::string Content::AssetPath(const std::string& type, const std::string& name) const {
    return root_ + "/assets/" + type + "/" + name + ".json";
}

bool Content::InsideRoot(const std::string& file, std::vector<std::string>& problems) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(file, ec)) return true; // the reader says it is missing
    const fs::path resolved = fs::canonical(file, ec);
    // A path that cannot be resolved is let through here, leaving the reader to report what is
    // wrong with it.
    if (ec) return true;
    const fs::path root = fs::canonical(root_, ec);
    if (ec) return true;
    // Compares whole path components, not characters: with root /data/content, the file
    // /data/content2/a.json fails at "content2", though its text starts with the root's.
    auto r = root.begin(), f = resolved.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == resolved.end() || *r != *f) {
            problems.push_back(FormatProblem(file, "", "", "resolves to " + resolved.string() +
                                                               ", outside the content folder; refused"));
            return false;
        }
    return true;
}

// --- templates ---------------------------------------------------------------

GameObject* Content::LoadTemplate(const std::string& path) {
    std::vector<std::string> problems;
    bool missing = false;
    GameObject* t = LoadTemplate(path, problems, &missing);
    if (missing) Log::Error(FormatProblem(TemplatePath(path), "", "", "no such template"));
    LogAll(problems);
    return t;
}

GameObject* Content::LoadTemplate(const std::string& path, std::vector<std::string>& problems, bool* missing) {
    if (!IsContentName(path, true)) {
        problems.push_back("invalid template path '" + path + "'");
        return nullptr;
    }
    if (auto it = templates_.find(path); it != templates_.end()) {
        // The object may have been destroyed since it was cached; get() then gives null, and the
        // template is built again from its file.
        if (GameObject* go = it->second.get()) return go;
        templates_.erase(it);
    }
    const std::string file = TemplatePath(path);
    // The path is listed here while its file is being built, so a nested request for it ends with
    // a problem and not in endless recursion. Unlike an asset, a template enters its cache only
    // once it is complete.
    if (loadingTemplates_.count(path)) {
        problems.push_back(FormatProblem(file, "", "", "the template contains itself"));
        return nullptr;
    }
    Json doc;
    if (!InsideRoot(file, problems) || !ReadJsonFile(file, doc, problems, missing)) return nullptr;

    World& world = engine_.world();
    ReadContext ctx(*this, file);
    loadingTemplates_.insert(path);
    // The batch stays open until references are resolved and a failed root is destroyed. The catch
    // below makes sure that EndBatch and the erase of the path still run when reading throws.
    world.BeginBatch();
    GameObject* root = nullptr;
    try {
        // Lives inside the try block, so the former active scene is back before the cleanup below.
        ActiveSceneScope scope(world, world.assetScene());
        ObjectBuilder builder(world, ctx, *world.assetScene());
        // The last argument is the final path segment: "Models/hpBar" gives "hpBar". Without a
        // slash rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
        root = builder.Build(doc, nullptr, "", "", path.substr(path.rfind('/') + 1));
        if (root) ctx.roots.push_back(root);
        // Comes after the build and the entry in roots, so that references can point at any object
        // of the finished tree.
        ctx.ResolveReferences();
    } catch (const std::exception& e) {
        ctx.ErrorAt("", "", std::string("cannot be read: ") + e.what());
    }
    if (ctx.failed() && root) world.DestroyImmediate(root);
    world.EndBatch();
    loadingTemplates_.erase(path);
    if (ctx.failed()) {
        problems.insert(problems.end(), ctx.problems().begin(), ctx.problems().end());
        return nullptr;
    }
    templates_[path] = Ref<GameObject>(root);
    // Made while an asset is being read, so it is noted for removal in case that round fails.
    if (assetDepth_ > 0) assetRoundTemplates_.push_back(path);
    return root;
}

std::string Content::TemplatePathOf(const GameObject& go) const {
    // Compares object identity with each cached root, so a child of a template gives the empty
    // string.
    for (const auto& [path, ref] : templates_)
        if (ref.get() == &go) return path;
    return {};
}

// --- assets ------------------------------------------------------------------

Asset* Content::LoadAsset(const std::string& type, const std::string& name) {
    std::vector<std::string> problems;
    bool missing = false;
    Asset* a = LoadAsset(type, name, problems, &missing);
    if (missing) Log::Error(FormatProblem(AssetPath(type, name), "", "", "no such asset"));
    LogAll(problems);
    return a;
}

Asset* Content::LoadAsset(const std::string& type, const std::string& name, std::vector<std::string>& problems,
                          bool* missing) {
    const std::string key = type + "/" + name;
    // Also finds an asset whose fields are still being read further up the call chain, so a caller
    // within a cycle may get one that is not filled in yet.
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    if (!IsContentName(type) || !IsContentName(name)) {
        problems.push_back("invalid asset name '" + key + "'");
        return nullptr;
    }
    const ContentType* t = TypeRegistry::Instance().Find(type);
    if (!t || t->kind != TypeKind::Asset) {
        problems.push_back("unknown asset type '" + type + "'");
        return nullptr;
    }
    const std::string file = AssetPath(type, name);
    Json doc;
    if (!InsideRoot(file, problems) || !ReadJsonFile(file, doc, problems, missing)) return nullptr;
    std::unique_ptr<Asset> made = t->createAsset();
    if (!made) {
        problems.push_back(FormatProblem(file, "", "", "asset type '" + type + "' cannot be created"));
        return nullptr;
    }
    made->name = name;
    Asset* raw = made.get();
    // Listed before its fields are read, so that assets referring back to it find it.
    assets_[key] = std::move(made);
    // A round spans everything loaded under the outermost call. Say A refers to B and B back to A:
    // A is listed at depth 1, B at depth 2, and B finds A in the cache. If B fails, the flag is
    // set and B returns null; when A comes back to depth 0, both are erased, so neither is left
    // pointing at a destroyed one.
    assetRound_.push_back(key);
    ++assetDepth_;
    ReadContext ctx(*this, file);
    try {
        t->readAsset(*raw, doc, ctx);
    } catch (const std::exception& e) {
        // Counted as a problem like any other, so the round below drops what it made.
        ctx.Error(std::string("cannot be read: ") + e.what());
    }
    // The name is among the asset's fields, so the file may have replaced the one set above; only
    // the same name is accepted. Skipped after other errors, when the fields may be half read.
    if (raw->name != name && !ctx.failed()) {
        auto scope = ctx.Field("name");
        ctx.Error("an asset is named by its file: expected \"" + name + "\"");
    }
    --assetDepth_;
    if (ctx.failed()) {
        assetRoundFailed_ = true;
        problems.insert(problems.end(), ctx.problems().begin(), ctx.problems().end());
    }
    // Taken before the flag is reset below. An asset that read well itself still returns null if
    // another one of the round has failed, because it is about to be erased too.
    bool failed = ctx.failed() || assetRoundFailed_;
    if (assetDepth_ == 0) {
        if (assetRoundFailed_) {
            // Templates go before the assets, as their components may point at them.
            for (const auto& path : assetRoundTemplates_) {
                auto it = templates_.find(path);
                if (it == templates_.end()) continue;
                if (GameObject* go = it->second.get()) engine_.world().DestroyImmediate(go);
                templates_.erase(it);
            }
            // Destroys the assets, so pointers obtained during a failed round must not be kept.
            for (const auto& k : assetRound_) assets_.erase(k);
        }
        assetRound_.clear();
        assetRoundTemplates_.clear();
        assetRoundFailed_ = false;
    }
    return failed ? nullptr : raw;
}

// --- scenes --------------------------------------------------------------------

bool Content::ReadScene(const std::string& name, Json& doc, std::vector<std::string>& problems) const {
    if (!IsContentName(name)) {
        problems.push_back("invalid scene name '" + name + "'");
        return false;
    }
    // The reader reports a missing file through this flag and not in the list, so it is turned
    // into a problem here.
    bool missing = false;
    if (!InsideRoot(ScenePath(name), problems)) return false;
    if (ReadJsonFile(ScenePath(name), doc, problems, &missing)) return true;
    if (missing) problems.push_back(FormatProblem(ScenePath(name), "", "", "no such scene"));
    return false;
}

std::vector<std::string> Content::BuildScene(const std::string& name, const Json& doc, Scene& scene) {
    World& world = engine_.world();
    ReadContext ctx(*this, ScenePath(name));
    if (!doc.is_object()) {
        ctx.Error("expected {\"objects\": [...]}, got " + DescribeJson(doc));
        return ctx.problems();
    }
    // Unknown keys are reported without stopping, so that one run also shows the problems of the
    // objects.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "objects") continue;
        auto scope = ctx.Field(it.key());
        ctx.Error("unknown field");
    }
    auto objects = doc.find("objects");
    // A document without "objects" is a valid empty scene.
    if (objects == doc.end()) return ctx.problems();
    if (!objects->is_array()) {
        auto scope = ctx.Field("objects");
        ctx.Error("expected an array, got " + DescribeJson(*objects));
        return ctx.problems();
    }
    try {
        ActiveSceneScope scope(world, &scene);
        ObjectBuilder builder(world, ctx, scene);
        for (size_t i = 0; i < objects->size(); ++i) {
            GameObject* go =
                builder.Build((*objects)[i], nullptr, "", "objects[" + std::to_string(i) + "]", "GameObject");
            if (go) ctx.roots.push_back(go);
        }
        // Waits for the whole loop, so that an object can refer to one further down the array.
        ctx.ResolveReferences();
    } catch (const std::exception& e) {
        // The caller destroys the scene, with whatever was made of it.
        ctx.ErrorAt("", "", std::string("cannot be read: ") + e.what());
    }
    return ctx.problems();
}

// --- checks --------------------------------------------------------------------

std::vector<std::string> Content::CheckScene(const std::string& name) {
    std::vector<std::string> problems;
    Json doc;
    if (!ReadScene(name, doc, problems)) return problems;
    World& world = engine_.world();
    // Builds a real scene in the engine's world; the batch has to be opened before the first
    // object is made.
    world.BeginBatch();
    Scene* scene = world.CreateScene(name);
    problems = BuildScene(name, doc, *scene);
    // Destroyed before the batch ends, so no object of it ever runs.
    world.UnloadScene(scene);
    world.EndBatch();
    return problems;
}

std::vector<std::string> Content::CheckTemplate(const std::string& path) {
    std::vector<std::string> problems;
    bool missing = false;
    // A sound template stays cached afterwards, and checking it again returns no problems without
    // reading the file anew.
    LoadTemplate(path, problems, &missing);
    if (missing) problems.push_back(FormatProblem(TemplatePath(path), "", "", "no such template"));
    return problems;
}

std::vector<std::string> Content::CheckAsset(const std::string& type, const std::string& name) {
    std::vector<std::string> problems;
    // Tested ahead of LoadAsset so that the problem carries the file path; LoadAsset names only
    // the type.
    const ContentType* t = TypeRegistry::Instance().Find(type);
    if (!t || t->kind != TypeKind::Asset) {
        problems.push_back(FormatProblem(AssetPath(type, name), "", "", "unknown asset type '" + type + "'"));
        return problems;
    }
    bool missing = false;
    LoadAsset(type, name, problems, &missing);
    if (missing) problems.push_back(FormatProblem(AssetPath(type, name), "", "", "no such asset"));
    return problems;
}

} // namespace engine
