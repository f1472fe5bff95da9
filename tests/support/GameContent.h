#pragma once
// The game's own content for a test: the content folder of the source tree,
// its texts in English, and a scene of it loaded at once.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/loop/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Localization.h"

namespace testing_support {

inline void UseGameContent(engine::Engine& engine) {
    engine::Content& content = engine.System<engine::Content>();
    // The folder cannot change once content is loaded: a second call in one test is a no-op.
    if (content.root() != TD_CONTENT_DIR) content.SetRoot(TD_CONTENT_DIR);
}

// The shipped localisation folder of the source tree.
inline std::string GameTextsDir() { return std::string(TD_CONTENT_DIR) + "/localisation"; }

// The game's texts in English, as the game starts with; fails when English does not load.
inline ::testing::AssertionResult UseGameTexts() {
    engine::Localization::SetDirectory(GameTextsDir());
    if (engine::Localization::SetLanguage("en")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "English texts did not load from " << GameTextsDir();
}

// The game's content and its English texts.
inline ::testing::AssertionResult UseGameContentInEnglish(engine::Engine& engine) {
    UseGameContent(engine);
    return UseGameTexts();
}

// Loads `name` from the game's content; a failed load fails the test with the loader's message.
inline ::testing::AssertionResult LoadGameScene(engine::Engine& engine, const std::string& name) {
    UseGameContent(engine);
    engine::SceneLoadResult r = engine.System<engine::SceneManager>().LoadSceneNow(name);
    if (r.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "scene " << name << ": " << r.message();
}

} // namespace testing_support
