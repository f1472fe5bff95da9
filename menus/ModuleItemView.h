#pragma once
// One module slot of a prototype: its icon and frame, and a glow while a
// relation to the selected slot's module marks it. Used on the prototype list
// rows and on the configure screen, whose slot handler runs on a tap.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace game {

class ModulePrototype;

class ModuleItemView : public engine::Component, public engine::IUIEventHandler {
public:
    static constexpr const char* ActiveFrame = "stw_active_mod_frame";
    static constexpr const char* EmptyFrame = "stw_empty_mod_frame";

    engine::Ref<engine::UISprite> modeSprite;
    engine::Ref<engine::UISprite> borderSprite;
    // Stands for the relation particles: shown in the relation's colour while marked.
    engine::Ref<engine::UISprite> ps;
    ModulePrototype* module = nullptr;
    int moduleIndex = -1;
    int index = 0;
    std::function<void(ModuleItemView*)> moduleItemClick;

    void InitModule(ModulePrototype* module, int moduleIndex, int prototypeIndex);
    // Shows the module and tells the inventory and the prototype store.
    void SetNewModule(ModulePrototype* module);
    bool Select() const { return isSelect_; }
    void SetSelect(bool value);
    void SetCompound(bool positive);
    // Which relation marks the slot: none, or positive or negative.
    bool Marked() const { return marked_; }
    bool MarkedPositive() const { return positive_; }
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("modeSprite", modeSprite);
        v("borderSprite", borderSprite);
        v("ps", ps);
    }

private:
    bool isSelect_ = false;
    bool marked_ = false;
    bool positive_ = false;
};

// One cell of the module panel's inventory grid; the empty cell empties the slot.
class ModuleInventoryItem : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Ref<engine::UISprite> sprite;
    engine::Ref<engine::UILabel> levelLabel;
    engine::Ref<engine::UISprite> borderSprite;
    ModulePrototype* module = nullptr;
    std::function<void(ModulePrototype*)> ModulePrototypeClick;

    void Init(ModulePrototype* module, bool select);
    void OnClick() override;

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        v("levelLabel", levelLabel);
        v("borderSprite", borderSprite);
    }
};

} // namespace game
