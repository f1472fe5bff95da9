/*
 * Checks event handler lists, vector and rotation maths, colours, bounds, random numbers and log
 * capture. The event tests register delegates that append to a string vector or bump a counter, so
 * the content and order of what they leave behind show which handlers ran. Longer variations sit
 * in case tables whose loops build a new event or rotation for each row. Random numbers come from
 * static calls on shared state, so that test sets the seed before it compares two sequences.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/util/Event.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"
#include "engine/util/Random.h"

using namespace engine;

namespace {

// Holds a plain pointer to the test's vector, so the vector must outlive the listener and any
// raise that reaches it. Two methods with the same signature let a test tell delegates apart by
// method on one object.
struct Listener {
    std::vector<std::string>* out;
    std::string id;
    void On(int v) { out->push_back(id + std::to_string(v)); }
    void Other(int v) { out->push_back(id + "other" + std::to_string(v)); }
};

TEST(EventTest, OrderDuplicatesRemoveAndSnapshot) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> ev;
    ev.Add({&a, &Listener::On});
    ev.Add({&b, &Listener::On});
    ev.Add({&a, &Listener::On}); // twice: runs twice
    ev.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1"}));
    EXPECT_FALSE(ev.Remove({&a, &Listener::Other})) << "same object, other method: not equal";
    // The list a, b, a becomes a, b: the last match goes, not the first, which would have left b,
    // a and given "b2", "a2" below.
    EXPECT_TRUE(ev.Remove({&a, &Listener::On}));    // one occurrence
    out.clear();
    ev.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2"}));

    // A handler removing another during a raise: the raise finishes on its snapshot.
    Event<int> ev2;
    // Sits first in the list, so it takes b out before b's turn comes in the same raise.
    ev2.Add(Delegate<void(int)>(DelegateKey{&ev2, "remover"}, [&](int) { ev2.Remove({&b, &Listener::On}); }));
    ev2.Add({&b, &Listener::On});
    out.clear();
    ev2.Raise(3);
    EXPECT_EQ(out, (std::vector<std::string>{"b3"}));
    // The vector is not cleared before this raise, so an unchanged "b3" proves that b did not run
    // again. The remover does run again and finds nothing to remove.
    ev2.Raise(4);
    EXPECT_EQ(out, (std::vector<std::string>{"b3"}));
}

TEST(EventTest, KeyedLambdasCompareByKeyAndExceptionsReachTheRaiser) {
    // Only the address of this variable matters, as the owner half of the keys; its value is not
    // read.
    int owner = 0;
    Delegate<void()> x(DelegateKey{&owner, "x"}, [] {});
    Delegate<void()> x2(DelegateKey{&owner, "x"}, [] {});
    Delegate<void()> y(DelegateKey{&owner, "y"}, [] {});
    // Two lambda expressions have different types even with equal bodies, so equality here can
    // come only from owner and name.
    EXPECT_EQ(x, x2);
    EXPECT_NE(x, y);
    Event<> ev;
    int after = 0;
    ev.Add(Delegate<void()>(DelegateKey{&owner, "throw"}, [] { throw std::runtime_error("handler"); }));
    ev.Add(Delegate<void()>(DelegateKey{&owner, "after"}, [&] { ++after; }));
    // The exception leaves Raise at once and the handlers behind the thrower are skipped, which is
    // why the counter stays at 0.
    EXPECT_THROW(ev.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventTest, AKeyBuiltFromATemporaryNameKeepsItsName) {
    int owner = 0;
    // Longer than any short-string buffer: the temporary's text lives on the heap and is freed.
    Delegate<void()> made(DelegateKey{&owner, std::string("a handler name built at run time ") + "#1"}, [] {});
    Delegate<void()> same(DelegateKey{&owner, "a handler name built at run time #1"}, [] {});
    Delegate<void()> other(DelegateKey{&owner, "a handler name built at run time #2"}, [] {});
    EXPECT_EQ(made, same);
    EXPECT_NE(made, other);
    Event<> ev;
    ev.Add(made);
    EXPECT_TRUE(ev.Remove(same));
    EXPECT_TRUE(ev.Empty());
}

// Changes made by handlers during a raise: the raise runs on the list as it was when it began,
// the next raise on the changed list; a nested raise sees the changes made before it.
TEST(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    std::vector<std::string> out;
    Listener b{&out, "b"}, c{&out, "c"};
    using H = Delegate<void(int)>;
    struct Case {
        const char* name;
        std::function<void(Event<int>&)> change; // run by the first handler, at the first raise only
        std::vector<std::string> first, second;
    };
    // The changer itself writes nothing, so the expected lists name only b and c. In "add", c is
    // missing from the first raise and runs after b in the second.
    const Case cases[] = {
        {"add", [&](Event<int>& ev) { ev.Add({&c, &Listener::On}); }, {"b1"}, {"b2", "c2"}},
        {"remove a later one", [&](Event<int>& ev) { ev.Remove({&b, &Listener::On}); }, {"b1"}, {}},
        {"clear", [&](Event<int>& ev) { ev.Clear(); }, {"b1"}, {}},
        {"add then remove", [&](Event<int>& ev) { ev.Add({&c, &Listener::On}); ev.Remove({&b, &Listener::On}); },
         {"b1"}, {"c2"}},
        {"nested raise after an add",
         [&](Event<int>& ev) {
             // The outer raise works on changer and b. The inner one starts after c was added, so
             // it gives "b9", "c9", and only then does the outer raise go on to "b1".
             ev.Add({&c, &Listener::On});
             ev.Raise(9);
         },
         {"b9", "c9", "b1"}, {"b2", "c2"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Event<int> ev;
        bool changed = false;
        ev.Add(H(DelegateKey{&ev, "changer"}, [&](int) {
            if (changed) return;
            // Set before the change runs: the nested raise calls this handler again, and with the
            // flag still false it would recurse without end.
            changed = true;
            k.change(ev);
        }));
        ev.Add({&b, &Listener::On});
        out.clear();
        ev.Raise(1);
        EXPECT_EQ(out, k.first);
        out.clear();
        ev.Raise(2);
        EXPECT_EQ(out, k.second);
    }
}

// A handler that takes itself out, or the whole list, is not freed while it runs: its captures
// stay readable to its end (the sanitizer build sees a use after free otherwise).
TEST(EventTest, AHandlerRemovingItselfRunsToItsEnd) {
    Event<> ev;
    std::vector<std::string> seen;
    const std::string text(64, 'x'); // on the heap, so a freed copy is caught
    // The text is captured by value so that it lives inside the handler; captured by reference it
    // would stay readable even if the handler were freed.
    const Delegate<void()> self(DelegateKey{&ev, "self"}, [&ev, &seen, text] {
        // Two copies are registered. Remove takes one out and Clear empties the rest, yet the
        // running raise still calls the second, so the text is recorded twice.
        ev.Remove(Delegate<void()>(DelegateKey{&ev, "self"}, [] {}));
        ev.Clear();
        seen.push_back(text);
    });
    ev.Add(self);
    ev.Add(self);
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{text, text}));
    EXPECT_TRUE(ev.Empty());
    seen.clear();
    ev.Raise();
    EXPECT_TRUE(seen.empty());
}

// A copied event holds its own list: changing one leaves the other as it was.
TEST(EventTest, ACopyHoldsItsOwnHandlers) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> ev;
    ev.Add({&a, &Listener::On});
    Event<int> copy = ev;
    copy.Add({&b, &Listener::On});
    // Empties the original only. Raise(1) therefore adds nothing, and both entries come from the
    // copy.
    ev.Remove({&a, &Listener::On});
    ev.Raise(1);
    copy.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2"}));
    Event<int> moved = std::move(copy);
    EXPECT_EQ(moved.Count(), 2u);
    // Assignment replaces the empty list with two handlers, and clearing the source afterwards
    // must not reach them.
    ev = moved;
    moved.Clear();
    EXPECT_EQ(ev.Count(), 2u);
}

TEST(MathTest, VectorsAndTheZeroRule) {
    // A vector this short normalizes to zero instead of being scaled up to length 1.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(3, 0, 4).normalized(), Vector3(0.6f, 0, 0.8f));
    // Equality of vectors has a tolerance: a difference of 5e-6 in x passes and 2e-5 does not. The
    // EXPECT_EQ checks on vectors rely on the same operator.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 5e-6f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1 + 2e-5f, 2, 3));
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    // A zero vector has no direction; the angle is defined as 0 rather than NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
}

TEST(MathTest, QuaternionEulerRoundTripAndLookRotation) {
    struct Case { Vector3 euler; };
    const Case cases[] = {{{0, 0, 0}}, {{10, 20, 30}}, {{350, 90, 0}}, {{45, 270, 180}}, {{0, 180, 0}}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        // Compares the rotations, not the angle triples, because different Euler angles can
        // describe the same rotation.
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << c.euler;
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Fixes the sign conventions: a yaw of 90 turns forward to +x, and a pitch of 90 turns it down
    // to -y.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3(1, 0, 0));
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3(0, -1, 0));
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    EXPECT_NEAR(look.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(MathTest, ColourAndBounds) {
    Color c;
    ASSERT_TRUE(Color::TryParseHex("#55ff55", c));
    EXPECT_EQ(c.ToHex(), "55ff55");
    // Five digits are refused, as are letters outside the hex range.
    EXPECT_FALSE(Color::TryParseHex("#55ff5", c));
    EXPECT_FALSE(Color::TryParseHex("zzzzzz", c));
    // The arguments are centre and size, so the box runs from -1 to 1 on each axis. The closest
    // point clamps each coordinate by itself: 5 to 1, 0.5 unchanged, -3 to -1.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    // A corner counts as inside.
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // The difference takes the short way through 360, +20 and not -340, and the step of 5 below
    // goes the same way.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
}

TEST(RandomTest, SeededAndInRange) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::value());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), first[i]);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        // The integer form excludes its upper bound: only 2, 3 and 4 can occur, and 1000 draws are
        // expected to hit all three. The float form below may return its upper bound.
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(LogTest, CaptureSeesLevelsAndText) {
    LogCapture cap;
    // Quiet mode does not keep entries from the capture, which the counts below depend on.
    Log::SetQuiet(true);
    Log::Warning("slot ", 3, " failed");
    Log::Error("bad");
    EXPECT_EQ(cap.Count(LogLevel::Warning, "slot 3 failed"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
    EXPECT_TRUE(cap.Contains("bad"));
}

} // namespace
