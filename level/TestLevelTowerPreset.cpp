/*
 * Builds a fixed list of towers when the game-start message arrives, and sends that message itself
 * when no DataHolder exists. Awake subscribes PlaceTowers before Start may broadcast, so the same
 * handler serves both cases. Each entry claims its drop area, creates the tower from its template,
 * initialises it and only then activates it.
 */
#include "level/TestLevelTowerPreset.h"

#include "battle/TowerBase.h"
#include "core/DataHolder.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/MyAssetStaticManager.h"
#include "engine/content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"
#include "level/DropArea.h"
#include "modules/Prototype.h"

namespace game {

namespace {
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;
} // namespace

void TestLevelTowerPreset::Awake() {
    Messenger<>::AddListener(GameEvents::GAME_STAR, {this, &TestLevelTowerPreset::PlaceTowers});
    subscribed_ = true;
}

void TestLevelTowerPreset::OnDestroy() {
    // Without a prior Awake there is no listener to remove.
    if (!subscribed_) return;
    Messenger<>::RemoveListener(GameEvents::GAME_STAR, {this, &TestLevelTowerPreset::PlaceTowers});
    subscribed_ = false;
}

void TestLevelTowerPreset::Start() {
    if (DataHolder::Link) return;
    engine::Log::Info("TestLevelTowerPreset: the level was opened on its own; its battle starts with ",
                      standaloneSouls, " souls and ", standaloneEnergy, " energy");
    // The start sequence's order, less the prototypes: the towers come from this preset.
    Messenger<int>::Broadcast(GameEvents::SET_MAX_SOUL, standaloneSouls, kQuiet);
    Messenger<>::Broadcast(GameEvents::GAME_STAR, kQuiet);
    Messenger<int>::Broadcast(GameEvents::SetStartEnergy, standaloneEnergy, kQuiet);
}

void TestLevelTowerPreset::PlaceTowers() {
    engine::GameObject* unitsMap = engine::GameObject::Find("UnitsMap");
    for (size_t i = 0; i < towers.size(); ++i) {
        DropArea* area = towers[i].area.get();
        Prototype* prototype = towers[i].prototype.get();
        // An area listed twice is built on once: the first entry marks it unavailable, so the
        // second is logged and skipped.
        if (!area || !prototype || !area->Availiable()) {
            engine::Log::Error("TestLevelTowerPreset on ", gameObject()->name, ": towers[", i,
                               "] has no free area or no prototype; it is not built");
            continue;
        }
        const std::string name = MyAssetStaticManager::GetTemplateName(prototype);
        engine::GameObject* tpl = engine::Content::Current().LoadTemplate(name);
        // The area is claimed only after the template has loaded, so a failed load leaves the spot
        // free.
        if (!tpl) continue;
        area->SetAvailiable(false);
        area->SetObstacle(true, true);
        engine::Transform& at = area->gameObject()->transform();
        engine::GameObject* go = engine::Instantiate(*tpl, at.position(), at.rotation());
        if (unitsMap) go->transform().SetParent(&unitsMap->transform(), true);
        auto* tower = go->GetComponent<TowerBase>();
        if (!tower) {
            engine::Log::Error("TestLevelTowerPreset: the template '", name, "' has no tower");
            engine::Destroy(go);
            continue;
        }
        // Init and the area link come before SetActive, so the tower has its prototype, bonus and
        // spot when it is activated.
        tower->Init(prototype, area->bonus);
        tower->DropAreaPosition = area;
        go->SetActive(true);
    }
}

} // namespace game
