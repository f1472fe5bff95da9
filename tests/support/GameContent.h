#pragma once
// The game's own content for a test: the content folder of the source tree,
// and a scene of it loaded at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"

namespace testing_support {

inline void UseGameContent(engine::Engine& engine) {
    engine::Content& content = engine.System<engine::Content>();
    if (content.root() != TD_CONTENT_DIR) content.SetRoot(TD_CONTENT_DIR);
}

// Loads `name` from the game's content; a failed load fails the test with the loader's message.
inline ::testing::AssertionResult LoadGameScene(engine::Engine& engine, const std::string& name) {
    UseGameContent(engine);
    engine::SceneLoadResult r = engine.System<engine::SceneManager>().LoadSceneNow(name);
    if (r.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scene " << name << ": " << r.message();
}

} // namespace testing_support
