#pragma once
// The persistent store of the player's nine tower prototypes, kept as XML
// records under "prototype_data_" and the slot. It reads them back one slot per
// frame at start, writes a slot (with a flush) after every change of its
// prototype, holds the chosen mission's start data for the battle scene and the
// graphics quality. In a challenge battle a second store lends the level's
// preset towers; back in the menu the player's own are read again.
#include <functional>
#include <string>
#include <vector>

#include "core/Basis.h"
#include "core/Element.h"
#include "core/PrototypeData.h"
#include "core/Upgrade.h"
#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/util/EnumNames.h"

namespace game {

class ModulePrototype;
class Prototype;

enum class GraphicsQuality { Low = 0, Medium = 1, High = 2 };

class DataHolder : public engine::Component {
public:
    static constexpr const char* COUNT_START_GAME = "COUNT_START";
    static constexpr const char* KEY_GRAPHICS_QUALITY = "KEY_GRAPHICS_QUALITY";
    static constexpr const char* KEY_GRAPHICS_ORIGINAL_HEIGHT = "KEY_GRAPHICS_ORIGINAL_HEIGHT";
    static constexpr const char* KEY_GRAPHICS_ORIGINAL_WIDTH = "KEY_GRAPHICS_ORIGINAL_WIDTH";
    static constexpr const char* Prototype_key = "prototype_data";
    static constexpr const char* SlotKeyPrefix = "prototype_data_";
    static constexpr const char* MainMenuScene = "MainMenuScene";
    static constexpr int MAX_COUN_PROTOTYPE = 9;

    static engine::Ref<DataHolder> Link;

    bool clearStart = false;
    // Developer switch of a scene: the first store keeps the scene's prototypes and reads and
    // writes no slot at creation. Honoured only while the developer tools are enabled.
    bool startAtScene = false;
    int originalHeight = 0;
    int originalWidth = 0;
    bool isMain = false;
    std::vector<engine::Ref<Prototype>> prototypes; // position = slot
    int MaxSoul = 10;
    int StartEnergy = 90;
    PrototypeData data;
    std::string data_strign;
    std::vector<Upgrade*> upList;
    std::vector<Basis*> allBasis;
    GraphicsQuality SelectedGraphicsQuality = GraphicsQuality::High;

    static std::string SlotKey(int slot) { return SlotKeyPrefix + std::to_string(slot); }

    // Bus handlers. While the loader runs, the prototype changes wait and are applied in order
    // when it has finished, so a change cannot be written over by a slot read after it.
    void ModuleUpdated(int prototypeIndex, int moduleIndex, ModulePrototype* module);
    void ElementUpdated(Prototype* prototype, Element* element);
    void AddUpgrade(Prototype* prototype, Upgrade* upgrade);
    void SetMissionStartData(int maxSoul, int startEnergy);
    void OpenBasis(Basis* basis);
    void SavePrototypeEvent(int index);

    void SavePrototype(int index, bool isClear);
    void SaveAllPrototype(bool isClear);
    void LoadAllPrototype();
    Prototype* GetPrototype(int index) const;
    Basis* GetBasis(const std::string& name) const;
    int GetMaxSoul() const { return MaxSoul; }
    int GetStartEnergy() const { return StartEnergy; }

    static bool OldPlayer();
    static void SetOldPlayer(bool value);
    static bool CheckIfOldPlayer(const PrototypeData& record);
    // The nine default prototypes, stored and given to the persistent store.
    static void SetDefaultPrototypes();

    void ChangeGraphicsQuality(GraphicsQuality graphicsQuality);

    // The loader is running (or about to run) on this store.
    bool IsLoading() const { return loading_; }
    // This store holds a challenge level's lent towers in place of the player's.
    bool HoldsLentTowers() const { return lent_; }
    size_t HeldChangeCount() const { return held_.size(); }

    // After a wipe of the stored data: the scene's prototypes again, fresh-start mode, nothing
    // lent or waiting, without writing.
    void ResetToFreshStart();

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("clearStart", clearStart);
        v("startAtScene", startAtScene);
        v("prototypes", prototypes);
        v("MaxSoul", MaxSoul);
        v("StartEnergy", StartEnergy);
        v("allBasis", allBasis);
    }

private:
    enum class LoadKind { Start, RestoreAfterChallenge };
    engine::Routine Loader(LoadKind kind);
    void StartLoader(LoadKind kind);
    // Reads slot i's text and gives it to the slot's prototype; raises on a bad record, which
    // leaves the prototype as it was.
    void ApplySlot(int slot, const std::string& text);
    // Runs `change` now, or after the loader when it is running.
    void WhenLoaded(std::function<void()> change);
    void FinishLoading();
    void CopyIntoPersistentStore();
    void Subscribe(bool add);
    bool SlotExists(int index) const;

    bool subscribed_ = false;
    bool loading_ = false;
    bool lent_ = false;
    std::vector<std::function<void()>> held_;
    // The records of the scene's prototypes at creation, for a reset after a wipe.
    std::vector<PrototypeData> sceneRecords_;
    // The player's own records while lent towers stand in their place.
    std::vector<PrototypeData> ownRecords_;
};

} // namespace game

template <> struct engine::EnumNames<game::GraphicsQuality> {
    using E = game::GraphicsQuality;
    static constexpr engine::EnumName<E> values[] = {{E::Low, "Low"}, {E::Medium, "Medium"}, {E::High, "High"}};
};
