#pragma once
// Tutorial bubbles in a test: the game's bubble template behind a presenter,
// and what the bubbles shown now say and where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/UILabel.h"
#include "menus/MyTooltip.h"
#include "menus/TutorialPresenter.h"
#include "support/GameContent.h"

namespace testing_support {

// A presenter with the game's bubble template (the scene needs a UI root for the bubbles' panel).
inline game::TutorialPresenter* MakeTutorialPresenter(engine::Engine& engine) {
    UseGameContent(engine);
    engine::Content& content = engine.System<engine::Content>();
    (void)UseGameTexts();
    engine::GameObject* tpl = content.LoadTemplate("Menu/TutorialPresenter");
    if (!tpl) return nullptr;
    return engine::Instantiate(*tpl)->GetComponent<game::TutorialPresenter>();
}

// The bubbles alive now, in creation order.
inline std::vector<game::MyTooltip*> Bubbles() {
    return engine::FindObjectsOfType<game::MyTooltip>(false);
}

inline std::vector<std::string> BubbleTexts() {
    std::vector<std::string> out;
    for (game::MyTooltip* b : Bubbles())
        if (engine::UILabel* l = b->text.get()) out.push_back(l->text);
    return out;
}

// The localised texts of `keys`, for comparing with BubbleTexts().
inline std::vector<std::string> Texts(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys) out.push_back(engine::Localization::Get(k));
    return out;
}

} // namespace testing_support
