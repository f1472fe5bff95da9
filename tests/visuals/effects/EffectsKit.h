/*
 * Builds a ready effects manager before each test body runs, so that a test only has to spawn
 * units, call the manager and step time. Every prefab slot is filled from code with the least an
 * effect needs, which gives tests known widths, colours and textures to compare with. The manager
 * stays inactive until its last slot is set. Templates share one parent, and the counting helpers
 * rely on it to tell copies made by the manager from the originals.
 */
#pragma once
// A battle scene with the effects manager and small templates for every pool,
// kept under an inactive "Templates" object the way content templates sit
// outside the scene; units and towers come from the battle test kit.
#include <string>
#include <vector>

#include "battle/BattleTestKit.h"
#include "battle/SimpleWatcher.h"
#include "engine/object/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "visuals/EffectsVisualManager.h"
#include "visuals/GaussTowerProjectile.h"

namespace effects_test {

using battle_test::Tower;
using battle_test::Unit;

// The scene is set up in the constructor and not in SetUp, so a derived fixture can override SetUp
// without calling the base and still find the manager ready.
class EffectsFixture : public battle_test::BattleFixture {
protected:
    game::EffectsVisualManager* manager = nullptr;
    engine::GameObject* templates = nullptr;
    // Every arc copied from the template draws with this one material, so its texture offset moves
    // once per arc per frame. Tests read the scroll from here.
    std::shared_ptr<engine::Material> arcMaterial = std::make_shared<engine::Material>("arc");
    // Kept in the order of the manager's LightningTexture list, so a test can compare a line's
    // texture by index.
    std::vector<std::shared_ptr<engine::Texture>> lightningTextures;

    EffectsFixture() {
        templates = Make("Templates");
        // Switched off before anything is put under it, so no template becomes active in the scene
        // while it is being assembled.
        templates->SetActive(false);
        engine::GameObject* managerObject = Make("Effects");
        // Inactive while the slots below are filled. Activating it earlier would start the manager
        // with empty prefabs.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<game::EffectsVisualManager>();
        manager->BurnPrefab = Template("Burn")->AddComponent<game::BurnEffectVisual>();
        manager->DesolPrefab = Template("Desol")->AddComponent<game::DesolEffectVisual>();
        manager->StunPrefab = Template("Stun")->AddComponent<game::StunEffectVisual>();
        manager->FearPrefab = Template("Fear")->AddComponent<game::FearEffectVisual>();
        manager->EnergyOnHitPrefab = EnergyGaugeTemplate();
        manager->ChargePrefab = ChargeTemplate();
        manager->TextPrefab = Template("CritLabel")->AddComponent<engine::TextMesh>();
        manager->AoeBurnPrefab = PoolTemplate();
        manager->PaladinEffect = Template("Flash");
        manager->TowerDisablePrefab = ArcTemplate();
        manager->AOEDamageOnKill = BurstTemplate();
        // One pass per element, and index e means the same element in every list. An entry added
        // to one list alone would shift the looks against each other.
        for (int e = 0; e < 5; ++e) {
            const std::string el = std::to_string(e);
            manager->LaserRender.emplace_back(LineTemplate("Laser" + el, 2));
            manager->LaserDestruction.emplace_back(Template("LaserEnd" + el));
            manager->BulletPrefabs.emplace_back(Template("Bullet" + el));
            manager->MortarBullet.emplace_back(Template("Shell" + el));
            lightningTextures.push_back(std::make_shared<engine::Texture>());
            lightningTextures.back()->name = "lightning" + el;
            manager->LightningTexture.push_back(lightningTextures.back());
        }
        manager->LightningBeamPrefab = LineTemplate("Lightning", 2);
        // Lightning lines get their texture through the material, so this template needs one of
        // its own; the laser lines above do without.
        manager->LightningBeamPrefab->SetSharedMaterial(std::make_shared<engine::Material>("lightning"));
        manager->GaussTowerProjectilePrefab = SlugTemplate();
        // Has to stay last: from here on the manager is live and uses the slots as they are.
        managerObject->SetActive(true);
    }

    // Creates the object under the templates' parent. A template made any other way would be
    // counted by CountMade and CountNamed as if the manager had made it.
    engine::GameObject* Template(const std::string& name) { return Make(name, &templates->transform()); }

    engine::LineRenderer* LineTemplate(const std::string& name, int points) {
        auto* line = Template(name)->AddComponent<engine::LineRenderer>();
        line->SetPositionCount(points);
        // The laser test depends on this width: it expects lines made at half of it, 2 / 2 = 1.
        line->startWidth = line->endWidth = 2;
        return line;
    }

    engine::GameObject* ArcTemplate() {
        // The point count comes from the manager's own constant, so the template keeps up if the
        // arc's resolution changes.
        engine::LineRenderer* line = LineTemplate("Arc", game::EffectsVisualManager::kArcPoints);
        line->SetSharedMaterial(arcMaterial);
        return line->gameObject();
    }

    game::EnergyOnHitVisualEffect* EnergyGaugeTemplate() {
        engine::GameObject* go = Template("EnergyGauge");
        auto* gauge = go->AddComponent<game::EnergyOnHitVisualEffect>();
        gauge->foreground = Make("Foreground", &go->transform())->AddComponent<engine::SpriteRenderer>();
        gauge->glow = Make("Glow", &go->transform())->AddComponent<engine::SpriteRenderer>();
        // White with zero alpha: the glow starts out invisible.
        gauge->glow->color = engine::Color(1, 1, 1, 0);
        return gauge;
    }

    game::ChargeVisual* ChargeTemplate() {
        engine::GameObject* go = Template("ChargeGauge");
        auto* gauge = go->AddComponent<game::ChargeVisual>();
        // The label sits on the gauge's own object, unlike the energy gauge, whose sprites are
        // children.
        gauge->text = go->AddComponent<engine::TextMesh>();
        return gauge;
    }

    // An upright capsule of radius 1 (scaled by the pool's radius) watching the units' side.
    game::AOEBurnVisual* PoolTemplate() {
        engine::GameObject* go = Template("Pool");
        auto* zone = go->AddComponent<engine::CapsuleCollider>();
        // A trigger detects units inside the area without pushing them around.
        zone->isTrigger = true;
        zone->radius = 1;
        zone->height = 2;
        auto* watcher = go->AddComponent<game::SimpleWatcher>();
        watcher->Side = kUnitSide;
        return go->AddComponent<game::AOEBurnVisual>();
    }

    game::VisualEffect* BurstTemplate() {
        engine::GameObject* go = Template("Burst");
        auto* burst = go->AddComponent<game::AOEOnKillVisualEffect>();
        // Short, so that a test can wait for the burst to end in a few steps.
        burst->Duration = 0.5f;
        auto child = [&](const char* name) {
            engine::GameObject* c = Make(name, &go->transform());
            // Each element's child starts switched off, so whatever shows later was switched on by
            // the effect itself.
            c->SetActive(false);
            return c;
        };
        burst->NoneEffect = child("None");
        burst->AirEffect = child("Air");
        burst->FireEffect = child("Fire");
        burst->WaterEffect = child("Water");
        burst->EarthEffect = child("Earth");
        return burst;
    }

    engine::GameObject* SlugTemplate() {
        engine::GameObject* go = Template("Slug");
        auto* slug = go->AddComponent<game::GaussTowerProjectile>();
        slug->lr = go->AddComponent<engine::LineRenderer>();
        slug->none = Make("Body", &go->transform());
        // The body starts hidden, so a test that finds it active knows that a launch did it.
        slug->none->SetActive(false);
        return go;
    }

    // A spawned unit of the units' side; its view's object is its attack point.
    Unit SpawnedUnit(const std::string& name, engine::Vector3 position) {
        Unit u = MakeUnit(name, position);
        Spawn(u);
        return u;
    }

    // Live (not destroyed) objects carrying component T, inactive ones included.
    template <class T> int CountMade() {
        int n = 0;
        // Passing true brings in inactive objects, so copies waiting in a pool count as well. The
        // total is how many were made and still exist, not how many are showing.
        for (T* c : engine::FindObjectsOfType<T>(true))
            if (!c->gameObject()->transform().IsChildOf(&templates->transform())) ++n;
        return n;
    }
    int CountNamed(const std::string& prefix) {
        int n = 0;
        // The name has to begin with the prefix: rfind from position 0 can match nowhere else.
        // "Bullet" covers the copies of all five bullet templates, but "Laser" also takes in names
        // that begin with "LaserEnd", so choose a prefix that is narrow enough.
        for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(true))
            if (t->gameObject()->name.rfind(prefix, 0) == 0 && !t->IsChildOf(&templates->transform())) ++n;
        return n;
    }
};

} // namespace effects_test
