// Change stamps of transforms: every change here or above raises the chain stamp of a
// transform, reading changes nothing.
#include <functional>

#include "support/EngineFixture.h"

namespace {

using namespace engine;

class TransformStamp : public testing_support::EngineFixture {};

TEST_F(TransformStamp, EveryChangeUpTheChainRaisesIt) {
    struct Case {
        const char* name;
        // Receives all four transforms, so a case can change the leaf, something above it, or use
        // `other` as a new parent.
        std::function<void(Transform& top, Transform& mid, Transform& leaf, Transform& other)> change;
    };
    // The cases go from the leaf's own pose, through its change of parent, to changes of the
    // middle and the top. In the last groups the leaf's local values are never written, so the
    // rise must come from above.
    const Case cases[] = {
        {"leaf local position", [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalPosition({1, 0, 0}); }},
        {"leaf local rotation",
         [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalRotation(Quaternion::Euler(0, 30, 0)); }},
        {"leaf local euler angles",
         [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalEulerAngles({0, 30, 0}); }},
        {"leaf local scale", [](Transform&, Transform&, Transform& l, Transform&) { l.SetLocalScale({2, 2, 2}); }},
        {"leaf world position", [](Transform&, Transform&, Transform& l, Transform&) { l.SetPosition({0, 5, 0}); }},
        {"leaf world rotation",
         [](Transform&, Transform&, Transform& l, Transform&) { l.SetRotation(Quaternion::Euler(10, 0, 0)); }},
        {"leaf turned about itself", [](Transform&, Transform&, Transform& l, Transform&) { l.Rotate({0, 5, 0}); }},
        {"leaf turned in the world", [](Transform&, Transform&, Transform& l, Transform&) { l.Rotate({0, 5, 0}, false); }},
        {"leaf translated", [](Transform&, Transform&, Transform& l, Transform&) { l.Translate({0, 0, 1}); }},
        {"leaf looks at a point", [](Transform&, Transform&, Transform& l, Transform&) { l.LookAt({3, 0, 3}); }},
        {"leaf turned about a point",
         [](Transform&, Transform&, Transform& l, Transform&) { l.RotateAround({5, 0, 0}, Vector3::up(), 20); }},
        {"leaf moved to another parent, world pose kept",
         [](Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o); }},
        {"leaf moved to another parent, local values kept",
         [](Transform&, Transform&, Transform& l, Transform& o) { l.SetParent(&o, false); }},
        {"leaf made a root", [](Transform&, Transform&, Transform& l, Transform&) { l.SetParent(nullptr); }},
        {"middle moved", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalPosition({0, 1, 0}); }},
        {"middle scaled", [](Transform&, Transform& m, Transform&, Transform&) { m.SetLocalScale({1, 3, 1}); }},
        {"middle put under another", [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o); }},
        {"top turned", [](Transform& t, Transform&, Transform&, Transform&) { t.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"top scaled", [](Transform& t, Transform&, Transform&, Transform&) { t.SetLocalScale({0.5f, 0.5f, 0.5f}); }},
        {"top moved in the world", [](Transform& t, Transform&, Transform&, Transform&) { t.SetPosition({9, 9, 9}); }},
    };
    // A fresh hierarchy for each case keeps one change from influencing the stamps seen by the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* top = Make("top");
        GameObject* mid = Make("mid", &top->transform());
        GameObject* leaf = Make("leaf", &mid->transform());
        GameObject* other = Make("other");
        // Away from the origin, so that moving under it with local values kept really shifts the
        // leaf, from x 0 to x 4.
        other->transform().SetPosition({4, 0, 0});
        Transform& l = leaf->transform();
        // Taken after the setup, because attaching and placing transforms are changes too.
        const uint64_t before = l.chainStamp();
        // Reading anything leaves the stamp alone.
        (void)l.position();
        (void)l.rotation();
        (void)l.lossyScale();
        (void)l.TransformPoint({1, 1, 1});
        EXPECT_EQ(l.chainStamp(), before);
        c.change(top->transform(), mid->transform(), l, other->transform());
        // Only growth is required, not a certain amount. This matters most for a new parent: the
        // chain above the leaf is then a different one, yet the stamp must still exceed the value
        // from the old chain, or a stored stamp could not be used to notice the move.
        EXPECT_GT(l.chainStamp(), before);
        // Whatever still hangs below top goes with it, and what was moved under other goes with
        // the next call. The reference `l` must not be used from here on.
        DestroyImmediate(top);
        DestroyImmediate(other);
    }
}

// The stamp covers the transform itself and its ancestors. A sibling, a child and an unrelated
// root are all off that path, so changing them must not make the leaf look changed.
TEST_F(TransformStamp, AChangeElsewhereLeavesItAlone) {
    GameObject* top = Make("top");
    GameObject* leaf = Make("leaf", &top->transform());
    GameObject* sibling = Make("sibling", &top->transform());
    GameObject* child = Make("child", &leaf->transform());
    // Read once the child is attached, so only the three changes below are measured.
    const uint64_t before = leaf->transform().chainStamp();
    sibling->transform().SetLocalPosition({1, 0, 0});
    child->transform().SetLocalScale({2, 2, 2});
    Make("stranger")->transform().SetPosition({3, 0, 0});
    EXPECT_EQ(leaf->transform().chainStamp(), before);
}

} // namespace
