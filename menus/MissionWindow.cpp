/*
 * Fills the mission window for the chosen mission and runs the start action handed over with it.
 * SetMission stores that action in onClick, shows the window and lays it out for one or two modes.
 * The start, hard, challenge and restart buttons do their own preparation and then meet in
 * RunStart, which runs the action and hides the window. The flag startComplete is down during the
 * first hide and during a start, so that Hide reports a return to the main menu only when the
 * window is really closed.
 */
#include "menus/MissionWindow.h"

#include <charconv>

#include "core/FirebaseInit.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/storage/Settings.h"
#include "engine/text/Localization.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"
#include "menus/PlayGamesScript.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

void SetText(const engine::Ref<engine::UILabel>& label, const std::string& text) {
    if (engine::UILabel* l = label.get()) l->text = text;
}
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}
void SetX(const engine::Ref<engine::GameObject>& go, float x) {
    if (engine::GameObject* g = go.get()) g->transform().SetLocalPosition({x, 9, 0});
}
// Star k is white when earned, blue when not.
void FillStars(const std::vector<engine::Ref<engine::UISprite>>& sprites, int count, bool visible) {
    for (size_t k = 0; k < sprites.size(); ++k) {
        // A null sprite is skipped but keeps its index: with count 2, sprites 0 and 1 are white
        // even if one of them is missing.
        engine::UISprite* s = sprites[k].get();
        if (!s) continue;
        s->spriteName = static_cast<int>(k) < count ? MissionWindow::WhiteStar : MissionWindow::BlueStar;
        s->gameObject()->SetActive(visible);
    }
}
} // namespace

void MissionWindow::Start() {
    // The flag is down around this first Hide, so putting the window away at startup is not
    // reported as a return to the main menu.
    startComplete = false;
    Messenger<MissionWindow*>::Broadcast(MissionManager::InitWindowEvent, this, kQuiet);
    Hide();
    startComplete = true;
}

void MissionWindow::SetMission(const std::string& lvl, ChaliangeState state, int starsCount, int hardStars,
                               int wavesCount, int air, int water, int earth, int fire, std::function<void()> act,
                               bool infinity) {
    isInfinity = infinity;
    // from_chars leaves its target untouched when the text has no leading number, so the 0 set
    // here is what such a level keeps.
    levelToShow = 0;
    std::from_chars(lvl.data(), lvl.data() + lvl.size(), levelToShow);
    Show();
    const auto count = [&](int n) { return isInfinity ? std::string(Infinity) : std::to_string(n); };
    SetText(levelLabel, engine::Localization::Get("level") + " " + (isInfinity ? std::string(Infinity) : lvl));
    SetText(wavesLabel, engine::Localization::Get("waves_count") + " " + count(wavesCount));

    if (engine::UISprite* c = challengeButton.get()) {
        c->gameObject()->SetActive(state != ChaliangeState::None);
        c->color = state == ChaliangeState::Complite ? engine::Color(0.5f, 0.5f, 0.5f, 1) : engine::Color(1, 1, 1, 1);
    }
    SetActive(challengeComplete, state == ChaliangeState::Complite);

    SetText(airCount, "-  " + count(air));
    SetText(waterCount, "-  " + count(water));
    SetText(earthCount, "-  " + count(earth));
    SetText(fireCount, "-  " + count(fire));

    // The window is reused for every choice, so the one-column layout is restored first. Exactly
    // three normal stars open the hard column: the background widens from 600 to 730 and the
    // columns move to -165 and 165.
    int width = 600;
    SetX(normalMode, 0);
    SetActive(hardMode, false);
    SetActive(DialogButton, !isInfinity);
    FillStars(stars, starsCount, !isInfinity);
    if (starsCount == 3) {
        FillStars(hardStarsSprites, hardStars, !isInfinity);
        SetActive(hardMode, true);
        width = 730;
        SetX(normalMode, -165);
        SetX(hardMode, 165);
    }

    // The endless run resumes at a multiple of five, by integer division: a stored 13 shows 10,
    // while anything below 5 offers a plain start and no restart button.
    const int best = engine::Settings::Current().GetInt(PlayGamesScript::INFINITY_TAG, 0);
    const bool resumes = isInfinity && best >= 5;
    SetText(firstButtonLabel, resumes ? engine::Localization::Get("continue_button") + "(" +
                                            std::to_string(best / 5 * 5) + ")"
                                      : engine::Localization::Get("start_button"));
    SetActive(restartInfinityButton, resumes);
    if (engine::UIWidget* bg = bgTexture.get()) bg->SetDimensions(width, resumes ? 690 : 570);
    onClick = std::move(act);
}

void MissionWindow::RunStart() {
    if (!onClick) return;
    // Kept down while the action runs as well, so the Hide below does not report the main menu
    // when a mission is starting.
    startComplete = false;
    // The action may choose again and so replace onClick while it runs.
    const std::function<void()> action = onClick;
    action();
    Hide();
    startComplete = true;
}

void MissionWindow::OnStartButtonClick() { RunStart(); }

void MissionWindow::StartHardLevel() {
    MissionManager* missions = MissionManager::Link.get();
    if (!missions || !missions->selectMission) return;
    // Choosing again as HARD must come before RunStart, which takes whatever onClick holds at that
    // moment.
    missions->SetMission(missions->selectMission, MissionType::HARD);
    RunStart();
}

void MissionWindow::StartChallengeLevel() {
    MissionManager* missions = MissionManager::Link.get();
    if (!missions || !missions->selectMission) return;
    missions->SetMission(missions->selectMission, MissionType::CHALIENGE);
    // The challenge's start data goes out after the choice and before the action runs; without an
    // asset the start goes on without it.
    if (Mission* asset = missions->selectMission->mission())
        Messenger<int, int>::Broadcast(GameEvents::SetMissionStartData, asset->CountSoulChallenge,
                                       asset->StartEnergyChallenge, kQuiet);
    RunStart();
}

void MissionWindow::OnRestartClick() {
    // Checked here as well as in RunStart, so that the stored progress is not wiped when there is
    // nothing to start.
    if (!onClick) return;
    engine::Settings::Current().SetInt(PlayGamesScript::INFINITY_TAG, 0);
    engine::Settings::Current().Save();
    RunStart();
}

void MissionWindow::OnShowPlotAgainClick() {
    Messenger<int>::Broadcast(GameEvents::ShowPlotAgain, levelToShow, kQuiet);
}

void MissionWindow::Show() {
    FirebaseInit::SetScreen("MissionScreen");
    gameObject()->SetActive(true);
}

void MissionWindow::Hide() {
    // activeSelf has to be read before the object is switched off, or the report would never be
    // sent.
    if (startComplete && gameObject()->activeSelf()) FirebaseInit::SetScreen("MainMenuScene");
    gameObject()->SetActive(false);
}

} // namespace game
