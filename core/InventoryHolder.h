#pragma once
// The persistent store of the player's gold, crystals, owned modules and
// elements and shop unlocks. It changes through bus events and writes its
// whole record under "inventory_key", with a flush, after every change.
#include <memory>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/GameEnums.h"
#include "core/InventorySerializableItem.h"
#include "core/ResourceOrigin.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/storage/Embedded.h"

namespace game {

class ModulePrototype;

class InventoryHolder : public engine::Component {
public:
    static constexpr const char* Prototype_key = "prototype_data";
    static constexpr int MAX_COUN_PROTOTYPE = 9;
    static constexpr const char* InventoryKey = "inventory_key";

    static engine::Ref<InventoryHolder> Link;

    std::vector<ModulePrototype*> inventoryModule; // one entry per owned copy
    int _gold = 0;
    int _crystal = 0;
    std::vector<Element*> inventoryElements; // one entry per owned copy
    InventorySerializableItem inventory;
    bool clearStart = false;
    std::string data_strign;
    InventorySerializableItem data;

    int Gold() const { return _gold; }
    void SetGold(int value);
    int Crystals() const { return _crystal; }
    void SetCrystals(int value);

    // Bus handlers.
    void AddGold(int gold, ResourceOrigin origin);
    void SpendGold(int gold);
    void AddCrystal(int crystal, ResourceOrigin origin);
    void SpendCrystal(int crystal);
    void CallStartData();
    void AddModule(ModulePrototype* module);
    void UseModule(ModulePrototype* module);
    void AddElement(Element* element);
    void RemoveElement(Element* element);
    void OpenModule(std::string spriteName);

    bool CheckModuleInShop(const std::string& spriteName) const;
    int GetElementCountByType(ElementType type) const;
    bool CanSpendGold(int gold) const { return _gold - gold >= 0; }
    bool CanSpendCrystal(int crystal) const { return _crystal - crystal >= 0; }
    static int GetLastOpenedLevel();
    static void SaveLevelGiftGotten(int newLevel);
    static bool HaseGifts(int newLevel) { return newLevel != GetLastOpenedLevel(); }

    // The developer set-up's start: no currencies, nothing owned or unlocked, the three starter
    // modules; then saves.
    void SetDefault();
    void SetEditorData(int gold, int crystal);
    // Adds to the stored record (and to the live store) without loading it.
    static void SetEditorDataS(int gold, int crystal);
    engine::Routine LateLoad();

    void Load();
    void Save();
    // After a wipe of the stored data: back to the scene's values with nothing unlocked, as a
    // fresh start would begin, without writing.
    void ResetToFreshStart();

    // Stored module entries that name no module asset; written back unchanged by every save.
    const std::vector<std::string>& KeptModuleTexts() const { return keptModules_; }

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("inventoryModule", inventoryModule);
        v("_gold", _gold);
        v("_crystal", _crystal);
        v("inventoryElements", inventoryElements);
    }

private:
    void Subscribe(bool add);
    Element* Own(const engine::Embedded<Element>& element);

    bool subscribed_ = false;
    std::vector<std::string> keptModules_;
    // Elements read from the record, owned here while the store lists them.
    std::vector<std::shared_ptr<Element>> ownedElements_;
    struct SceneValues {
        std::vector<ModulePrototype*> modules;
        std::vector<Element*> elements;
        int gold = 0;
        int crystal = 0;
    } scene_;
};

} // namespace game
