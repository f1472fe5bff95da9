#pragma once
// The rating dialog, raised by "show_vote_dialog". Its answer is kept under
// "show_vote_dialog": -1 rated, -2 closed, or the day of the year of a "later".
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UISprite.h"

namespace game {

class VoteScript : public engine::Component {
public:
    static constexpr const char* VoteKey = "show_vote_dialog";
    static constexpr int Rated = -1;
    static constexpr int Closed = -2;

    engine::Ref<engine::UISprite> rateButton;
    // The five stars, in order.
    std::vector<engine::Ref<engine::UISprite>> uISprites;
    int CountStars = 5;

    void Show();
    void StarClick(const std::string& buttonName);
    void Vote();
    void Later();
    void Close();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("rateButton", rateButton);
        v("uISprites", uISprites);
    }

private:
    void Hide();
    void StopTweens();
    void SetRateEnabled(bool enabled);
    // One half of a star's endless fade between white and grey.
    void Pulse(size_t star, bool towardsGrey);
    std::vector<engine::Tween> tw;
    bool subscribed_ = false;
};

} // namespace game
