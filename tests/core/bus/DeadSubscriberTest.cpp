#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Messenger.h"
#include "engine/object/Component.h"
#include "engine/util/Event.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Counts through a static, so a call into a destroyed subscriber is seen without touching it.
struct Calls {
    static inline int dead = 0;
    static inline int live = 0;
};

class Subscriber : public engine::Component {
public:
    bool live = false;
    void OnEvent(int) { ++(live ? Calls::live : Calls::dead); }
    void OnMessage(int) { ++(live ? Calls::live : Calls::dead); }
    int Answer() { return ++(live ? Calls::live : Calls::dead); }
};

class DeadSubscriber : public testing_support::EngineFixture {
protected:
    DeadSubscriber() { Calls::dead = Calls::live = 0; }
    static constexpr const char* kMessage = "dead_subscriber_message";
};

// A subscriber destroyed without unsubscribing: neither its event nor its bus message calls it,
// each drops it with one warning naming the object and the event, and the others still run.
TEST_F(DeadSubscriber, IsSkippedDroppedAndLoggedOnce) {
    engine::Event<int> changed;
    engine::Event<bool> toggled;
    engine::GameObject* go = Make("forgetful listener");
    Subscriber* gone = go->AddComponent<Subscriber>();
    Subscriber* keeper = Make("keeper")->AddComponent<Subscriber>();
    keeper->live = true;

    changed.Add({gone, &Subscriber::OnEvent});
    changed.Add(engine::Event<int>::Handler(engine::DelegateKey{gone, std::string("lambda of ") + go->name},
                                            [gone](int v) { gone->OnEvent(v); }));
    changed.Add({keeper, &Subscriber::OnEvent});
    toggled.Add({go, &engine::GameObject::SetActive}); // a game object as the target
    Messenger<int>::AddListener(kMessage, {gone, &Subscriber::OnMessage});
    Messenger<int>::AddListener(kMessage, {keeper, &Subscriber::OnMessage});
    const engine::Delegate<void(int)> held{gone, &Subscriber::OnEvent};
    const engine::Delegate<int()> asked{gone, &Subscriber::Answer};

    engine::Destroy(go);
    Step();
    log.Clear();

    for (int i = 0; i < 2; ++i) {
        changed.Raise(i);
        toggled.Raise(false);
        Messenger<int>::Broadcast(kMessage, i);
    }
    // A delegate kept and called by hand does not reach the dead object either.
    EXPECT_TRUE(held.TargetDestroyed());
    held(7);
    EXPECT_THROW(asked(), std::logic_error) << "a handler with a result has none to give";
    EXPECT_EQ(Calls::dead, 0);
    EXPECT_EQ(Calls::live, 4) << "the live subscriber hears both raises and both broadcasts";
    EXPECT_EQ(changed.Count(), 1u);
    EXPECT_TRUE(toggled.Empty());
    EXPECT_EQ(MessengerInternal::HandlerCount(kMessage), 1u);

    // One line per dropped handler, on the first raise only.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4) << [&] {
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        return all;
    }();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "object 'forgetful listener'"), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "bus message \"dead_subscriber_message\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "DeadSubscriberTest.cpp"), 3) << "the events by where they were raised";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "(Subscriber)"), 3);
    Messenger<int>::RemoveListener(kMessage, {keeper, &Subscriber::OnMessage});
}

} // namespace
