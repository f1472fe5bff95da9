#pragma once
// The result screen's stars: every star slot greyed at the reset, then the
// earned ones light up one after another, in real time (the game is paused
// behind the result).
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UISprite.h"

namespace game {

class EndGameViewStars : public engine::Component {
public:
    std::vector<engine::Ref<engine::UISprite>> stars;
    engine::Color earnedColor = engine::Color(1.0f, 0.82f, 0.25f, 1.0f);
    engine::Color emptyColor = engine::Color(0.35f, 0.35f, 0.4f, 1.0f);
    // Real seconds between two stars lighting up.
    float interval = 0.35f;

    void Reset();
    // Lights the first `count` slots.
    void SetStars(int count);
    int Count() const { return count_; }

    template <class V> void Fields(V& v) {
        v("stars", stars);
        v("earnedColor", earnedColor);
        v("emptyColor", emptyColor);
        v("interval", interval);
    }

private:
    int count_ = 0;
};

} // namespace game
