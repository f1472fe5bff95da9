#pragma once
// An earlier form of the path check on a grid of spots, 9 rows by 6 columns:
// a way exists when free spots lead from cell (0, 0) to the last row. The
// running game does not use it.
#include <array>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

class DropArea;

class CheckCalculetePath : public engine::Component {
public:
    static constexpr int kRows = 9;
    static constexpr int kColumns = 6;

    static engine::Ref<CheckCalculetePath> Link;

    engine::Ref<engine::GameObject> DropAreaPanel;
    // By row (`Ypos`), then column (`Xpos`).
    std::array<std::array<engine::Ref<DropArea>, kColumns>, kRows> grid;

    [[nodiscard]] bool CheckCalculete();

    // Files every spot under DropAreaPanel at its row and column when both fit.
    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) { v("DropAreaPanel", DropAreaPanel); }

private:
    bool Search(int row, int column);
};

} // namespace game
