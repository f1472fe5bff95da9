#pragma once
// The mission panel until the mission map exists: one row per campaign
// mission with its number and stars; a tap on an open mission chooses it in
// normal mode and starts its battle at once. Locked missions refuse the tap.
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "menus/PanelView.h"

namespace game {

class MissionListPanel : public PanelView {
public:
    // The template of one row: a button with a label child named "Label".
    engine::Ref<engine::UIButton> rowTemplate;
    // The rows' parent; the first row sits at its origin, the others below it.
    engine::Ref<engine::GameObject> rows;
    // Takes the localised title when shown.
    engine::Ref<engine::UILabel> title;
    float rowSpacing = 90;
    // The rows made by the last Show, one per mission in map order.
    std::vector<engine::Ref<engine::UIButton>> buttons;

    // The row text of a mission: its number, then its stars or its lock.
    static std::string RowText(int level, int stars, bool locked);

    // Chooses the mission at `index` of the campaign and starts its battle.
    void StartMission(int index);

    void Show() override;
    void Hide() override;

    template <class V> void Fields(V& v) {
        v("rowTemplate", rowTemplate);
        v("rows", rows);
        v("title", title);
        v("rowSpacing", rowSpacing);
    }

private:
    void Rebuild();
};

} // namespace game
