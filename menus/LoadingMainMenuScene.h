#pragma once
// The loader scene's one component: waits three seconds of real time, then
// loads the menu scene in the background in place of the loader.
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"

namespace game {

class LoadingMainMenuScene : public engine::Component {
public:
    static constexpr const char* MainMenuScene = "MainMenuScene";
    static constexpr float WaitSeconds = 3.0f;

    void Start() override;

    template <class V> void Fields(V&) {}

private:
    engine::Routine LoadMenu();
};

} // namespace game
