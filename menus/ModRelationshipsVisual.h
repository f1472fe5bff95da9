#pragma once
// Two rows of module icons: the modules that help the shown one and those
// that hinder it. Relations beyond a row's icons are dropped.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "modules/ModuleHooks.h"

namespace game {

class ModRelationshipsVisual : public engine::Component {
public:
    engine::Ref<engine::UIGrid> positiveModsGrid;
    engine::Ref<engine::UIGrid> negativeModsGrid;
    std::vector<engine::Ref<engine::UISprite>> positiveSprites;
    std::vector<engine::Ref<engine::UISprite>> negativeSprites;
    engine::Ref<engine::UIWidget> myWidget;

    void HideAll();
    void SetRelationships(const std::vector<ModuleRelation>& relations);

    void Awake() override;

    template <class V> void Fields(V& v) {
        v("positiveModsGrid", positiveModsGrid);
        v("negativeModsGrid", negativeModsGrid);
        v("positiveSprites", positiveSprites);
        v("negativeSprites", negativeSprites);
        v("myWidget", myWidget);
    }
};

} // namespace game
