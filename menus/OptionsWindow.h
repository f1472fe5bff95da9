#pragma once
// The options window: the language (kept under "current_language"), the
// graphics quality and the policy and privacy links.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/services/PhoneSystem.h"
#include "engine/ui/UISprite.h"

namespace game {

class OptionsWindow : public engine::Component {
public:
    static constexpr const char* CurrentLanguageKey = "current_language";

    engine::Ref<engine::UISprite> lowButton;
    engine::Ref<engine::UISprite> mediumButton;
    engine::Ref<engine::UISprite> highButton;
    // The privacy button; nothing reads it.
    engine::Ref<engine::GameObject> button;

    // The code of a language button's name or of a code ("RussinButton", "ru"); empty for any other text.
    static std::string LanguageCode(const std::string& text);
    // The first language of a phone.
    static std::string CodeForSystemLanguage(engine::SystemLanguage language);

    void Show();
    void Hide();
    // The language buttons pass themselves; their object names map to the codes.
    void SelectLanguagePublic(engine::GameObject* go);
    void SelectLanguage(const std::string& text);
    void OnHighGraphicsClick();
    void OnMediumGraphicsClick();
    void OnLowGraphicsClick();
    void ChangeButtonsState(engine::UISprite* sender);
    void PolicyClick();
    void PrivacyClick();

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("lowButton", lowButton);
        v("mediumButton", mediumButton);
        v("highButton", highButton);
        v("button", button);
    }
};

} // namespace game
