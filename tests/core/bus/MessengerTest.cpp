/*
 * Exercises the process-wide message bus, then pins a few string and search helpers. The bus tests
 * subscribe local objects, broadcast, and compare the strings the handlers wrote into a shared
 * vector, so both the order and the number of calls are checked. Subscriptions hold addresses of
 * locals and the bus outlives a test, so a test has to remove what it added before it returns. The
 * catalogue tests touch no bus state and compare fixed inputs with fixed results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllPlayerPreffKeys.h"
#include "core/GameEvents.h"
#include "core/Generic.h"
#include "core/Messenger.h"

using namespace game;

namespace {

struct IBaseInfo {
    virtual ~IBaseInfo() = default;
};
struct UnitBase : IBaseInfo {};

// Handlers append to a vector owned by the test, tagged with the receiver's id, so one vector
// shows the calls across receivers in order. The vector must outlive the subscription, since only
// its address is kept here.
struct Recv {
    std::vector<std::string>* out;
    std::string id;
    void Plain() { out->push_back(id); }
    void OnInt(int v) { out->push_back(id + std::to_string(v)); }
    void OnFloat(float v) { out->push_back(id + "f" + std::to_string(static_cast<int>(v))); }
    void OnUnit(UnitBase*) { out->push_back(id + "unit"); }
    void Thrower() { throw std::runtime_error("handler failed"); }
};

// Each test uses its own event names: the bus is process-wide.
TEST(Messenger, ModesAndTheNoListenerError) {
    // With DONT_REQUIRE_LISTENER an unheard message passes silently; the default mode used next
    // throws for the same name.
    EXPECT_NO_THROW(Messenger<>::Broadcast("t1_none", MessengerMode::DONT_REQUIRE_LISTENER));
    try {
        Messenger<>::Broadcast("t1_none");
        // Reached only if the broadcast did not throw, so a missing exception fails the test
        // instead of slipping past the catch.
        FAIL();
    } catch (const MessengerInternal::BroadcastException& e) {
        EXPECT_STREQ(e.what(), "Broadcasting message t1_none but no listener found.");
    }
    std::vector<std::string> out;
    Recv a{&out, "a"};
    Messenger<>::AddListener("t1", {&a, &Recv::Plain});
    Messenger<>::Broadcast("t1");
    Messenger<>::RemoveListener("t1", {&a, &Recv::Plain});
    // Removing the last handler drops the whole entry. That is why the default broadcast that
    // follows throws again, just as for a name never used.
    EXPECT_FALSE(MessengerInternal::HasEntry("t1"));
    EXPECT_THROW(Messenger<>::Broadcast("t1"), MessengerInternal::BroadcastException);
    EXPECT_NO_THROW(Messenger<>::Broadcast("t1", MessengerMode::DONT_REQUIRE_LISTENER));
    EXPECT_EQ(out, (std::vector<std::string>{"a"}));
}

TEST(Messenger, OrderDuplicatesAndRemovalOfTheLaterOccurrence) {
    std::vector<std::string> out;
    Recv a{&out, "A"}, b{&out, "B"}, c{&out, "C"};
    Messenger<int>::AddListener("t2", {&a, &Recv::OnInt});
    Messenger<int>::AddListener("t2", {&b, &Recv::OnInt});
    Messenger<int>::AddListener("t2", {&c, &Recv::OnInt});
    // Subscribing the same handler twice is allowed and gives two calls, each in its own place: A,
    // B, C, A.
    Messenger<int>::AddListener("t2", {&a, &Recv::OnInt});
    Messenger<int>::Broadcast("t2", 1);
    EXPECT_EQ(out, (std::vector<std::string>{"A1", "B1", "C1", "A1"}));
    out.clear();
    // After B goes the list is A, C, A. Removing A then takes the last match and leaves A, C;
    // taking the first would leave C, A and the broadcast of 2 would give C2 before A2.
    Messenger<int>::RemoveListener("t2", {&b, &Recv::OnInt});
    Messenger<int>::RemoveListener("t2", {&a, &Recv::OnInt}); // the later A
    Recv d{&out, "D"};
    Messenger<int>::RemoveListener("t2", {&d, &Recv::OnInt}); // never subscribed: nothing
    Messenger<int>::Broadcast("t2", 2);
    EXPECT_EQ(out, (std::vector<std::string>{"A2", "C2"}));
    Messenger<int>::RemoveListener("t2", {&a, &Recv::OnInt});
    Messenger<int>::RemoveListener("t2", {&c, &Recv::OnInt});
    // Removing from an unknown name neither throws nor creates an entry.
    Messenger<int>::RemoveListener("no_such_event", {&c, &Recv::OnInt});
    EXPECT_FALSE(MessengerInternal::HasEntry("t2"));
}

TEST(Messenger, SignatureMismatches) {
    std::vector<std::string> out;
    Recv a{&out, "a"};
    Messenger<float>::AddListener("t3", {&a, &Recv::OnFloat});
    try {
        // The first subscriber fixes the signature for the name. A later one must match it
        // exactly, although int converts to float in C++.
        Messenger<int>::AddListener("t3", {&a, &Recv::OnInt});
        FAIL();
    } catch (const MessengerInternal::ListenerException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Attempting to add listener with inconsistent signature for event type t3. Current listeners have "
                  "type void (float) and listener being added has type void (int)");
    }
    // Removal checks the signature too: a mismatch throws instead of being treated as a handler
    // that was not found.
    EXPECT_THROW(Messenger<int>::RemoveListener("t3", {&a, &Recv::OnInt}), MessengerInternal::ListenerException);
    Messenger<float>::Broadcast("t3", 4.0f);
    EXPECT_EQ(out, (std::vector<std::string>{"af4"}));
    try {
        // A listener exists, so this is the signature error and not the no-listener one; the text
        // tells them apart.
        Messenger<int>::Broadcast("t3", 4);
        FAIL();
    } catch (const MessengerInternal::BroadcastException& e) {
        EXPECT_STREQ(e.what(), "Broadcasting message t3 but listeners have a different signature than the broadcaster.");
    }
    Messenger<float>::RemoveListener("t3", {&a, &Recv::OnFloat});

    // Base-class argument to derived-class handlers: a different signature, nothing called.
    UnitBase unit;
    Messenger<UnitBase*>::AddListener("t3u", {&a, &Recv::OnUnit});
    Messenger<UnitBase*>::Broadcast("t3u", &unit);
    EXPECT_THROW(Messenger<IBaseInfo*>::Broadcast("t3u", &unit), MessengerInternal::BroadcastException);
    EXPECT_EQ(out.back(), "aunit");
    // Two entries in all, "af4" and "aunit": the rejected broadcasts reached no handler.
    EXPECT_EQ(out.size(), 2u);
    Messenger<UnitBase*>::RemoveListener("t3u", {&a, &Recv::OnUnit});
}

TEST(Messenger, ChangesDuringABroadcastAndExceptions) {
    std::vector<std::string> out;
    Recv late{&out, "late"}, thrower{&out, "x"}, after{&out, "after"};
    int owner = 0;
    // Lambdas cannot be compared, so the key of owner address and name identifies this delegate
    // when it is removed later.
    engine::Delegate<void()> adder(engine::DelegateKey{&owner, "adder"}, [&] {
        Messenger<>::AddListener("t4", {&late, &Recv::Plain});
    });
    Messenger<>::AddListener("t4", adder);
    Messenger<>::Broadcast("t4");
    EXPECT_TRUE(out.empty()) << "a handler added during a broadcast runs from the next one";
    // Without this the next broadcast would subscribe late a second time, and the single removal
    // below would leave one subscription pointing at a dead local.
    Messenger<>::RemoveListener("t4", adder);
    Messenger<>::Broadcast("t4");
    EXPECT_EQ(out, (std::vector<std::string>{"late"}));
    Messenger<>::RemoveListener("t4", {&late, &Recv::Plain});

    Messenger<>::AddListener("t5", {&thrower, &Recv::Thrower});
    Messenger<>::AddListener("t5", {&after, &Recv::Plain});
    out.clear();
    // The exception leaves Broadcast unchanged and ends the round, so the handler behind the
    // thrower is not called. The list itself survives, as the broadcast after the removal shows.
    EXPECT_THROW(Messenger<>::Broadcast("t5"), std::runtime_error);
    EXPECT_TRUE(out.empty());
    Messenger<>::RemoveListener("t5", {&thrower, &Recv::Thrower});
    Messenger<>::Broadcast("t5");
    EXPECT_EQ(out, (std::vector<std::string>{"after"}));
    Messenger<>::RemoveListener("t5", {&after, &Recv::Plain});
}

TEST(Messenger, ReturnValueHandlers) {
    int owner = 0;
    engine::Delegate<int(int)> twice(engine::DelegateKey{&owner, "twice"}, [](int v) { return v * 2; });
    // The explicit template argument is the handler's return type; it is part of the signature and
    // must be given again on broadcast and removal.
    Messenger<int>::AddListener<int>("t6", twice);
    std::vector<int> results;
    // The callback receives the handler's result: 21 * 2 = 42.
    Messenger<int>::Broadcast<int>("t6", 21, [&](int r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<int>{42}));
    // A plain handler under the same name is of another type.
    std::vector<std::string> out;
    Recv a{&out, "a"};
    EXPECT_THROW(Messenger<int>::AddListener("t6", {&a, &Recv::OnInt}), MessengerInternal::ListenerException);
    Messenger<int>::RemoveListener<int>("t6", twice);
    EXPECT_NO_THROW(Messenger<int>::Broadcast<int>("t6", 1, [&](int r) { results.push_back(r); },
                                                   MessengerMode::DONT_REQUIRE_LISTENER));
    // With no handler left the callback is not run, so the single result from before remains.
    EXPECT_EQ(results.size(), 1u);
}

TEST(Catalogue, NamesKeysAndBuilders) {
    // These strings are compared literally because identifier and text differ, as in GAME_STAR and
    // "game_start"; neither can be derived from the other.
    EXPECT_STREQ(GameEvents::GAME_STAR, "game_start");
    EXPECT_STREQ(GameEvents::SetMissionStartData, "set_misssion_start_data");
    EXPECT_STREQ(GameEvents::Close_TowerWindow, "CLOSE_PROTOTYPE");
    EXPECT_STREQ(GameEvents::ObjectDieEnd, "Object_Die_End");
    EXPECT_STREQ(AllPlayerPreffKeys::ID, "PLAYER_ID");
    using K = AllPlayerPreffKeys;
    EXPECT_EQ(K::ModeKey("Burn", K::ModeKeyType::WINS), "Burn_WINS");
    // A value outside the enum yields the text "Error" and does not throw.
    EXPECT_EQ(K::ModeKey("Burn", static_cast<K::ModeKeyType>(7)), "Error");
    EXPECT_EQ(K::DropZoneDamage(3, 12), "LEVEL_3_ZONE_12_DAMAGE");
    EXPECT_EQ(K::LevelWaveLoses(7, 0), "LEVEL_7_LOST_ON_WAVE_0");
    EXPECT_EQ(K::LevelTriesKey(4), "LEVEL_4_TRIES");
    EXPECT_EQ(K::BasisUses("Laser"), "BASIS_Laser_USES");
    EXPECT_EQ(K::BasisDamage(2), "BASIS_2_DAMAGE");
    EXPECT_EQ(K::Log(5), "LOG_5");
}

TEST(Catalogue, BinarySearchIndexOf) {
    std::vector<int> empty;
    std::vector<int> list{1, 3, 5};
    struct Case { int value; int expected; };
    // A hit gives the index. A miss gives -(insertion index) - 1: 4 would go in at index 2, so -3,
    // and 9 at index 3, so -4. The list must be sorted.
    for (Case c : {Case{3, 1}, Case{0, -1}, Case{4, -3}, Case{9, -4}, Case{1, 0}, Case{5, 2}})
        EXPECT_EQ(IListExtension::BinarySearchIndexOf(&list, c.value), c.expected) << c.value;
    EXPECT_EQ(IListExtension::BinarySearchIndexOf(&empty, 3), -1);
    // A null list throws, while an empty one is an ordinary miss. The element type is spelled out
    // because nullptr gives nothing to deduce it from.
    EXPECT_THROW(IListExtension::BinarySearchIndexOf<int>(nullptr, 3), std::invalid_argument);
}

} // namespace
