#pragma once
// Loads scenes from content/scenes/<Name>.json into the World. A single-mode load
// replaces every scene but the persistent one (objects kept with DontDestroyOnLoad)
// and the templates; a bad file changes nothing and reports its problems.
// The new scene's objects are awakened in file order once every field and
// reference is set; the scene-loaded notification follows, then their Starts
// run in the next frame.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/JsonFwd.h"
#include "engine/loop/EngineSystem.h"
#include "engine/util/Event.h"

namespace engine {

class Engine;
struct Scene;

enum class LoadSceneMode { Single, Additive };

// A background scene load, made by SceneManager::LoadSceneAsync.
class AsyncOperation {
public:
    AsyncOperation();
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // 0 to 0.9 while the scene is prepared; 1 once it is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, a prepared scene waits at progress 0.9; the next frame after it turns true, the scene activates.
    bool allowSceneActivation = true;
    // Problems that stopped the load (it is done then, and no scene changed).
    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    enum class Stage { Read, Templates, Ready };
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    bool immediate_ = false;
    Stage stage_ = Stage::Read;
    std::unique_ptr<Json> doc_;
    std::vector<std::string> templates_;
    size_t nextTemplate_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    std::vector<std::string> problems_;
};

struct [[nodiscard]] SceneLoadResult {
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
    // The problems, one per line.
    std::string message() const;
};

class SceneManager : public EngineSystem {
public:
    explicit SceneManager(Engine& engine);
    static SceneManager& Current();

    // Loads the scene at once: for start-up, tools and tests, never from a callback of an
    // object that the load would destroy (game code uses LoadScene or LoadSceneAsync).
    SceneLoadResult LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads the scene at the end of the current frame; problems are logged and change nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Prepares the scene over the following frames (reading it, then one template per frame),
    // then activates it at the end of a frame when allowSceneActivation is true. Loads run one
    // after another, in the order asked.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const;
    std::string activeSceneName() const;

    // Raised after a scene has been loaded and its objects awakened: the scene's name and the mode.
    Event<std::string, LoadSceneMode> sceneLoaded;

    void EndOfFrame() override;

private:
    void Advance(AsyncOperation& op);
    void Finish(AsyncOperation& op);
    bool Activate(const std::string& name, const Json& doc, LoadSceneMode mode, std::vector<std::string>& problems);

    Engine& engine_;
    std::deque<std::shared_ptr<AsyncOperation>> queue_;
};

} // namespace engine
