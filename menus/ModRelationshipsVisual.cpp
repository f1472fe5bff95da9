/*
 * Spreads relation icons over two grids, one for helping and one for hindering modules. Awake fits
 * the cells to the widget's width once; after that each SetRelationships call takes all icons back
 * through HideAll and hands them out again in the order of the relations.
 */
#include "menus/ModRelationshipsVisual.h"

#include "engine/content/TypeRegistry.h"
#include "engine/object/GameObject.h"

namespace game {

void ModRelationshipsVisual::Awake() {
    if (!myWidget) return;
    auto fit = [&](engine::UIGrid* grid, const std::vector<engine::Ref<engine::UISprite>>& icons) {
        if (!grid) return 0;
        const int count = static_cast<int>(icons.size());
        // Whole units only: a width of 250 over 4 icons gives cells of 62. An empty row gets 0
        // rather than a division by zero.
        const int cell = count > 0 ? myWidget->width / count : 0;
        grid->cellWidth = static_cast<float>(cell);
        grid->maxPerLine = count;
        return cell;
    };
    const int cell = fit(positiveModsGrid.get(), positiveSprites);
    fit(negativeModsGrid.get(), negativeSprites);
    // The positive row's cell decides for both rows; from 81 up the icons keep their own width.
    if (cell > 0 && cell < 81)
        for (auto* icons : {&positiveSprites, &negativeSprites})
            for (auto& icon : *icons)
                if (icon) icon->width = cell;
}

void ModRelationshipsVisual::HideAll() {
    for (auto* icons : {&positiveSprites, &negativeSprites})
        for (auto& icon : *icons)
            if (icon) {
                icon->gameObject()->SetActive(false);
                // Taken out of the grid, so that it holds just the icons the next SetRelationships
                // puts there.
                icon->gameObject()->transform().SetParent(transform(), false);
            }
}

void ModRelationshipsVisual::SetRelationships(const std::vector<ModuleRelation>& relations) {
    HideAll();
    size_t pos = 0, neg = 0;
    for (const ModuleRelation& r : relations) {
        auto& icons = r.Third ? positiveSprites : negativeSprites;
        size_t& next = r.Third ? pos : neg;
        engine::UIGrid* grid = r.Third ? positiveModsGrid.get() : negativeModsGrid.get();
        if (next >= icons.size() || !grid) continue;
        // The place is used up even when the icon is null, and that relation is then not shown.
        engine::UISprite* icon = icons[next++].get();
        if (!icon) continue;
        icon->gameObject()->transform().SetParent(grid->transform(), false);
        icon->spriteName = engine::TypeRegistry::NameOf(r.Second);
        icon->gameObject()->SetActive(true);
    }
    if (positiveModsGrid) positiveModsGrid->Reposition();
    if (negativeModsGrid) negativeModsGrid->Reposition();
}

} // namespace game
