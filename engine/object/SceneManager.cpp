/*
 * Turns named scene documents into running scenes, either at once or through a queue that moves on
 * at the end of a frame. A queued load goes through reading, template preloading and readiness,
 * then meets the direct path in one routine that builds the scene, swaps it in and raises the
 * notification. Only the operation at the front of the queue advances. Problems gathered on the
 * way end up in the returned result or in the log.
 */
#include "engine/object/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/loop/Engine.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// Every template a scene document names, in file order, each once.
void CollectTemplates(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        auto it = j.find("template");
        if (it != j.end() && it->is_string()) {
            const std::string& path = it->get_ref<const std::string&>();
            if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
        }
        // The walk also goes below an object that named a template, since objects nested in it may
        // name more.
        for (const auto& [key, value] : j.items()) CollectTemplates(value, out);
    } else if (j.is_array()) {
        for (const auto& e : j) CollectTemplates(e, out);
    }
}

} // namespace

AsyncOperation::AsyncOperation() : doc_(std::make_unique<Json>()) {}
AsyncOperation::~AsyncOperation() = default;

std::string SceneLoadResult::message() const {
    std::string out;
    for (const auto& p : problems) {
        if (!out.empty()) out += '\n';
        out += p;
    }
    return out;
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager& SceneManager::Current() { return Engine::Current().System<SceneManager>(); }

Scene* SceneManager::GetActiveScene() const { return engine_.world().activeScene(); }

std::string SceneManager::activeSceneName() const {
    Scene* s = engine_.world().activeScene();
    return s ? s->name : std::string();
}

SceneLoadResult SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    SceneLoadResult result;
    Json doc;
    // A document that cannot be read stops the load here, before the World is touched.
    if (!engine_.System<Content>().ReadScene(name, doc, result.problems)) return result;
    Activate(name, doc, mode, result.problems);
    return result;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    // The queue shares this operation, so setting the flag after queuing still takes effect.
    // Advance then runs all stages in one call, though the load still waits behind earlier
    // entries.
    op->immediate_ = true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    op->mode_ = mode;
    queue_.push_back(op);
    return op;
}

void SceneManager::EndOfFrame() {
    // One load moves on per frame; a held load keeps the later ones waiting.
    if (queue_.empty()) return;
    // This copy keeps the operation alive through Advance. Loads requested by handlers are
    // appended at the back, so the front is still this one when it is popped.
    std::shared_ptr<AsyncOperation> op = queue_.front();
    Advance(*op);
    if (op->done_) queue_.pop_front();
}

void SceneManager::Advance(AsyncOperation& op) {
    Content& content = engine_.System<Content>();
    if (op.stage_ == AsyncOperation::Stage::Read) {
        if (!content.ReadScene(op.name_, *op.doc_, op.problems_)) return Finish(op);
        CollectTemplates(*op.doc_, op.templates_);
        op.stage_ = op.templates_.empty() ? AsyncOperation::Stage::Ready : AsyncOperation::Stage::Templates;
        // Reading counts as one step beside the templates, and together they fill 0.9: with three
        // templates, progress goes 0.225, 0.45, 0.675, 0.9.
        op.progress_ = 0.9f / static_cast<float>(1 + op.templates_.size());
        if (!op.immediate_) return;
    }
    while (op.stage_ == AsyncOperation::Stage::Templates) {
        // A template that fails is reported by the build, at the object that names it.
        std::vector<std::string> ignored;
        content.LoadTemplate(op.templates_[op.nextTemplate_++], ignored);
        op.progress_ = 0.9f * static_cast<float>(1 + op.nextTemplate_) / static_cast<float>(1 + op.templates_.size());
        if (op.nextTemplate_ >= op.templates_.size()) op.stage_ = AsyncOperation::Stage::Ready;
        if (!op.immediate_) return;
    }
    // A held operation comes straight back to this point each frame, because the Ready stage skips
    // both blocks above. An immediate load ignores the hold.
    op.progress_ = 0.9f;
    if (!op.immediate_ && !op.allowSceneActivation) return;
    // When the build fails, progress stays at 0.9 although the operation is done, so the outcome
    // must be read from problems().
    if (Activate(op.name_, *op.doc_, op.mode_, op.problems_)) op.progress_ = 1.0f;
    Finish(op);
}

void SceneManager::Finish(AsyncOperation& op) {
    op.done_ = true;
    *op.doc_ = Json();
    for (const auto& p : op.problems_) Log::Error(p);
}

bool SceneManager::Activate(const std::string& name, const Json& doc, LoadSceneMode mode,
                            std::vector<std::string>& problems) {
    World& world = engine_.world();
    // Inside the batch new objects are only recorded. Their Awake runs at EndBatch, when the scene
    // is complete and, in single mode, the old scenes are gone.
    world.BeginBatch();
    Scene* scene = world.CreateScene(name);
    std::vector<std::string> found = engine_.System<Content>().BuildScene(name, doc, *scene);
    if (!found.empty()) {
        // Nothing of it was awakened: it goes without a callback, and the old scenes stay.
        world.UnloadScene(scene);
        world.EndBatch();
        problems.insert(problems.end(), found.begin(), found.end());
        return false;
    }
    if (mode == LoadSceneMode::Single) {
        // The new scene becomes active first, so UnloadScene has no need to pick or create a
        // replacement.
        world.SetActiveScene(scene);
        // UnloadScene erases from the list being walked here, so the scenes to drop are gathered
        // before the first one goes.
        std::vector<Scene*> old;
        for (const auto& s : world.scenes())
            if (s.get() != scene && !s->isAsset && !s->isPersistent) old.push_back(s.get());
        for (Scene* s : old) world.UnloadScene(s);
    }
    world.EndBatch();
    // A throwing handler does not undo the load: the scene is already live, and the result is
    // still true.
    try {
        sceneLoaded.Raise(name, mode);
    } catch (const std::exception& e) {
        Log::Error("exception in a scene-loaded handler for '", name, "': ", e.what());
    }
    return true;
}

} // namespace engine
