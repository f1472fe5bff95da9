#pragma once
// The result window as the battle screen drives it: hidden from creation,
// filled by Init with the rating, then shown with its sweep running.
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class EndGameView;

class EndGamePresenter : public engine::Component {
public:
    engine::Ref<EndGameView> view;

    // A result with at least one star is a victory.
    void Init(int stars, int gold, int crystal);
    void Show();
    void Hide();

    void Awake() override { Hide(); }

    template <class V> void Fields(V& v) { v("view", view); }
};

} // namespace game
