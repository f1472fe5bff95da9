#pragma once
// The one switch for music and sounds, kept under the audio service's keys.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UISprite.h"

namespace game {

class SoundController : public engine::Component {
public:
    engine::Ref<engine::UISprite> mySprite;
    bool soundOn = true;

    void Click() { EnableMusic(); }
    void EnableMusic();

    void Awake() override;

    template <class V> void Fields(V& v) { v("mySprite", mySprite); }

private:
    void ShowState();
};

} // namespace game
