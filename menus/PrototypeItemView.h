#pragma once
// One row of the prototype list: the basis icon and title, the element glow
// and the five module slots. A tap opens the prototype's configure screen.
#include <vector>

#include "core/GameEnums.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "menus/ModuleItemView.h"

namespace game {

class Prototype;
class PrototypeScene;

class PrototypeItemView : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Ref<engine::UISprite> baseSprite;
    // Upper left, under the title, right, lower left.
    std::vector<engine::Ref<engine::UISprite>> elementSprites;
    std::vector<engine::Ref<ModuleItemView>> modolesView;
    engine::Ref<engine::UILabel> titleLabel;
    Prototype* prototype = nullptr;
    PrototypeScene* prototypeScene = nullptr;
    int index = 0;

    ElementType GetElementType() const;
    bool IsBlock() const;

    void Init(PrototypeScene* scene, int index, Prototype* prototype);
    void OnClick() override;
    void OnElementClick() { OnClick(); }

    template <class V> void Fields(V& v) {
        v("baseSprite", baseSprite);
        v("elementSprites", elementSprites);
        v("modolesView", modolesView);
        v("titleLabel", titleLabel);
    }
};

} // namespace game
