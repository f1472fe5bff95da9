/*
 * Exercises the scene side of rendering by reading public state, with no pixels involved: which
 * visuals are listed for drawing, how child meshes are merged into one model, how a line's points,
 * widths and colours are worked out, and how particles are emitted and die. Most tests build
 * objects through the fixture, advance the engine with Step and then look at the components or the
 * render system. A stub backend reports back what a draw call was handed. The list test needs no
 * engine, and the last test creates a fresh engine for each of its two runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/util/Random.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class VisualsTest : public testing_support::EngineFixture {
protected:
    RenderSystem& render() { return engine.System<RenderSystem>(); }
};

// Counts the frames it is handed.
class CountingBackend : public RenderBackend {
public:
    // Both point at locals of the test. The backend is handed over to the render system, so the
    // test reads its results through these, and they must be alive whenever Draw runs.
    int* frames;
    size_t* lastRenderers;
    CountingBackend(int* f, size_t* r) : frames(f), lastRenderers(r) {}
    void Draw(const RenderSystem& scene) override {
        ++*frames;
        *lastRenderers = scene.renderers.size();
    }
};

TEST_F(VisualsTest, EnabledVisualsAreListedForTheBackend) {
    int frames = 0;
    size_t renderers = 0;
    render().SetBackend(std::make_unique<CountingBackend>(&frames, &renderers));
    GameObject* go = Make("tower");
    auto* mesh = go->AddComponent<MeshRenderer>();
    go->AddComponent<SpriteRenderer>();
    go->AddComponent<LineRenderer>();
    go->AddComponent<TextMesh>();
    go->AddComponent<Light>();
    Step();
    EXPECT_EQ(frames, 1);
    // Mesh, sprite and line share one list. The text mesh and the light are held in lists of their
    // own, so five components give three renderers.
    EXPECT_EQ(renderers, 3u);
    EXPECT_EQ(render().texts.size(), 1u);
    EXPECT_EQ(render().lights.size(), 1u);

    mesh->SetEnabled(false);
    Step();
    EXPECT_EQ(renderers, 2u);
    go->SetActive(false);
    Step();
    EXPECT_EQ(renderers, 0u);
    EXPECT_TRUE(render().texts.empty());
    // Switched back on before destruction, so that the empty list below is down to Destroy and not
    // to the earlier deactivation.
    go->SetActive(true);
    Destroy(go);
    Step();
    EXPECT_TRUE(render().renderers.empty());
}

// The backend draws in the order of enabling: a re-enabled visual goes last, a second
// enable adds nothing, removing what is not listed leaves the rest alone.
TEST(RenderListTest, KeepsTheOrderOfEnabling) {
    RenderList<int> list;
    int a = 0, b = 0, c = 0, d = 0;
    // Copies the pointers out at each call, so each check sees the order at that moment.
    auto order = [&list] { return std::vector<int*>(list.begin(), list.end()); };
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.Add(&b);
    EXPECT_EQ(order(), (std::vector<int*>{&a, &b, &c}));
    list.Remove(&d);
    list.Remove(&b);
    EXPECT_EQ(order(), (std::vector<int*>{&a, &c}));
    // b has already been removed, so this must change nothing. Adding it afterwards puts it behind
    // c.
    list.Remove(&b);
    list.Add(&b);
    list.Add(&d);
    EXPECT_EQ(order(), (std::vector<int*>{&a, &c, &b, &d}));
    // Removes the first and the last entry: a, c, b, d shrinks to c, b, and a comes back at the
    // end.
    list.Remove(&a);
    list.Remove(&d);
    list.Add(&a);
    EXPECT_EQ(order(), (std::vector<int*>{&c, &b, &a}));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(VisualsTest, PrimitiveSphereWithMaterial) {
    auto mat = std::make_shared<Material>("AoeMAt");
    GameObject* sphere = CreatePrimitive(MeshShape::Sphere, mat);
    EXPECT_EQ(sphere->name, "Sphere");
    auto* r = sphere->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, MeshShape::Sphere);
    EXPECT_EQ(r->sharedMaterial(), mat);
    // A renderer that was given a shape and no model still reports one part.
    ASSERT_EQ(r->Parts().size(), 1u);
    EXPECT_EQ(r->Parts()[0].shape, MeshShape::Sphere);
}

TEST_F(VisualsTest, CombiningKeepsEveryPartWherItWasDrawn) {
    GameObject* root = Make("Enviroment");
    root->transform().SetPosition({100, 0, 0});
    auto* target = root->AddComponent<MeshRenderer>();
    // The root has no shape of its own, so the combined model holds only what the children draw:
    // the wall's box and the pillar's two parts.
    target->shape = MeshShape::None;

    GameObject* wall = Make("wall", &root->transform());
    wall->transform().SetLocalPosition({1, 2, 3});
    wall->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    wall->transform().SetLocalScale({2, 1, 1});
    wall->AddComponent<MeshRenderer>()->shape = MeshShape::Box;

    auto model = std::make_shared<Model>();
    model->name = "pillar";
    model->parts = {{MeshShape::Cylinder, {0, 1, 0}, Quaternion::identity(), {1, 1, 1}},
                    {MeshShape::Sphere, {0, 2, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}}};
    // Hanging the pillar under the wall makes its parts inherit the wall's offset, quarter turn
    // and scale, so combining has to go through more than one level.
    GameObject* pillar = Make("pillar", &wall->transform());
    pillar->AddComponent<MeshRenderer>()->SetModel(model);

    // Taken before combining, as the world point where the sphere must still appear afterwards.
    const Vector3 sphereWorld = pillar->transform().TransformPoint({0, 2, 0});
    auto combined = CombineChildren(*target);
    ASSERT_EQ(combined->parts.size(), 3u);
    EXPECT_EQ(target->model, combined);
    // The merged originals are switched off, otherwise they would be drawn a second time. The
    // pillar goes dark at least through its parent.
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_FALSE(pillar->activeInHierarchy());

    const ModelPart& box = combined->parts[0];
    EXPECT_EQ(box.shape, MeshShape::Box);
    // Parts are stored relative to the root, so the root's own x of 100 does not show up here.
    EXPECT_EQ(box.position, Vector3(1, 2, 3));
    EXPECT_EQ(box.scale, Vector3(2, 1, 1));
    EXPECT_TRUE(box.rotation == Quaternion::Euler(0, 90, 0));
    const ModelPart& ball = combined->parts[2];
    // Taking the stored position back through the root must give the old world point: (0, 2, 0) is
    // unchanged by the turn about y, the wall adds (1, 2, 3) and the root 100, giving (101, 4, 3).
    // The tolerance absorbs rounding.
    EXPECT_LT(Vector3::Distance(root->transform().TransformPoint(ball.position), sphereWorld), 1e-4f);
    EXPECT_EQ(ball.scale, Vector3(1, 0.5f, 0.5f)) << "the wall's x scale of 2 and the part's 0.5";
}

TEST_F(VisualsTest, LinePointsAndWorldSpace) {
    GameObject* go = Make("beam");
    go->transform().SetPosition({0, 0, 10});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(1, {2, 0, 0});
    // With two positions the valid indices are 0 and 1. This one is reported in the log, and the
    // stored points stay as they were.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(log.Count(LogLevel::Error, "position index 2"), 1);
    // World space is the default: points are used as given, and the object's z of 10 is ignored.
    EXPECT_EQ(line->WorldPositions()[1], Vector3(2, 0, 0));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPositions()[1], Vector3(2, 0, 10));
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->startColor = Color::red();
    line->endColor = Color::blue();
    // Halfway between the ends: 0.2 + 0.5 * (0.6 - 0.2) = 0.4.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.4f);
    EXPECT_EQ(line->ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
}

TEST_F(VisualsTest, ParticleSystemPlaysStopsAndEmits) {
    GameObject* go = Make("sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying()) << "plays when enabled";
    // The system started by itself with default settings, so it is stopped and emptied before the
    // counts below are set up.
    ps->Stop();
    ps->Clear();
    ps->loop = false;
    ps->duration = 1.0f;
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 20.0f;

    ps->Play();
    Step(30, 1.0f / 30.0f); // one second of emission: 20 particles, those older than 0.5 s gone
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    // 20 a second living half a second makes about 10 alive at once; one more is allowed for
    // rounding at the frame edges.
    EXPECT_LE(ps->particleCount(), 11);
    // 16 frames are about 0.53 s, longer than the 0.5 s lifetime, so even the last particle
    // emitted is gone.
    Step(16, 1.0f / 30.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a cycle that does not loop ends when its particles have died";

    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);

    // Playing a parent plays its children.
    auto* child = Make("child", &go->transform())->AddComponent<ParticleSystem>();
    // The child also started by itself; it is stopped so that only the parent's Play can explain
    // it running.
    child->Stop();
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(ps->isPlaying());
}

// Each frame's new particles start around where the emitter is in that frame; the dead
// leave and the living keep their order, oldest first.
TEST_F(VisualsTest, ParticlesStartWhereTheEmitterIsAndKeepTheirOrder) {
    GameObject* go = Make("exhaust");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without speed a particle stays near where it was born, so its position tells where the
    // emitter was.
    ps->startSpeed = 0.0f;
    ps->shapeRadius = 0.1f;
    ps->startLifetime = 0.25f;
    ps->rateOverTime = 60.0f;
    for (int frame = 0; frame < 40; ++frame) {
        // The emitter jumps 10 units a frame, far more than the 0.1 radius, so a particle started
        // at the previous frame's place would fail the check.
        const float x = 10.0f * static_cast<float>(frame);
        go->transform().SetPosition(Vector3(x, 0, 0));
        Step(1, 1.0f / 30.0f);
        const auto& all = ps->particles();
        ASSERT_GT(ps->particleCount(), 0) << "frame " << frame;
        for (size_t i = 0; i < all.size(); ++i) {
            // Age zero marks the particles born in this step; older ones rightly lie at earlier
            // emitter positions.
            if (all[i].age == 0.0f) {
                EXPECT_NEAR(all[i].position.x, x, 0.11f) << "frame " << frame;
            }
            EXPECT_LT(all[i].age, all[i].lifetime);
            if (i > 0) {
                EXPECT_GE(all[i - 1].age, all[i].age) << "frame " << frame << ", particle " << i;
            }
        }
    }
}

TEST_F(VisualsTest, ParticlesAreTheSameEveryRunAndLeaveTheGameRandomAlone) {
    auto run = [](std::vector<Vector3>& out, uint32_t& gameRandom) {
        Engine e;
        Random::InitState(7);
        GameObject* go = GameObject::Create("smoke");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->gravityModifier = 1.0f;
        for (int i = 0; i < 20; ++i) e.Step(0.05f);
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        gameRandom = Random::NextUInt();
    };
    std::vector<Vector3> a, b;
    uint32_t ra = 0, rb = 0;
    run(a, ra);
    run(b, rb);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Seeded again, the first number must equal the one drawn after the particle run. Had the
    // particles used the shared generator, that draw would have come later in the sequence.
    Random::InitState(7);
    EXPECT_EQ(ra, Random::NextUInt());
}

} // namespace
