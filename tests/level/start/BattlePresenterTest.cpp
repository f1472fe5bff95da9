// The battle's start sequence on a small battle scene: what the scene's listeners
// hear on its first frame and in which order, with and without the prototype
// store, and the scenery switched off when the level's result is known.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/DataHolder.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/content/Content.h"
#include "engine/object/SceneManager.h"
#include "level/BattlePresenter.h"
#include "level/EnergyGenerator.h"
#include "modules/Prototype.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

using namespace game;

namespace {

// Loads a small battle scene, lets a recorder listen on the message bus and compares what arrives
// with what the store holds. SetUp subscribes the recorder after the scene is loaded and before
// any frame has run, so a test has to create its DataHolder before the first Step, the frame on
// which the start sequence is sent. The later tests broadcast the level's result and read the
// active flags of three scene objects. TearDown takes the recorder off the bus again, because its
// handlers capture the recorder itself.
constexpr MessengerMode kQuiet = MessengerMode::DONT_REQUIRE_LISTENER;

// Hears every event of the start sequence, in the order they arrive.
struct BusRecorder {
    std::vector<std::string> names;
    // Both numbers start at -1, a value no test sends, so an event that never came can't pass for
    // one that did.
    int maxSoul = -1;
    int startEnergy = -1;
    PrototypeList prototypes;
    std::tuple<std::string, bool, float> music;

    // Subscribe builds new lambdas on each call, so a later removal can only match the earlier
    // handler by its key: this recorder plus a name. The arguments are dropped and only the
    // arrival is noted.
    template <class... A> engine::Delegate<void(A...)> Note(const char* name) {
        return {engine::DelegateKey{this, name}, [this, name](A...) { names.emplace_back(name); }};
    }
    void Subscribe(bool add) {
        Listen<int>(add, GameEvents::SET_MAX_SOUL, {engine::DelegateKey{this, "soul"}, [this](int v) {
                        names.emplace_back(GameEvents::SET_MAX_SOUL);
                        maxSoul = v;
                    }});
        Listen<const PrototypeList&>(add, GameEvents::PrototypeReady,
                                     {engine::DelegateKey{this, "prot"}, [this](const PrototypeList& list) {
                                          names.emplace_back(GameEvents::PrototypeReady);
                                          prototypes = list;
                                      }});
        Listen<>(add, GameEvents::GAME_STAR, Note<>(GameEvents::GAME_STAR));
        Listen<int>(add, GameEvents::SetStartEnergy, {engine::DelegateKey{this, "energy"}, [this](int v) {
                        names.emplace_back(GameEvents::SetStartEnergy);
                        startEnergy = v;
                    }});
        // The template arguments choose the Messenger, so they have to be the same types the
        // sender broadcasts with.
        Listen<std::string, bool, float>(add, GameEvents::PlayMusic,
                                         {engine::DelegateKey{this, "music"}, [this](std::string n, bool l, float v) {
                                              names.emplace_back(GameEvents::PlayMusic);
                                              music = {n, l, v};
                                          }});
        Listen<>(add, GameEvents::HideLoadingView, Note<>(GameEvents::HideLoadingView));
    }
    template <class... A> static void Listen(bool add, const char* name, engine::Delegate<void(A...)> h) {
        if (add) Messenger<A...>::AddListener(name, std::move(h));
        else Messenger<A...>::RemoveListener(name, h);
    }
};

class BattlePresenterTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::LoadGameScene(engine, "TestLevelStart"));
        presenter = engine::GameObject::Find("BattlePresenter");
        allElements = engine::GameObject::Find("AllElements");
        combineMesh = engine::GameObject::Find("CombineMesh");
        ASSERT_TRUE(presenter && allElements && combineMesh);
        bus.Subscribe(true);
    }
    void TearDown() override { bus.Subscribe(false); }

    // The store the menu leaves behind: the mission's start data and two prototypes.
    DataHolder* MakeStore(int maxSoul, int startEnergy) {
        DataHolder* store = Make("DataHolder")->AddComponent<DataHolder>();
        // A non-fatal check, because ASSERT macros return without a value and can't be used in a
        // function that returns a pointer.
        EXPECT_EQ(DataHolder::Link.get(), store);
        store->MaxSoul = maxSoul;
        store->StartEnergy = startEnergy;
        for (const char* id : {"Laser", "Gatling"}) {
            auto* p = Make(id)->AddComponent<Prototype>();
            p->PrototypeId = id;
            store->prototypes.emplace_back(p);
        }
        return store;
    }
    static void LevelComplete() { Messenger<int, int, int>::Broadcast(GameEvents::LevelComplete, 3, 120, 2, kQuiet); }
    // True only when all three are off. A false result doesn't prove that all are on, so tests for
    // untouched scenery check each object by itself.
    bool Hidden() const { return !presenter->activeSelf() && !allElements->activeSelf() && !combineMesh->activeSelf(); }

    BusRecorder bus;
    engine::GameObject* presenter = nullptr;
    engine::GameObject* allElements = nullptr;
    engine::GameObject* combineMesh = nullptr;
};

TEST_F(BattlePresenterTest, FirstFrameSendsTheWholeSequenceInOrderWithTheStoresData) {
    DataHolder* store = MakeStore(7, 140);
    // Loading the scene and making the store send nothing; the sequence belongs to the first
    // frame.
    EXPECT_TRUE(bus.names.empty());
    Step(1);
    // The names are spelled out instead of taken from GameEvents, so a changed event string fails
    // here too.
    const std::vector<std::string> expected = {"set_max_soul",     "prototype_ready", "game_start",
                                               "set_start_energy", "Play_music",      "hide_loading_view"};
    EXPECT_EQ(bus.names, expected);
    EXPECT_EQ(bus.maxSoul, 7);
    EXPECT_EQ(bus.startEnergy, 140);
    EXPECT_EQ(bus.prototypes, store->prototypes);
    EXPECT_EQ(bus.music, std::make_tuple(std::string("ph2-biomorphs"), true, 0.1f));
    // The energy bank of the scene takes the start energy.
    EXPECT_FLOAT_EQ(EnergyGenerator::Link->_energy, 140.0f);

    Step(5);
    // The list only grows, so an unchanged size is enough to show that nothing was sent again.
    EXPECT_EQ(bus.names.size(), expected.size()) << "the sequence runs once";
}

TEST_F(BattlePresenterTest, StoreDefaultsReachTheScene) {
    DataHolder* store = Make("DataHolder")->AddComponent<DataHolder>();
    ASSERT_EQ(DataHolder::Link.get(), store);
    Step(1);
    EXPECT_EQ(bus.maxSoul, 10);
    EXPECT_EQ(bus.startEnergy, 90);
    // The scene's own energy is 100, as the test without the store shows, so 90 here can only come
    // from the store's default.
    EXPECT_FLOAT_EQ(EnergyGenerator::Link->_energy, 90.0f);
}

TEST_F(BattlePresenterTest, WithoutTheStoreOnlyMusicAndOverlayAreSentAndTheEndIsNotHeard) {
    // A store left linked by an earlier test would bring the whole sequence back.
    ASSERT_FALSE(DataHolder::Link);
    Step(1);
    EXPECT_EQ(bus.names, (std::vector<std::string>{"Play_music", "hide_loading_view"}));
    EXPECT_FLOAT_EQ(EnergyGenerator::Link->_energy, 100.0f) << "the scene's own energy stays";

    LevelComplete();
    EXPECT_TRUE(presenter->activeSelf());
    EXPECT_TRUE(allElements->activeSelf());
    EXPECT_TRUE(combineMesh->activeSelf());
}

TEST_F(BattlePresenterTest, LevelCompleteSwitchesTheSceneryOffOnce) {
    MakeStore(10, 90);
    Step(1);
    LevelComplete();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(engine::GameObject::Find("Rocks") == nullptr) << "the scenery's children go with it";

    // A second result changes nothing further and fails nowhere.
    EXPECT_NO_THROW(LevelComplete());
    Step(1);
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattlePresenterTest, MissingSceneryObjectsAreSkipped) {
    MakeStore(10, 90);
    engine::DestroyImmediate(allElements);
    engine::DestroyImmediate(combineMesh);
    Step(1);
    LevelComplete();
    // Hidden() would read the two destroyed objects through their old pointers, so only the
    // presenter is checked.
    EXPECT_FALSE(presenter->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(BattlePresenterTest, DestroyedPresenterNoLongerHearsTheEnd) {
    MakeStore(10, 90);
    Step(1);
    // Counted after the first frame, when the presenter is listening. Comparing with one less, not
    // with zero, leaves room for other listeners of the same event.
    const size_t before = MessengerInternal::HandlerCount(GameEvents::LevelComplete);
    engine::Destroy(presenter);
    // Destroy, unlike DestroyImmediate, takes effect as the frame runs, so the count is read after
    // a step.
    Step(1);
    EXPECT_EQ(MessengerInternal::HandlerCount(GameEvents::LevelComplete), before - 1);
    LevelComplete();
    EXPECT_TRUE(allElements->activeSelf());
    EXPECT_TRUE(combineMesh->activeSelf());
}

} // namespace
