#pragma once
// A side-story item on the mission map: once its mission has a star it shows,
// and a tap opens the story window with its texts (keys under "storys/").
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UISprite.h"

namespace game {

class StoryItem : public engine::Component, public engine::IUIEventHandler {
public:
    std::string titleLabel, messageLabel;
    engine::Ref<engine::UISprite> colorSprite;
    std::vector<engine::Ref<engine::UISprite>> openedLines;
    engine::Ref<engine::UISprite> line;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::UISprite> informationSprite;

    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("titleLabel", titleLabel);
        v("messageLabel", messageLabel);
        v("colorSprite", colorSprite);
        v("openedLines", openedLines);
        v("line", line);
        v("container", container);
        v("informationSprite", informationSprite);
    }
};

} // namespace game
