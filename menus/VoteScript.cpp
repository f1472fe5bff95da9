/*
 * Runs a star rating dialog that a broadcast message opens and one of three answers closes. Show
 * starts the stars pulsing and keeps the rate button off until StarClick settles a score. Vote,
 * Later and Close write their answer under VoteKey before they call Hide, because Hide is what
 * saves the settings. The tw list holds one fade per star and has to be emptied before other code
 * sets the star colours, or a running fade would paint over them.
 */
#include "menus/VoteScript.h"

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/services/Services.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UITweens.h"

namespace game {

void VoteScript::Awake() {
    Messenger<>::AddListener(GameEvents::ShowVoteDialog, {this, &VoteScript::Show});
    subscribed_ = true;
    Hide();
}

void VoteScript::OnDestroy() {
    StopTweens();
    // Guarded by the flag, so a dialog destroyed before Awake ran removes no listener.
    if (subscribed_) Messenger<>::RemoveListener(GameEvents::ShowVoteDialog, {this, &VoteScript::Show});
    subscribed_ = false;
}

void VoteScript::Hide() {
    gameObject()->SetActive(false);
    engine::Settings::Current().Save();
}

void VoteScript::Show() {
    gameObject()->SetActive(true);
    StopTweens();
    // Pulse ignores an index outside tw, so the list is sized before the loop starts any fade.
    tw.assign(uISprites.size(), engine::Tween());
    for (size_t i = 0; i < uISprites.size(); ++i) {
        if (engine::UISprite* s = uISprites[i].get()) s->color = engine::Color(1, 1, 1, 1);
        Pulse(i, true);
    }
    if (engine::UISprite* b = rateButton.get()) b->spriteName = "button_inactive";
    // A rating needs a star first.
    SetRateEnabled(false);
}

void VoteScript::Pulse(size_t star, bool towardsGrey) {
    engine::UISprite* s = uISprites[star].get();
    // The size check also ends the chain: once StopTweens has cleared tw, a late completion starts
    // no new fade.
    if (!s || star >= tw.size()) return;
    const engine::Color target = towardsGrey ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1);
    engine::Ref<VoteScript> self(this);
    // Each completion starts the opposite fade, so a star takes 1 second to grey and 1 second back
    // to white.
    tw[star] = engine::UITweens::ColorTo(*s, target, 1.0f)
                   .SetEase(engine::Ease::Linear)
                   .SetUnscaled()
                   .SetLink(*s->gameObject())
                   .OnComplete([self, star, towardsGrey] {
                       if (VoteScript* v = self.get()) v->Pulse(star, !towardsGrey);
                   });
}

void VoteScript::StopTweens() {
    for (engine::Tween& t : tw) t.Kill();
    tw.clear();
}

void VoteScript::SetRateEnabled(bool enabled) {
    engine::UISprite* b = rateButton.get();
    if (!b) return;
    if (auto* col = b->gameObject()->GetComponent<engine::Collider>()) col->SetEnabled(enabled);
}

void VoteScript::StarClick(const std::string& buttonName) {
    StopTweens();
    // A name that matches none of the four counts as 1 star.
    if (buttonName == "star_5") CountStars = 5;
    else if (buttonName == "star_4") CountStars = 4;
    else if (buttonName == "star_3") CountStars = 3;
    else if (buttonName == "star_2") CountStars = 2;
    else CountStars = 1;
    // For "star_3" CountStars is 3, so indices 0 to 2 turn white and 3 and 4 turn grey at half
    // opacity.
    for (size_t i = 0; i < uISprites.size(); ++i)
        if (engine::UISprite* s = uISprites[i].get())
            s->color = static_cast<int>(i) < CountStars ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
    if (engine::UISprite* b = rateButton.get()) b->spriteName = "button_active";
    SetRateEnabled(true);
}

void VoteScript::Vote() {
    StopTweens();
    engine::Settings::Current().SetInt(VoteKey, Rated);
    // Scores of 4 and 5 go on to the store page; lower ones are just recorded.
    if (CountStars > 3) {
        if (engine::Services* services = engine::Services::CurrentOrNull())
            services->phone().OpenStorePage(services->buildSettings().GetString("links/gameStoreId"));
    }
    Hide();
}

void VoteScript::Later() {
    StopTweens();
    engine::Services* services = engine::Services::CurrentOrNull();
    // Without services the day falls back to 1, which cannot be mistaken for the negative Rated
    // and Closed values.
    const int day = services ? services->phone().LocalTime().dayOfYear : 1;
    engine::Settings::Current().SetInt(VoteKey, day);
    Hide();
}

void VoteScript::Close() {
    StopTweens();
    engine::Settings::Current().SetInt(VoteKey, Closed);
    Hide();
}

} // namespace game
