/*
 * Holds the player's tower prototypes and keeps them in step with XML records in stored slots. The
 * first holder to wake becomes the persistent one behind Link; later ones arrive with their
 * scenes, may lend it challenge towers or make it restore the player's, and then destroy
 * themselves. Bus events ask for changes, which wait in held_ while a loader runs, then alter the
 * prototypes and broadcast a save. Saving is refused while lent towers are in place, so they do
 * not overwrite the player's records.
 */
#include "core/DataHolder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/AllPlayerPreffKeys.h"
#include "core/DataAssetDatabase.h"
#include "core/DeveloperTools.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/StoredRecordBackup.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/World.h"
#include "engine/render/Screen.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/Settings.h"
#include "engine/storage/XmlRecord.h"
#include "engine/util/Log.h"
#include "menus/MissionManager.h"
#include "modules/ModulePrototype.h"
#include "modules/Prototype.h"

namespace game {

engine::Ref<DataHolder> DataHolder::Link;

namespace {

engine::Settings& Store() { return engine::Settings::Current(); }

bool InChallenge() { return MissionManager::Link && MissionManager::Link->MissionT == MissionType::CHALIENGE; }

std::string ActiveSceneName(const engine::GameObject& go) {
    engine::Scene* s = engine::World::Of(go).activeScene();
    return s ? s->name : std::string();
}

// A stored screen size: 0 (not measured yet) or a size a display has; anything else is measured again.
int StoredScreenSize(const char* key) {
    constexpr int kLargest = 16384;
    const int v = Store().GetInt(key, 0);
    if (v >= 0 && v <= kLargest) return v;
    engine::Log::Warning("prototype store: stored '", key, "' holds ", v, ", out of range; measured again");
    return 0;
}

// A tower's start values are finite and not negative; any other makes the record unreadable.
void CheckStoredNumbers(const PrototypeData& r) {
    const std::pair<const char*, float> values[] = {{"StartDamage", r.StartDamage},
                                                    {"StartRange", r.StartRange},
                                                    {"StartAtkSpeed", r.StartAtkSpeed},
                                                    {"StartAoe", r.StartAoe}};
    // NaN compares false with everything, so v < 0 alone would let it through; isfinite catches it
    // and the infinities. The first bad value throws, and Loader handles that like unreadable
    // text.
    for (const auto& [name, v] : values)
        if (!std::isfinite(v) || v < 0)
            throw engine::RecordError(std::string("PrototypeData/") + name + ": " + std::to_string(v) +
                                      " is out of range");
}

} // namespace

// --- creation

void DataHolder::Awake() {
    const bool persistentExists = Link && Link.get() != this;
    // The holder of a challenge level's scene only hands over its towers: it skips Subscribe and
    // the graphics set-up and goes on to the destroy at the end.
    if (persistentExists && ActiveSceneName(*gameObject()) != MainMenuScene && InChallenge()) {
        CopyIntoPersistentStore();
    } else {
        // A later holder subscribes here too, but isMain is set only on the first one below, so
        // its handlers for stored changes do nothing until OnDestroy removes them.
        Subscribe(true);
        const std::string quality = Store().GetString(KEY_GRAPHICS_QUALITY, "High");
        if (auto q = engine::FromName<GraphicsQuality>(quality)) {
            SelectedGraphicsQuality = *q;
        } else {
            engine::Log::Warning("prototype store: unknown graphics quality '", quality, "'; using High");
            SelectedGraphicsQuality = GraphicsQuality::High;
        }
        originalHeight = StoredScreenSize(KEY_GRAPHICS_ORIGINAL_HEIGHT);
        originalWidth = StoredScreenSize(KEY_GRAPHICS_ORIGINAL_WIDTH);
        // The quality passed equals the member, so this applies the resolution without storing the
        // quality again; an unknown stored text therefore stays as it is.
        ChangeGraphicsQuality(SelectedGraphicsQuality);

        if (!persistentExists) {
            if (startAtScene && !DeveloperTools::Enabled()) {
                engine::Log::Warning("prototype store: startAtScene is a developer switch; the stored prototypes are read");
                startAtScene = false;
            }
            Store().SetInt(GameEvents::NewGame, 0);
            isMain = true;
            // Taken before any slot is loaded, so ResetToFreshStart can bring the scene's towers
            // back. A null prototype gets an empty record, which keeps the indexes aligned.
            for (const auto& p : prototypes) sceneRecords_.push_back(p ? p->Data() : PrototypeData());
            if (Store().GetInt(GameEvents::CLEAR_START, 1) == 1) {
                clearStart = true;
            } else {
                // startAtScene is still true here only with the developer tools on; the stored
                // slots are then neither read now nor overwritten below.
                clearStart = startAtScene;
                if (!startAtScene) {
                    StartLoader(LoadKind::Start);
                    for (const auto& p : prototypes) {
                        if (!p || p->MyUpgrades.size() < 5) continue;
                        const Upgrade* fifth = p->MyUpgrades[4];
                        if (fifth && (fifth->name == "HighDamage" || fifth->name == "HighAtkSpeed")) {
                            SetOldPlayer(true);
                            break;
                        }
                    }
                    Store().SetInt(COUNT_START_GAME, 0);
                }
            }
            Link = this;
            engine::DontDestroyOnLoad(gameObject());
            // A fresh start writes the scene's towers to the slots, so the next start finds
            // records there.
            if (clearStart && !startAtScene && isMain)
                for (int i = 0; i < MAX_COUN_PROTOTYPE; ++i) SavePrototype(i, false);
            return;
        }
        if (ActiveSceneName(*gameObject()) == MainMenuScene && InChallenge()) {
            // Set back to normal so that the next load of the menu does not restore again.
            MissionManager::Link->MissionT = MissionType::NORMAL;
            gameObject()->name = "delete" + gameObject()->name;
            // The restore runs on the persistent holder, because this object is about to be
            // destroyed.
            Link->StartLoader(LoadKind::RestoreAfterChallenge);
        }
    }
    Store().SetInt(GameEvents::NewGame, 1);
    engine::Destroy(gameObject());
}

void DataHolder::OnDestroy() {
    if (subscribed_) Subscribe(false);
    // Later holders are destroyed while Link names the first one, so only its owner may clear it.
    if (Link.get() == this) Link.Reset();
}

// Each removal must name the same event, signature and method as its add; one left out would leave
// the bus holding a listener on a destroyed holder.
void DataHolder::Subscribe(bool add) {
    using MMod = Messenger<int, int, ModulePrototype*>;
    using MEl = Messenger<Prototype*, Element*>;
    using MUp = Messenger<Prototype*, Upgrade*>;
    using MII = Messenger<int, int>;
    using MB = Messenger<Basis*>;
    using MI = Messenger<int>;
    if (add) {
        MMod::AddListener(GameEvents::ModuleInPrototypeUpdated, {this, &DataHolder::ModuleUpdated});
        MEl::AddListener(GameEvents::ElementInPrototypeUpdated, {this, &DataHolder::ElementUpdated});
        MUp::AddListener(GameEvents::AddUpgradeToPrototype, {this, &DataHolder::AddUpgrade});
        MII::AddListener(GameEvents::SetMissionStartData, {this, &DataHolder::SetMissionStartData});
        MB::AddListener(GameEvents::OpenBasis, {this, &DataHolder::OpenBasis});
        MI::AddListener(GameEvents::SavePrototype, {this, &DataHolder::SavePrototypeEvent});
    } else {
        MMod::RemoveListener(GameEvents::ModuleInPrototypeUpdated, {this, &DataHolder::ModuleUpdated});
        MEl::RemoveListener(GameEvents::ElementInPrototypeUpdated, {this, &DataHolder::ElementUpdated});
        MUp::RemoveListener(GameEvents::AddUpgradeToPrototype, {this, &DataHolder::AddUpgrade});
        MII::RemoveListener(GameEvents::SetMissionStartData, {this, &DataHolder::SetMissionStartData});
        MB::RemoveListener(GameEvents::OpenBasis, {this, &DataHolder::OpenBasis});
        MI::RemoveListener(GameEvents::SavePrototype, {this, &DataHolder::SavePrototypeEvent});
    }
    subscribed_ = add;
}

void DataHolder::CopyIntoPersistentStore() {
    DataHolder& main = *Link;
    // The player's own records are taken once, before the first lent tower replaces them.
    if (!main.lent_) {
        main.ownRecords_.clear();
        for (const auto& p : main.prototypes) main.ownRecords_.push_back(p ? p->Data() : PrototypeData());
    }
    const size_t n = std::min(prototypes.size(), main.prototypes.size());
    // Slots beyond the shorter list, or null on either side, keep the tower they have.
    for (size_t k = 0; k < n; ++k)
        if (prototypes[k] && main.prototypes[k]) main.prototypes[k]->SetData(prototypes[k]->Data());
    // From here SavePrototype writes nothing until a restore or a reset clears the flag.
    main.lent_ = true;
}

// --- the loader

void DataHolder::StartLoader(LoadKind kind) {
    // Set before the routine starts, so a change that arrives in the same frame is already held
    // back.
    loading_ = true;
    StartRoutine(Loader(kind));
}

void DataHolder::LoadAllPrototype() { StartLoader(LoadKind::Start); }

bool DataHolder::SlotExists(int index) const {
    return index >= 0 && index < static_cast<int>(prototypes.size()) && prototypes[static_cast<size_t>(index)];
}

// Reads, checks and applies one slot's text, and throws on bad XML, a bad number or a missing
// slot. All three are found before SetData, so the live prototype is untouched in those cases.
void DataHolder::ApplySlot(int slot, const std::string& text) {
    PrototypeData read = engine::ReadXmlRecord<PrototypeData>(text);
    CheckStoredNumbers(read);
    // Here the flag can only go from false to true: one old record is enough, and later slots keep
    // it. It is stored before SetData because StoredText reads it back.
    SetOldPlayer(OldPlayer() || CheckIfOldPlayer(read));
    if (!SlotExists(slot)) throw std::runtime_error("there is no prototype in this slot");
    Prototype& p = *prototypes[static_cast<size_t>(slot)];
    p.SetData(read, Prototype::StoredText{OldPlayer()});
    data = read;
    upList = p.MyUpgrades;
}

engine::Routine DataHolder::Loader(LoadKind kind) {
    co_await engine::EndOfFrame{};
    const bool restore = kind == LoadKind::RestoreAfterChallenge;
    for (int i = 0; i < MAX_COUN_PROTOTYPE; ++i) {
        // A restore reads the stored slots in every mode: they hold the player's towers.
        const bool read = restore || !clearStart;
        // Empty text means there is nothing to apply. On a fresh start each slot goes this way; on
        // a restore the tower kept in ownRecords_ is put back instead.
        data_strign = read ? Store().GetStoredText(SlotKey(i)) : std::string();
        const bool hasOwn = restore && i < static_cast<int>(ownRecords_.size()) && SlotExists(i);
        if (data_strign.empty()) {
            if (hasOwn) prototypes[static_cast<size_t>(i)]->SetData(ownRecords_[static_cast<size_t>(i)]);
            continue;
        }
        bool applied = false;
        try {
            ApplySlot(i, data_strign);
            applied = true;
        } catch (const std::exception& e) {
            engine::Log::Warning("i: ", i, " ", e.what());
            if (SlotExists(i)) {
                // The text is kept under another key because a later save would overwrite the slot
                // and lose it.
                const std::string backup = StoredRecordBackup::KeepAside(SlotKey(i), data_strign);
                engine::Log::Warning("prototype store: slot ", i, "'s stored record is kept under '", backup, "'");
            }
        }
        // A restore prefers the stored text and falls back to the record taken before the loan. A
        // normal start has no second source.
        if (!applied && hasOwn) prototypes[static_cast<size_t>(i)]->SetData(ownRecords_[static_cast<size_t>(i)]);
        // At most one stored slot is handled per frame, which spreads the parsing; empty slots
        // leave through the continue above and cost no frame.
        co_await engine::EndOfFrame{};
    }
    Store().SetInt(COUNT_START_GAME, Store().GetInt(COUNT_START_GAME, 0) + 1);
    if (restore) {
        // Cleared before FinishLoading, because the held changes broadcast saves, which
        // SavePrototype would refuse while lent_ is set.
        lent_ = false;
        ownRecords_.clear();
    }
    FinishLoading();
}

void DataHolder::FinishLoading() {
    // Cleared first, so a save asked for by a held change runs at once instead of being queued
    // again.
    loading_ = false;
    std::vector<std::function<void()>> held = std::move(held_);
    held_.clear();
    for (auto& change : held) change();
}

// Runs the change now, or after the load in order of arrival; otherwise a slot still to be read
// would overwrite it. Held changes keep raw pointers, so the assets they name must outlive the
// load.
void DataHolder::WhenLoaded(std::function<void()> change) {
    if (loading_) held_.push_back(std::move(change));
    else change();
}

// --- changes

namespace {
// Saving goes over the bus and not straight to SavePrototype, so other listeners can hear of it;
// this holder's SavePrototypeEvent does the writing.
void SendSaved(int slot) {
    Messenger<int>::Broadcast(GameEvents::SavePrototype, slot, MessengerMode::DONT_REQUIRE_LISTENER);
}
} // namespace

void DataHolder::ModuleUpdated(int prototypeIndex, int moduleIndex, ModulePrototype* module) {
    if (!isMain) return;
    WhenLoaded([this, prototypeIndex, moduleIndex, module] {
        // Tested inside the held change, so the slot is judged when the change runs and not when
        // it was asked for.
        if (!SlotExists(prototypeIndex)) return;
        prototypes[static_cast<size_t>(prototypeIndex)]->SetModule(moduleIndex, module);
        SendSaved(prototypeIndex);
    });
}

void DataHolder::ElementUpdated(Prototype* prototype, Element* element) {
    if (!isMain) return;
    // The base kind as the sender saw it when it asked.
    Basis* basis = prototype ? prototype->MyBasis : nullptr;
    // Only the basis is captured, so the sender's prototype need not exist by then. Each slot with
    // that basis gets the element, not just the sender's; a null prototype selects the slots
    // without a basis.
    WhenLoaded([this, basis, element] {
        for (int i = 0; i < static_cast<int>(prototypes.size()); ++i) {
            Prototype* p = prototypes[static_cast<size_t>(i)].get();
            if (!p || p->MyBasis != basis) continue;
            p->MyElement = element;
            SendSaved(i);
        }
    });
}

void DataHolder::AddUpgrade(Prototype* prototype, Upgrade* upgrade) {
    if (!isMain) return;
    Basis* basis = prototype ? prototype->MyBasis : nullptr;
    WhenLoaded([this, basis, upgrade] {
        for (int i = 0; i < static_cast<int>(prototypes.size()); ++i) {
            Prototype* p = prototypes[static_cast<size_t>(i)].get();
            if (!p || p->MyBasis != basis) continue;
            // Appended with no test for duplicates: the same upgrade sent twice is listed twice in
            // each slot of this basis.
            p->MyUpgrades.push_back(upgrade);
            SendSaved(i);
        }
    });
}

// Takes effect at once, loading or not: the figures are members of the holder, and no slot save
// includes them.
void DataHolder::SetMissionStartData(int maxSoul, int startEnergy) {
    MaxSoul = maxSoul;
    StartEnergy = startEnergy;
}

void DataHolder::OpenBasis(Basis* basis) {
    if (!isMain) return;
    WhenLoaded([this, basis] {
        for (int i = 0; i < static_cast<int>(prototypes.size()); ++i) {
            Prototype* p = prototypes[static_cast<size_t>(i)].get();
            // The first slot without a basis takes it and the search ends: with slot 0 filled and
            // 1 and 2 free, slot 1 gets it. If none is free, nothing changes and nothing is saved.
            if (!p || p->MyBasis) continue;
            p->MyBasis = basis;
            SendSaved(i);
            return;
        }
    });
}

void DataHolder::SavePrototypeEvent(int index) {
    if (!isMain) return;
    WhenLoaded([this, index] { SavePrototype(index, false); });
}

void DataHolder::SavePrototype(int index, bool isClear) {
    if (!isMain || !SlotExists(index)) return;
    if (lent_) {
        engine::Log::Warning("prototype store: slot ", index,
                             " holds a challenge level's lent tower; the player's record is kept");
        return;
    }
    // A clear writes an empty record to the store only; the live prototype keeps its values.
    PrototypeData record = isClear ? PrototypeData() : prototypes[static_cast<size_t>(index)]->Data();
    // Written to text first: a record that cannot be written leaves the stored slot untouched.
    const std::string text = engine::WriteXmlRecord(record);
    Store().SetString(SlotKey(index), text);
    Store().Save();
}

void DataHolder::SaveAllPrototype(bool isClear) {
    if (!isMain) return;
    for (int i = 0; i < MAX_COUN_PROTOTYPE; ++i) SavePrototype(i, isClear);
}

Prototype* DataHolder::GetPrototype(int index) const {
    return SlotExists(index) ? prototypes[static_cast<size_t>(index)].get() : nullptr;
}

Basis* DataHolder::GetBasis(const std::string& name) const {
    for (Basis* b : allBasis)
        if (b && b->name == name) return b;
    return nullptr;
}

bool DataHolder::OldPlayer() { return Store().GetInt(AllPlayerPreffKeys::IS_OLD_PLAYER, 0) == 1; }

void DataHolder::SetOldPlayer(bool value) { Store().SetInt(AllPlayerPreffKeys::IS_OLD_PLAYER, value ? 1 : 0); }

bool DataHolder::CheckIfOldPlayer(const PrototypeData& record) {
    // Only the first three entries count: a null followed by "Damage" gives true at index 1, while
    // "Damage" in fourth place is not seen.
    const size_t n = std::min<size_t>(3, record.MyUpgrades.size());
    for (size_t i = 0; i < n; ++i) {
        const auto& u = record.MyUpgrades[i];
        if (u && (u->name == "AtkSpeed" || u->name == "Damage")) return true;
    }
    return false;
}

void DataHolder::SetDefaultPrototypes() {
    // If the maximum is above three, the remaining entries are null and those slots are stored
    // without a basis.
    const char* bases[MAX_COUN_PROTOTYPE] = {"Arrows", "Laser", "Rocket"};
    for (int slot = 0; slot < MAX_COUN_PROTOTYPE; ++slot) {
        Basis* basis = bases[slot] ? DataAssetDatabase::GetBasisByNameS(bases[slot]) : nullptr;
        PrototypeData record("prototype_" + std::to_string(slot), ShareAsset(basis));
        // Written directly to the store, so this works even when no holder is alive.
        Store().SetString(SlotKey(slot), engine::WriteXmlRecord(record));
        Store().Save();
        if (Link && Link->SlotExists(slot)) Link->prototypes[static_cast<size_t>(slot)]->SetData(record);
    }
}

void DataHolder::ChangeGraphicsQuality(GraphicsQuality graphicsQuality) {
    if (graphicsQuality != SelectedGraphicsQuality) {
        Store().SetString(KEY_GRAPHICS_QUALITY, std::string(engine::ToName(graphicsQuality)));
        Store().Save();
        SelectedGraphicsQuality = graphicsQuality;
    }
    // Measured before SetResolution is called below. Later sizes are taken from these originals,
    // so going from Low to Medium does not scale an already reduced screen.
    if (originalHeight == 0) {
        originalHeight = engine::Screen::height();
        originalWidth = engine::Screen::width();
        Store().SetInt(KEY_GRAPHICS_ORIGINAL_HEIGHT, originalHeight);
        Store().SetInt(KEY_GRAPHICS_ORIGINAL_WIDTH, originalWidth);
    }
    int w = originalWidth, h = originalHeight;
    switch (graphicsQuality) {
    case GraphicsQuality::Medium:
        // Multiplies before dividing, since 3 / 4 is 0 in whole numbers. From 1920 x 1080, Medium
        // gives 1440 x 810 and Low gives 960 x 540.
        w = w * 3 / 4;
        h = h * 3 / 4;
        break;
    case GraphicsQuality::Low:
        w /= 2;
        h /= 2;
        break;
    case GraphicsQuality::High: break;
    }
    engine::Screen::SetResolution(w, h);
}

void DataHolder::ResetToFreshStart() {
    // The loader is stopped first, or it could go on filling slots with old data. It then does not
    // reach FinishLoading, so loading_ and held_ have to be cleared by hand.
    StopAllRoutines();
    loading_ = false;
    held_.clear();
    lent_ = false;
    ownRecords_.clear();
    // Keeps a later LoadAllPrototype from reading the slots; a restore after a challenge reads
    // them regardless.
    clearStart = true;
    const size_t n = std::min(sceneRecords_.size(), prototypes.size());
    for (size_t i = 0; i < n; ++i)
        if (prototypes[i]) prototypes[i]->SetData(sceneRecords_[i]);
}

} // namespace game
