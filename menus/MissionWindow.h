#pragma once
// The mission window of the map: the chosen mission's number, its wave count
// and the element mix of its enemies, the stars of both modes, and the start,
// hard, challenge, endless restart and story replay choices. MissionManager
// fills it on every choice (SetMission) and hands it the start action.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"

namespace game {

enum class ChaliangeState;

class MissionWindow : public engine::Component {
public:
    static constexpr const char* WhiteStar = "mm_white_star";
    static constexpr const char* BlueStar = "mm_blue_star";
    static constexpr const char* Infinity = "\u221e";

    // The story replay button.
    engine::Ref<engine::GameObject> DialogButton;
    engine::Ref<engine::UILabel> levelLabel, wavesLabel, airCount, waterCount, earthCount, fireCount;
    std::vector<engine::Ref<engine::UISprite>> stars, hardStarsSprites;
    engine::Ref<engine::GameObject> normalMode, hardMode;
    engine::Ref<engine::UILabel> firstButtonLabel;
    engine::Ref<engine::GameObject> restartInfinityButton;
    // The window's background, sized by what it shows.
    engine::Ref<engine::UIWidget> bgTexture;
    engine::Ref<engine::UISprite> challengeButton;
    engine::Ref<engine::GameObject> challengeComplete;

    // The start action of the last choice; none before the first.
    std::function<void()> onClick;
    int levelToShow = 0;
    bool startComplete = false;
    bool isInfinity = false;

    void SetMission(const std::string& lvl, ChaliangeState state, int starsCount, int hardStars, int wavesCount,
                    int airCount, int waterCount, int earthCount, int fireCount, std::function<void()> act,
                    bool isInfinity);
    // Buttons.
    void OnStartButtonClick();
    void StartHardLevel();
    void StartChallengeLevel();
    void OnRestartClick();
    void OnShowPlotAgainClick();
    void Show();
    void Hide();

    void Start() override;

    template <class V> void Fields(V& v) {
        v("DialogButton", DialogButton);
        v("levelLabel", levelLabel);
        v("wavesLabel", wavesLabel);
        v("airCount", airCount);
        v("waterCount", waterCount);
        v("earthCount", earthCount);
        v("fireCount", fireCount);
        v("stars", stars);
        v("hardStarsSprites", hardStarsSprites);
        v("normalMode", normalMode);
        v("hardMode", hardMode);
        v("firstButtonLabel", firstButtonLabel);
        v("restartInfinityButton", restartInfinityButton);
        v("bgTexture", bgTexture);
        v("challengeButton", challengeButton);
        v("challengeComplete", challengeComplete);
    }

private:
    // Runs the start action and closes the window.
    void RunStart();
};

} // namespace game
