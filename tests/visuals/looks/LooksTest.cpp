// The looks test level: every enemy kind lined up and every tower kind built,
// checked for a look of its own, and the build spots' looks per state. With
// TD_LOOKS_SHOT=FILE set, the line-up is also saved as a 1280x720 PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "battle/TowerBase.h"
#include "battle/UnitBase.h"
#include "battle/UnitTarget.h"
#include "core/Element.h"
#include "core/UnitStats.h"
#include "engine/content/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/backends/sdl/SdlRenderBackend.h"
#include "level/DropArea.h"
#include "level/UnitPoolSpawner.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"
#include "visuals/DefaultUnitVisual.h"

using namespace game;
using engine::Vector3;

namespace {

// What tells a kind apart on screen: the model slot, its body shape and colour, the element colour, the size.
struct Look {
    std::string slot, model, body, element;
    float scale;
    auto Key() const { return std::tie(slot, model, body, element, scale); }
    bool operator<(const Look& o) const { return Key() < o.Key(); }
};

class LooksTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1280, 720);
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelLooks"));
        pool = UnitPoolSpawner::Link.get();
        ASSERT_NE(pool, nullptr);
        Step(3);
    }

    // Every kind of the game's waves: the unit kinds and the hydra kinds, by asset name.
    std::vector<UnitStats*> Kinds() {
        std::vector<UnitStats*> out;
        engine::Content& content = engine.System<engine::Content>();
        for (const char* folder : {"UnitStats", "HydraStats"}) {
            std::set<std::string> names;
            for (const auto& f : std::filesystem::directory_iterator(std::string(TD_CONTENT_DIR) + "/assets/" + folder))
                names.insert(f.path().stem().string());
            for (const std::string& n : names) {
                UnitStats* s = std::string(folder) == "HydraStats" ? content.LoadAsset<HydraStats>(n)
                                                                   : content.LoadAsset<UnitStats>(n);
                EXPECT_NE(s, nullptr) << folder << "/" << n;
                if (s) out.push_back(s);
            }
        }
        return out;
    }

    // A kind standing still at `at`, as a wave would spawn it.
    UnitBase* Stand(const UnitStats& kind, Vector3 at) {
        UnitStats still;
        still.SetStats(0, kind.MaxHp, kind.Energy, kind.model, kind.MyElement, kind.UnitArmorType, kind.MaxShield);
        UnitBase* u = pool->SpawnUnitInPosition(still, nullptr, 0, at, false, 1, true, false);
        EXPECT_NE(u, nullptr) << kind.name;
        return u;
    }

    static DefaultUnitVisual* ViewOf(UnitBase* u) { return u->GetComponentInChildren<DefaultUnitVisual>(true); }

    static Look LookOf(UnitBase* u) {
        Look l{};
        DefaultUnitVisual* view = ViewOf(u);
        UnitModelData* data = view ? view->CurrentModelData.get() : nullptr;
        if (!data) return l;
        l.slot = data->gameObject()->name;
        l.scale = data->transform()->localScale().x;
        if (!data->myRenderers.empty())
            if (auto* body = dynamic_cast<engine::MeshRenderer*>(data->myRenderers.front().get())) {
                l.model = body->model ? body->model->name : "";
                l.body = body->sharedMaterial() ? body->sharedMaterial()->name : "";
            }
        if (!data->ElementRenderers.empty())
            if (engine::Renderer* mark = data->ElementRenderers.front().get())
                l.element = mark->sharedMaterial() ? mark->sharedMaterial()->name : "";
        return l;
    }

    UnitPoolSpawner* pool = nullptr;
};

TEST_F(LooksTest, EveryEnemyKindHasALookOfItsOwn) {
    const std::vector<UnitStats*> kinds = Kinds();
    ASSERT_GE(kinds.size(), 20u);
    std::map<Look, std::string> seen;
    std::set<std::string> models, bodies;
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(kinds[i]->name);
        // Two rows along the road, wide enough apart for the bosses.
        UnitBase* u = Stand(*kinds[i], Vector3(-14.0f + 2.9f * static_cast<float>(i % 10), 0, i < 10 ? -0.9f : -3.1f));
        ASSERT_NE(u, nullptr);
        Step(1);
        const Look look = LookOf(u);
        EXPECT_FALSE(look.model.empty()) << "the body is a model of several shapes, not a bare primitive";
        EXPECT_FALSE(look.body.empty());
        const ElementType element = kinds[i]->MyElement ? kinds[i]->MyElement->EType : ElementType::None;
        EXPECT_EQ(look.element, std::string("TowerElement_") + std::string(engine::ToName(element)));
        auto [it, fresh] = seen.emplace(look, kinds[i]->name);
        EXPECT_TRUE(fresh) << "looks like " << it->second;
        models.insert(look.model);
        bodies.insert(look.body);
    }
    // Each model slot has its own silhouette and its own colour.
    EXPECT_EQ(models.size(), 13u);
    EXPECT_EQ(bodies.size(), 13u);
    Step(30);
    // The shield bar is drawn the size of the health bar, not ten times over it.
    for (auto* bar : engine::FindObjectsOfType<HPBarController>()) {
        SCOPED_TRACE(bar->gameObject()->name);
        const engine::SpriteRenderer* fg = bar->foreground.get();
        ASSERT_NE(fg, nullptr);
        EXPECT_LT(fg->size.x * fg->transform()->lossyScale().x, 2.0f);
    }
    if (const char* shot = std::getenv("TD_LOOKS_SHOT")) {
        EXPECT_TRUE(engine::SdlRenderBackend::SaveScreenshot(engine, shot));
    }
}

// A pooled unit lives again as another kind: its element part takes the new element's colour.
TEST_F(LooksTest, APooledUnitShowsTheElementOfEachLife) {
    engine::Content& content = engine.System<engine::Content>();
    UnitStats* fire = content.LoadAsset<UnitStats>("Runner");
    UnitStats* air = content.LoadAsset<UnitStats>("Flyer");
    ASSERT_TRUE(fire && air);
    ASSERT_EQ(fire->model, air->model) << "the case needs two kinds of one model";
    UnitBase* first = Stand(*fire, Vector3(0, 0, -2));
    ASSERT_NE(first, nullptr);
    Step(1);
    EXPECT_EQ(LookOf(first).element, "TowerElement_Fire");
    // A hit flash and a slow leave the element part alone.
    UnitModelData* data = ViewOf(first)->CurrentModelData.get();
    data->SetSlowMaterial();
    EXPECT_EQ(LookOf(first).element, "TowerElement_Fire");
    first->myTarget()->DieMotherFuckerDie();
    Step(1);
    first->DieEnd();
    Step(1);
    UnitBase* second = Stand(*air, Vector3(0, 0, -2));
    ASSERT_EQ(second, first) << "the pool hands the same unit out again";
    Step(1);
    EXPECT_EQ(LookOf(second).element, "TowerElement_Air");
}

// Every tower kind of the preset stands on its spot, each with its own set of renderers.
TEST_F(LooksTest, EveryTowerKindIsBuiltOnItsSpot) {
    std::set<std::string> kinds;
    for (int i = 0; i < 9; ++i) {
        engine::GameObject* spot = engine::GameObject::Find("DropAreas/Tower" + std::to_string(i));
        ASSERT_NE(spot, nullptr);
        auto* area = spot->GetComponent<DropArea>();
        ASSERT_NE(area, nullptr);
        EXPECT_FALSE(area->Availiable()) << "taken by its tower";
    }
    for (TowerBase* t : engine::FindObjectsOfType<TowerBase>()) kinds.insert(t->gameObject()->name);
    EXPECT_EQ(kinds.size(), 9u);
}

struct SpotRow {
    const char* spot;
    DropAreaViewState state;
    bool ringShown; // the free-spot ring
};

// The pad always shows where a spot is and whether it lies on the path; the ring shows it is free.
TEST_F(LooksTest, ASpotsLookFollowsItsState) {
    const SpotRow rows[] = {
        {"Free", DropAreaViewState::VISIBLE, true},
        {"Damage", DropAreaViewState::VISIBLE, true},
        {"OnPathFree", DropAreaViewState::VISIBLE, true},
        {"OnPathBlocking", DropAreaViewState::UNAVALEBLE, false},
        {"Tower0", DropAreaViewState::UNAVALEBLE, false},
        {"Free", DropAreaViewState::SELECT, true},
        {"OnPathFree", DropAreaViewState::SELECT, true},
    };
    std::map<std::string, std::string> padMaterial; // by template
    for (const SpotRow& row : rows) {
        SCOPED_TRACE(std::string(row.spot) + " " + std::string(engine::ToName(row.state)));
        engine::GameObject* spot = engine::GameObject::Find(std::string("DropAreas/") + row.spot);
        ASSERT_NE(spot, nullptr);
        auto* area = spot->GetComponent<DropArea>();
        ASSERT_NE(area, nullptr);
        if (row.state == DropAreaViewState::SELECT) area->SetVisibleState(row.state);
        EXPECT_EQ(area->myState, row.state);
        engine::GameObject* pad = engine::GameObject::Find(std::string("DropAreas/") + row.spot + "/Pad");
        ASSERT_NE(pad, nullptr);
        auto* padRenderer = pad->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(padRenderer, nullptr);
        EXPECT_TRUE(padRenderer->isActiveAndEnabled()) << "the pad shows in every state";
        const bool onPath = area->lockPathPoint.get() != nullptr;
        padMaterial[onPath ? "path" : "side"] = padRenderer->sharedMaterial()->name;
        ASSERT_FALSE(area->sprites.empty());
        for (const auto& ring : area->sprites) EXPECT_EQ(ring->isActiveAndEnabled(), row.ringShown);
    }
    ASSERT_EQ(padMaterial.size(), 2u);
    EXPECT_NE(padMaterial["path"], padMaterial["side"]) << "a spot on the path looks unlike one beside it";
}

} // namespace
