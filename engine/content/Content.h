#pragma once
// The content of one engine: the content folder, the templates built from it
// (objects of the World's asset scene, which never run) and the data assets
// loaded from it (one shared instance per asset, alive as long as the engine).
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/JsonFwd.h"
#include "engine/content/TypeRegistry.h"
#include "engine/loop/EngineSystem.h"
#include "engine/object/Ref.h"

namespace engine {

class Engine;
class GameObject;
struct Scene;

class Content : public EngineSystem {
public:
    explicit Content(Engine& engine);
    ~Content() override;

    static Content& Current();
    // The folder new Content systems start with: the one given to SetDefaultRoot, else the
    // source tree's content/ folder this was built from (tests and tools run there).
    static std::string DefaultRoot();
    static void SetDefaultRoot(std::string dir);

    const std::string& root() const { return root_; }
    // Only before anything has been loaded: what is loaded belongs to one folder.
    void SetRoot(std::string dir);

    std::string ScenePath(const std::string& name) const;
    std::string TemplatePath(const std::string& path) const;
    std::string AssetPath(const std::string& type, const std::string& name) const;

    // A template by resource path ("Models/hpBar"), built on first use; null, with the problems logged, on failure.
    GameObject* LoadTemplate(const std::string& path);
    // As above; problems go to `problems`, and a template without a file sets *missing instead.
    GameObject* LoadTemplate(const std::string& path, std::vector<std::string>& problems, bool* missing = nullptr);
    // The resource path of a loaded template's root object, else "".
    std::string TemplatePathOf(const GameObject& go) const;

    // A data asset by registered type name and asset name, loaded on first use; null, with the problems logged.
    Asset* LoadAsset(const std::string& type, const std::string& name);
    Asset* LoadAsset(const std::string& type, const std::string& name, std::vector<std::string>& problems,
                     bool* missing = nullptr);
    template <class T> T* LoadAsset(const std::string& name) {
        const ContentType* t = TypeRegistry::Instance().Find<T>();
        return dynamic_cast<T*>(LoadAsset(t ? t->name : TypeRegistry::NameOf<T>(), name));
    }

    // Reads content/scenes/<name>.json; problems name the file.
    bool ReadScene(const std::string& name, Json& doc, std::vector<std::string>& problems) const;
    // Builds a scene document's objects into `scene`, which is made the active scene meanwhile.
    // The caller holds a World batch so that nothing is awakened before every reference is set,
    // and destroys the scene when problems come back.
    std::vector<std::string> BuildScene(const std::string& name, const Json& doc, Scene& scene);

    // Loads a file as the game would, without running any object, and returns its problems.
    std::vector<std::string> CheckScene(const std::string& name);
    std::vector<std::string> CheckTemplate(const std::string& path);
    std::vector<std::string> CheckAsset(const std::string& type, const std::string& name);

private:
    // False, with a problem, for a file that a symbolic link takes outside the content folder.
    bool InsideRoot(const std::string& file, std::vector<std::string>& problems) const;

    Engine& engine_;
    std::string root_;
    std::map<std::string, Ref<GameObject>> templates_;
    std::unordered_set<std::string> loadingTemplates_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    // Assets and templates made during the outermost asset load: all go again when any asset
    // of it fails, since they may point at each other.
    int assetDepth_ = 0;
    bool assetRoundFailed_ = false;
    std::vector<std::string> assetRound_;
    std::vector<std::string> assetRoundTemplates_;
};

} // namespace engine
