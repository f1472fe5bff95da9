/*
 * Runs small scenery components in a bare engine world and checks the colours, places, rotations
 * and merged meshes they produce. The tests build their objects by hand, fill in the component's
 * fields and, except for the mesh merge, advance time with Step, given a frame count and a frame
 * length. Components that need their fields at Awake go through Add; the others are set up after
 * AddComponent. Setting the time scale to 0 separates effects driven by real time from those
 * driven by game time. Several tests step one extra frame first, because tweens count from the
 * frame after they start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"
#include "visuals/decoration/AnimatedDecoration.h"
#include "visuals/decoration/MeshComineScript.h"
#include "visuals/decoration/SimpleDecoration.h"

using namespace game;
using engine::SpriteRenderer;

namespace {

class Decoration : public testing_support::EngineFixture {
protected:
    // Adds T inside a batch so that its fields are set before Awake.
    template <class T, class F> T* Add(engine::GameObject* go, F&& setup) {
        // The open batch holds Awake back, so setup has to run before EndBatch. Without the batch,
        // Awake would see the default fields.
        engine.world().BeginBatch();
        T* c = go->AddComponent<T>();
        setup(*c);
        // Awake runs here, so callers can check its results as soon as Add returns, without
        // stepping a frame.
        engine.world().EndBatch();
        return c;
    }
};

TEST_F(Decoration, TransparencyStepsInRealTimeAndTurnsAtItsBounds) {
    auto* go = Make("glass");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->color.a = 0.5f;
    auto* t = Add<TransparencyChange>(go, [&](TransparencyChange& c) {
        c.minTransparency = 20;
        c.maxTransparency = 80;
        c.loopTime = 3.0f;
        c.spriteToChange = sprite;
    });
    engine.time().timeScale = 0.0f; // real time drives it
    Step(1, 0.01f);
    // The range from 20 to 80 percent has 60 steps of one percent, and 3 s / 60 = 0.05 s a step.
    EXPECT_FLOAT_EQ(t->timePerTick, 0.05f);
    Step(6, 0.01f); // 0.07 s after start: one step
    // The first step goes down: 0.50 becomes 0.49.
    EXPECT_NEAR(sprite->color.a, 0.49f, 1e-5f);
    float lowest = 1, highest = 0;
    bool sawRise = false;
    // Each frame is longer than one tick. From 0.49 it takes 29 steps down to 0.20 and 60 up to
    // 0.80, so 800 frames reach both bounds even at one step a frame.
    for (int i = 0; i < 800; ++i) {
        float before = sprite->color.a;
        Step(1, 0.06f);
        lowest = std::fmin(lowest, sprite->color.a);
        highest = std::fmax(highest, sprite->color.a);
        if (sprite->color.a > before) sawRise = true;
    }
    EXPECT_TRUE(sawRise);
    // The tolerance is one step of 0.01 plus rounding, so a turn one step early or late still
    // passes but a larger overshoot does not.
    EXPECT_NEAR(lowest, 0.20f, 0.011f);
    EXPECT_NEAR(highest, 0.80f, 0.011f);
}

TEST_F(Decoration, WallLampsRunAlongTheWall) {
    auto* wall = Make("wall");
    auto* l1 = Make("lamp1", &wall->transform())->AddComponent<SpriteRenderer>();
    auto* l2 = Make("lamp2", &wall->transform())->AddComponent<SpriteRenderer>();
    l1->transform()->SetLocalPosition({5, 1, 0});
    Add<WallLamps>(wall, [&](WallLamps& w) {
        w.lamp1 = l1;
        w.lamp2 = l2;
        w.quantity = 3;
        w.maxAlpha = 1.0f;
        w.timeToAnimate = 0.3f;
    });
    EXPECT_FLOAT_EQ(l1->color.a, 0.0f);
    EXPECT_FLOAT_EQ(l2->color.a, 0.0f);
    // The starting places 5 and 7 are not among the places 0, -2 and 2, so even a lamp's first
    // move shows as a change of x.
    l2->transform()->SetLocalPosition({7, 0, 0});
    // Each lamp brightens for 0.3 s, then fades while the other lamp brightens at its next place.
    std::vector<float> places;
    float x1 = 5, x2 = 7;
    // 120 frames are 2 s. Moves come 0.3 s apart, starting once the first lamp has brightened, so
    // the sixth falls near 1.8 s and a seventh would come after the end.
    for (int i = 0; i < 120; ++i) {
        Step(1, 1.0f / 60.0f);
        float n1 = l1->transform()->localPosition().x, n2 = l2->transform()->localPosition().x;
        if (n1 != x1 || n2 != x2) {
            SpriteRenderer* moved = n1 != x1 ? l1 : l2;
            SpriteRenderer* other = moved == l1 ? l2 : l1;
            places.push_back(moved->transform()->localPosition().x);
            EXPECT_NEAR(other->color.a, 1.0f, 1e-4f) << "the other lamp starts to fade as this one moves";
            EXPECT_NEAR(moved->color.a, 0.0f, 1e-4f);
        }
        x1 = n1;
        x2 = n2;
    }
    EXPECT_EQ(l1->transform()->localPosition().y, 1.0f) << "only x moves";
    // The list mixes the moves of both lamps in order. A quantity of 3 gives three places, and the
    // round starts again after the third.
    EXPECT_EQ(places, (std::vector<float>{0, -2, 2, 0, -2, 2}));
}

TEST_F(Decoration, SpeedTilesTurnRedOneAfterAnotherAndLightTheirGlows) {
    auto* tile = Make("tile");
    std::vector<SpriteRenderer*> sprites;
    std::vector<engine::GameObject*> glows;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(Make("s", &tile->transform())->AddComponent<SpriteRenderer>());
        glows.push_back(Make("g", &tile->transform()));
        // Off from the start, so a glow found on later must have been lit by the effect.
        glows.back()->SetActive(false);
    }
    auto* fx = tile->AddComponent<SpeedBlockVisualEffect>();
    for (int i = 0; i < 3; ++i) {
        fx->spriteList.emplace_back(sprites[i]);
        fx->glowList.emplace_back(glows[i]);
    }
    // Puts the tiles into their resting dark red, from which the later brightening is measured.
    fx->SetSpeedEffect(false);
    EXPECT_EQ(sprites[2]->color, engine::Color(0.5f, 0, 0, 1));
    fx->Activate(true);
    const float dt = 0.05f;
    Step(1, dt); // tweens count from the next frame
    Step(10, dt); // 0.5 s: the first is half way, the second just starting
    // Red goes from 0.5 to 1 in one second, so half way is about 0.75; the wide limits leave room
    // for easing.
    EXPECT_GT(sprites[0]->color.r, 0.6f);
    EXPECT_LT(sprites[0]->color.r, 1.0f);
    EXPECT_GE(sprites[1]->color.r, 0.5f) << "the second starts at 0.5 s";
    EXPECT_LT(sprites[1]->color.r, 0.6f);
    EXPECT_NEAR(sprites[2]->color.r, 0.5f, 1e-5f);
    Step(10, dt); // 1.0 s: the first is red and its glow is on
    EXPECT_EQ(sprites[0]->color, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(glows[0]->activeSelf());
    EXPECT_FALSE(glows[1]->activeSelf());
    // The tiles start 0.5 s apart and take 1 s each, so the third runs from 1.0 to 2.0 s. These
    // frames bring the total to 2.05 s.
    Step(21, dt); // past 2 s: all three
    EXPECT_TRUE(glows[2]->activeSelf());
    EXPECT_EQ(sprites[2]->color, engine::Color(1, 0, 0, 1));
}

TEST_F(Decoration, LightPulsesWhilePausedAndSpinFollowsGameTime) {
    auto* lamp = Make("lamp");
    auto* light = lamp->AddComponent<engine::Light>();
    light->intensity = 1.0f;
    Add<LightIntensivity>(lamp, [](LightIntensivity& l) {
        l.min = 0.2f;
        l.max = 1.0f;
        l.time = 0.5f;
    });
    auto* spin = Make("fan")->AddComponent<SpinOverTime>();
    spin->RotationSpeed = 9.0f; // 90 degrees per game second about z
    engine.time().timeScale = 0.0f;
    // The lead-in frame before the pulse begins to count; the five frames after it are the 0.5 s
    // from max to min.
    Step(1, 0.1f);
    Step(5, 0.1f);
    EXPECT_NEAR(light->intensity, 0.2f, 1e-4f) << "reached min in 0.5 s of real time";
    Step(5, 0.1f);
    EXPECT_NEAR(light->intensity, 1.0f, 1e-4f);
    // 1.1 s of real time has passed. Had the fan followed real time, it would stand at 99 degrees.
    EXPECT_EQ(spin->transform()->localRotation(), engine::Quaternion::identity()) << "paused";
    engine.time().timeScale = 1.0f;
    Step(10, 0.1f);
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 90.0f, 0.01f);
}

TEST_F(Decoration, MeshCombineMergesByMaterialAndSwitchesTheSourcesOff) {
    auto walls = std::make_shared<engine::Material>("Walls");
    auto groundMat = std::make_shared<engine::Material>("Ground");
    auto* env = Make("Env");
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        auto* piece = Make("piece", &env->transform());
        piece->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        // Pieces 0 and 1 share the wall material and piece 2 has the ground material, which gives
        // the expected split of 2 and 1.
        piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(i < 2 ? walls : groundMat);
        pieces.push_back(piece);
    }
    // The targets stand outside Env, so they are neither gathered as sources nor switched off with
    // them.
    auto* wallTarget = Make("WallsCombined")->AddComponent<engine::MeshRenderer>();
    auto* groundTarget = Make("GroundCombined")->AddComponent<engine::MeshRenderer>();
    Add<MeshComineScript>(Make("Combiner"), [&](MeshComineScript& m) {
        m.ShouldCombine = true;
        m.Enviroment = env;
        m.Wallsmaterial = walls;
        m.GroundMaterial = groundMat;
        m.WallsCombinedMeshFilter = wallTarget;
        m.GroundCombinedMeshFilter = groundTarget;
    });
    // The component reports its counts at Error level even when all goes well, so these entries
    // are expected output. The texts are matched as written, including the double spaces.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AllMeshRenders Length 3"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Walls Count 2  Ground Count  1 GroundNon Count  0"), 1);
    ASSERT_NE(wallTarget->model, nullptr);
    // The merged model keeps one part for each source piece.
    EXPECT_EQ(wallTarget->model->parts.size(), 2u);
    EXPECT_EQ(groundTarget->model->parts.size(), 1u);
    for (auto* p : pieces) EXPECT_FALSE(p->activeSelf());
}

} // namespace
