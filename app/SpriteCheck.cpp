/*
 * Looks for sprite names that their atlas does not hold, in the object tree of a scene or of a
 * template. Both entry points hand their roots to CheckTree, which looks up sprite renderers in
 * the default atlas and lets UI sprites resolve through their own. A scene is built within a world
 * batch and unloaded again, while a template is examined as loaded.
 */
#include "app/SpriteCheck.h"

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISprite.h"

namespace game {
namespace {

using engine::GameObject;

void CheckTree(const std::string& file, const GameObject& root, std::vector<std::string>& problems) {
    const auto world = engine::UIAtlas::Default();
    for (const engine::SpriteRenderer* r : root.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        // An empty name is passed over. Without a default atlas, every other name is reported.
        if (r->sprite.empty() || (world && world->GetSprite(r->sprite))) continue;
        problems.push_back(engine::FormatProblem(file, r->gameObject()->HierarchyPath(), "sprite",
                                                 "no sprite '" + r->sprite + "' in the atlas '" +
                                                     engine::UIAtlas::kDefaultName + "'"));
    }
    for (const engine::UISprite* s : root.GetComponentsInChildren<engine::UISprite>(true)) {
        if (s->spriteName.empty() || s->GetAtlasSprite()) continue;
        // May be null when the sprite has no atlas; the message then shows '?' in place of the
        // name.
        const auto atlas = s->activeAtlas();
        problems.push_back(engine::FormatProblem(file, s->gameObject()->HierarchyPath(), "spriteName",
                                                 "no sprite '" + s->spriteName + "' in the atlas '" +
                                                     (atlas ? atlas->name : std::string("?")) + "'"));
    }
}

} // namespace

std::vector<std::string> CheckSceneSprites(engine::Content& content, const std::string& scene) {
    std::vector<std::string> problems;
    engine::Json doc;
    // Returns an empty list, not the one just filled, so that a scene that cannot be read is not
    // reported here.
    if (!content.ReadScene(scene, doc, problems)) return {};
    engine::World& world = engine::World::Current();
    // Every path from here on must reach the unloading and the end of the batch.
    world.BeginBatch();
    engine::Scene* built = world.CreateScene(scene);
    // Load problems are the scene check's to report; only a whole scene is looked at.
    if (content.BuildScene(scene, doc, *built).empty())
        for (const engine::Transform* root : built->roots) CheckTree(content.ScenePath(scene), *root->gameObject(), problems);
    // Destroyed before the batch ends, so no object of it ever runs.
    world.UnloadScene(built);
    world.EndBatch();
    return problems;
}

std::vector<std::string> CheckTemplateSprites(engine::Content& content, const std::string& path) {
    // Loading problems go into a list of their own, which is dropped; a template that fails to
    // load gives no findings.
    std::vector<std::string> problems, ignored;
    const GameObject* go = content.LoadTemplate(path, ignored);
    if (go) CheckTree(content.TemplatePath(path), *go, problems);
    return problems;
}

} // namespace game
