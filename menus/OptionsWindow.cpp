/*
 * Applies the player's language and graphics choices and opens the policy page. A language choice
 * runs from a button name or code through LanguageCode to Localization, and reaches the settings
 * only once its texts have loaded. Awake takes that same path with the phone's language when
 * nothing is stored yet. The graphics quality is not kept here: Show reads it from DataHolder, and
 * the click handlers pass the new value back to it.
 */
#include "menus/OptionsWindow.h"

#include "core/DataHolder.h"
#include "engine/object/World.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/ui/UILocalize.h"
#include "engine/util/Log.h"

namespace game {

using engine::SystemLanguage;

// Button names are compared letter by letter, so "RussinButton" and "ChainiseButton" must keep
// their spelling in step with the scene objects. Codes map to themselves, which lets Awake pass a
// code through SelectLanguage.
std::string OptionsWindow::LanguageCode(const std::string& text) {
    if (text == "EnglishButton" || text == "en") return "en";
    if (text == "RussinButton" || text == "ru") return "ru";
    if (text == "ChainiseButton" || text == "zh") return "zh";
    if (text == "SpanishButton" || text == "es") return "es";
    if (text == "KoreanButton" || text == "ko") return "ko";
    if (text == "GermanButton" || text == "de") return "de";
    return {};
}

// Each result must be a code that LanguageCode accepts, or SelectLanguage would drop it.
std::string OptionsWindow::CodeForSystemLanguage(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional: return "zh";
    // Dutch has no texts of its own; it starts in English like every such language.
    case SystemLanguage::German: return "de";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Spanish: return "es";
    default: return "en";
    }
}

namespace {
// OnEnable is called by hand so that a caption looks its text up again without being switched off
// and on.
void RelocalizeCaptions() {
    for (engine::UILocalize* l : engine::FindObjectsOfType<engine::UILocalize>(false)) l->OnEnable();
}
} // namespace

void OptionsWindow::Awake() {
    Hide();
    const std::string stored = engine::Settings::Current().GetString(CurrentLanguageKey);
    if (!stored.empty()) {
        // The stored choice, never the phone's.
        // Captions already on screen took the former language's texts.
        if (engine::Localization::language() != stored && engine::Localization::SetLanguage(stored)) RelocalizeCaptions();
        return;
    }
    // Without services the language is Unknown, which becomes "en". SelectLanguage stores the
    // result, so the next Awake takes the branch above.
    engine::Services* services = engine::Services::CurrentOrNull();
    const SystemLanguage phone = services ? services->phone().Language() : SystemLanguage::Unknown;
    SelectLanguage(CodeForSystemLanguage(phone));
}

void OptionsWindow::SelectLanguagePublic(engine::GameObject* go) {
    if (go) SelectLanguage(go->name);
}

void OptionsWindow::SelectLanguage(const std::string& text) {
    const std::string code = LanguageCode(text);
    // Unknown text, such as the name of an unrelated object, leaves both the language and the
    // settings untouched.
    if (code.empty()) return;
    // A language whose texts cannot be loaded keeps the current one and is not stored.
    if (!engine::Localization::SetLanguage(code)) return;
    engine::Settings::Current().SetString(CurrentLanguageKey, code);
    engine::Settings::Current().Save();
    // Captions on screen take the new texts at once.
    RelocalizeCaptions();
}

// The highlight is rebuilt at each opening from the store's value. Without a store High is lit.
void OptionsWindow::Show() {
    DataHolder* store = DataHolder::Link.get();
    const GraphicsQuality q = store ? store->SelectedGraphicsQuality : GraphicsQuality::High;
    if (q == GraphicsQuality::Medium) ChangeButtonsState(mediumButton.get());
    else if (q == GraphicsQuality::High) ChangeButtonsState(highButton.get());
    else ChangeButtonsState(lowButton.get());
    gameObject()->SetActive(true);
}

void OptionsWindow::Hide() { gameObject()->SetActive(false); }

// The lit button is found by comparing pointers. A null sender matches no sprite, because null
// sprites are skipped, and so turns all the buttons white.
void OptionsWindow::ChangeButtonsState(engine::UISprite* sender) {
    for (engine::UISprite* s : {lowButton.get(), mediumButton.get(), highButton.get()})
        if (s) s->color = s == sender ? engine::Color(0, 1, 0, 1) : engine::Color(1, 1, 1, 1);
}

namespace {
void ChangeQuality(GraphicsQuality q) {
    if (DataHolder* store = DataHolder::Link.get()) store->ChangeGraphicsQuality(q);
    else engine::Log::Warning("OptionsWindow: no prototype store; the graphics quality is not changed");
}
} // namespace

void OptionsWindow::OnHighGraphicsClick() {
    ChangeButtonsState(highButton.get());
    ChangeQuality(GraphicsQuality::High);
}

void OptionsWindow::OnMediumGraphicsClick() {
    ChangeButtonsState(mediumButton.get());
    ChangeQuality(GraphicsQuality::Medium);
}

void OptionsWindow::OnLowGraphicsClick() {
    ChangeButtonsState(lowButton.get());
    ChangeQuality(GraphicsQuality::Low);
}

void OptionsWindow::PolicyClick() {
    if (engine::Services* services = engine::Services::CurrentOrNull())
        services->phone().OpenUrl(services->buildSettings().GetString("links/policyPage"));
}

void OptionsWindow::PrivacyClick() {
    // This build carries no engine analytics that could name a data-privacy page.
    engine::Log::Warning("Failed to get data privacy url: no analytics service in this build");
}

} // namespace game
