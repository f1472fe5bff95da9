/*
 * Sets up a battle screen without a battle behind it, so that a test can press its controls and
 * send it game events directly. The fixture puts the game content in place before it loads the
 * template, instantiates the screen and follows its references down to the result view; a failed
 * assertion there ends the setup. Tests then act through clicks or broadcasts and read the outcome
 * from the objects, the engine's time scale or the tuples a tap has stored.
 */
#pragma once
// The battle screen on its own: the game-speed service and an instance of the
// battle screen template (with its result window) on a 1280 x 720 screen, the
// UI test driver, and a tap on the bus that counts and keeps what was sent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ExecuteOnMainThread.h"
#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "core/TimeScaleControl.h"
#include "engine/content/Content.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/UITestDriver.h"
#include "level/EndGamePresenter.h"
#include "level/EndGameView.h"
#include "level/GameSceneButtons.h"
#include "support/EngineFixture.h"
#include "support/GameContent.h"

namespace screens_test {

// Records the broadcasts of the events a test asks for, until it ends.
class BusTap {
public:
    ~BusTap() {
        for (auto& r : removers_) r();
    }
    // The returned reference stays valid until the tap is destroyed: when keep_ grows, only the
    // shared pointers move, not the vectors they own. Arguments are stored as one tuple per
    // broadcast, in the order of sending.
    template <class... T> std::vector<std::tuple<T...>>& Listen(const char* event) {
        auto store = std::make_shared<std::vector<std::tuple<T...>>>();
        // The store's address is part of the key, so two taps on the same event are separate
        // listeners and each remover names only its own.
        const typename game::Messenger<T...>::Handler h{engine::DelegateKey{store.get(), event},
                                                        [store](T... a) { store->emplace_back(a...); }};
        game::Messenger<T...>::AddListener(event, h);
        removers_.push_back([event, h, store] { game::Messenger<T...>::RemoveListener(event, h); });
        auto* raw = store.get();
        keep_.push_back(std::move(store));
        return *raw;
    }

private:
    std::vector<std::function<void()>> removers_;
    std::vector<std::shared_ptr<void>> keep_;
};

class ScreensFixture : public testing_support::EngineFixture {
protected:
    ScreensFixture() : driver(engine) {}

    void SetUp() override {
        // Work queued for the main thread is static state, so it is dropped at both ends of a test
        // to keep it out of the next one.
        game::ExecuteOnMainThread::Clear();
        testing_support::UseGameContent(engine);
        engine::Content& content = engine.System<engine::Content>();
        engine::Screen::SetResolution(1280, 720);
        speed = Make("TimeScale")->AddComponent<game::TimeScaleControl>();
        engine::GameObject* tpl = content.LoadTemplate("UI/BattleScreen");
        ASSERT_NE(tpl, nullptr);
        screenObject = engine::Instantiate(*tpl);
        screenObject->name = "BattleScreen";
        buttons = screenObject->GetComponent<game::GameSceneButtons>();
        result = buttons->EndGameView.get();
        ASSERT_TRUE(buttons && result);
        view = result->view.get();
        ASSERT_NE(view, nullptr);
        Step(1);
    }
    void TearDown() override { game::ExecuteOnMainThread::Clear(); }

    // The result is the driver's answer, not proof that the control acted: a hint that refuses to
    // close still gives true. A frame runs either way.
    bool Click(const std::string& path) {
        const bool found = driver.Click(path);
        Step(1);
        return found;
    }
    engine::GameObject* Find(const std::string& path) const { return driver.FindObject(path); }
    // A missing object and one hidden by an inactive parent both count as not shown.
    bool Shown(const std::string& path) const {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    static void LevelComplete(int stars, int gold, int crystals) {
        game::Messenger<int, int, int>::Broadcast(game::GameEvents::LevelComplete, stars, gold, crystals,
                                                  game::MessengerMode::DONT_REQUIRE_LISTENER);
    }
    static void Available(bool state, int level) {
        game::Messenger<bool, int>::Broadcast(game::GameEvents::ForceWaveAvalebleStateChange, state, level,
                                              game::MessengerMode::DONT_REQUIRE_LISTENER);
    }
    static float Speed() { return engine::Time::timeScale(); }

    BusTap bus;
    engine::UITestDriver driver;
    game::TimeScaleControl* speed = nullptr;
    engine::GameObject* screenObject = nullptr;
    game::GameSceneButtons* buttons = nullptr;
    game::EndGamePresenter* result = nullptr;
    game::EndGameView* view = nullptr;
};

} // namespace screens_test
