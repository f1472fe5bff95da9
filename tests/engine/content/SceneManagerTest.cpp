// Loading scenes: single mode, background loads with held activation, persistent objects.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/object/World.h"

using namespace content_test;
using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;

namespace {

// Every test starts with Menu as the active scene and an empty record, and switches to Battle or
// to a scene it writes itself.
class SceneLoading : public ContentFixture {
protected:
    void SetUp() override {
        // Music asks to be kept, which its Probe carries out in Awake, while MenuRoot goes with
        // its scene.
        Write("scenes/Menu.json", R"({"objects": [
            {"name": "MenuRoot", "components": [{"type": "Probe"}]},
            {"name": "Music", "components": [{"type": "Probe", "fields": {"keep": true}}]}]})");
        Write("templates/Parts/A.json", R"({"components": [{"type": "Probe"}]})");
        Write("templates/Parts/B.json", R"({"children": [{"template": "Parts/A"}]})");
        // Battle uses Parts/A directly and again through Parts/B, so a background load has three
        // pieces to get through: the file and two templates.
        Write("scenes/Battle.json", R"({"objects": [
            {"name": "Field", "components": [{"type": "Probe", "fields": {"object": "Field/Unit"}}],
             "children": [{"template": "Parts/A", "name": "Unit"}]},
            {"template": "Parts/B", "name": "Group"}]})");
        Load("Menu");
        // Menu is loaded before the handler is added and its journal entries are dropped, so tests
        // see only what they cause themselves.
        journal().clear();
        scenes().sceneLoaded.Add(engine::Delegate<void(std::string, LoadSceneMode)>(
            engine::DelegateKey{this, "loaded"}, [this](std::string name, LoadSceneMode mode) {
                loaded.push_back(name + (mode == LoadSceneMode::Single ? " single" : " additive"));
                // The notification goes into the same journal as the Probe calls, so that its
                // place among them can be checked.
                journal().push_back("loaded " + name);
            }));
    }
    void Load(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
        auto r = scenes().LoadSceneNow(name, mode);
        ASSERT_TRUE(r.ok()) << r.message();
    }
    std::vector<std::string> loaded;
};

// A component on a persistent object that loads a scene as the battle loading does: held
// activation, the progress polled every 0.1 s of game time until 0.9, then a wait before release.
class Loader : public engine::Component {
public:
    std::vector<float> seen;
    // The value -1 means the routine has not got that far; tests check for zero or more before
    // using the times.
    double readyAt = -1, releasedAt = -1;
    void Begin(std::string scene) { StartRoutine(Run(this, std::move(scene))); }
    // The scene name is taken by value because the routine runs on after Begin has returned, when
    // a reference to the caller's string could be dangling.
    static engine::Routine Run(Loader* self, std::string scene) {
        auto op = engine::SceneManager::Current().LoadSceneAsync(scene);
        // Set before the first co_await, so no frame passes in which the load could activate
        // unheld.
        op->allowSceneActivation = false;
        // A held load does not go past 0.9, so waiting for 1 or for isDone here would never end.
        while (op->progress() < 0.9f) {
            self->seen.push_back(op->progress());
            co_await engine::Seconds{0.1f};
        }
        self->readyAt = engine::Time::timeAsDouble();
        co_await engine::Seconds{1.5f};
        self->releasedAt = engine::Time::timeAsDouble();
        op->allowSceneActivation = true;
    }
};

} // namespace

TEST_F(SceneLoading, SingleLoadReplacesTheScenesAndKeepsPersistentObjects) {
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, where
    // a raw pointer would dangle.
    Ref<GameObject> menu = GameObject::Find("MenuRoot");
    Ref<GameObject> music = GameObject::Find("Music");
    GameObject* made = Make("MadeAtRunTime");
    engine::DontDestroyOnLoad(made);
    ASSERT_TRUE(menu && music);
    EXPECT_TRUE(music->scene()->isPersistent); // kept by its own Awake
    // This runs the Start calls still due from Menu, so that they do not mix with the entries of
    // the switch.
    Step();
    journal().clear();

    Load("Battle");
    EXPECT_FALSE(menu);
    EXPECT_TRUE(music);
    EXPECT_NE(GameObject::Find("MadeAtRunTime"), nullptr);
    EXPECT_EQ(scenes().activeSceneName(), "Battle");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle single"}));
    // The old scene goes first, then the new objects awaken in file order, then the notification.
    EXPECT_EQ(journal(), (std::vector<std::string>{"OnDestroy MenuRoot", "Awake Field ->Unit", "Awake Unit",
                                                   "Awake A", "loaded Battle"}));
    journal().clear();
    Step();
    // Start waits for the next frame, and Music, which started earlier, does not start twice.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Start Field", "Start Unit", "Start A"}));

    // Only one scene besides the persistent one and the templates is left.
    int open = 0;
    for (const auto& s : engine.world().scenes())
        if (!s->isAsset && !s->isPersistent) ++open;
    EXPECT_EQ(open, 1);

    Load("Menu");
    // Menu's file lists a Music too, so only the Ref, not a lookup by name, can show that the
    // original one survived.
    EXPECT_TRUE(music);
    EXPECT_EQ(GameObject::Find("Field"), nullptr);
}

TEST_F(SceneLoading, AdditiveLoadKeepsTheActiveScene) {
    Load("Battle", LoadSceneMode::Additive);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Field"), nullptr);
    // The new scene's objects are present, but Menu stays active, unlike in single mode.
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle additive"}));
}

TEST_F(SceneLoading, HeldActivationStopsAtNinetyPercentUntilReleased) {
    auto op = scenes().LoadSceneAsync("Battle");
    op->allowSceneActivation = false;
    std::vector<float> progress;
    // The three pieces share 0.9 equally, giving 0.3, 0.6 and 0.9. The other three frames show
    // that the held load stays there.
    for (int i = 0; i < 6; ++i) {
        Step();
        progress.push_back(op->progress());
    }
    // The file, then one template per frame, then held.
    const float expected[] = {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f};
    for (size_t i = 0; i < progress.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6) << i;
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Field"), nullptr);
    EXPECT_TRUE(loaded.empty());

    op->allowSceneActivation = true;
    // One frame is enough after the release, as everything is already loaded.
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(op->problems().empty());
    EXPECT_EQ(scenes().activeSceneName(), "Battle");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle single"}));
}

TEST_F(SceneLoading, ARoutineOnAPersistentObjectWaitsAndReleasesTheLoad) {
    GameObject* holder = Make("Holder");
    // The test reads the loader after the switch, so its object must outlive Menu.
    engine::DontDestroyOnLoad(holder);
    Loader* loader = holder->AddComponent<Loader>();
    loader->Begin("Battle");
    // The load is ready after a few frames and the release comes 1.5 s later, so one second ends
    // inside the wait. Another 1.2 s goes past it.
    StepSeconds(1.0f);
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_GE(loader->readyAt, 0.0);
    // The first poll happens before any frame has advanced the load.
    EXPECT_EQ(loader->seen.front(), 0.0f);
    StepSeconds(1.2f);
    ASSERT_GE(loader->releasedAt, 0.0);
    // The tolerance allows for waits that end on a frame rather than at the exact time.
    EXPECT_NEAR(loader->releasedAt - loader->readyAt, 1.5, 0.02);
    EXPECT_EQ(scenes().activeSceneName(), "Battle");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle single"}));
}

TEST_F(SceneLoading, LoadSceneFromAnUpdateSwitchesAtTheEndOfTheFrame) {
    Write("scenes/Switch.json",
          R"({"objects": [{"name": "Switcher", "components": [{"type": "SceneSwitcher", "fields": {"next": "Battle"}}]}]})");
    Load("Switch");
    Ref<GameObject> switcher = GameObject::Find("Switcher");
    // A single frame covers the Start, the Update that asks for the scene, and the switch.
    Step(); // Start
    EXPECT_EQ(scenes().activeSceneName(), "Battle");
    EXPECT_FALSE(switcher); // destroyed at the end of its own frame, not inside its Update
}

TEST_F(SceneLoading, AFailedLoadChangesNothing) {
    // Half is valid and stands before the object with the unknown component type, so creating
    // objects while still checking the file would leave Half behind.
    Write("scenes/Broken.json", R"({"objects": [{"name": "Half", "components": [{"type": "Probe"}]},
                                                {"name": "Bad", "components": [{"type": "Nope"}]}]})");
    // The Start calls of Menu run now, so the journal can be expected to stay empty below.
    Step();
    journal().clear();
    size_t objects = engine.world().ObjectCount();
    size_t sceneCount = engine.world().scenes().size();

    // The immediate load hands its problems to the caller. They are compared below with those of
    // the background load of the same file.
    auto r = scenes().LoadSceneNow("Broken");
    EXPECT_FALSE(r.ok());
    auto op = scenes().LoadSceneAsync("Broken");
    auto missing = scenes().LoadSceneAsync("Missing");
    Step(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->problems(), r.problems);
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->problems(), (std::vector<std::string>{Path("scenes/Missing.json") + ": no such scene"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2); // the background loads log what stopped them

    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    // The counts also catch leftovers that a search by name would miss, such as an empty scene.
    EXPECT_EQ(engine.world().ObjectCount(), objects);
    EXPECT_EQ(engine.world().scenes().size(), sceneCount);
    EXPECT_EQ(journal(), std::vector<std::string>{}); // no object of the bad scene ever ran
    EXPECT_TRUE(loaded.empty());
}
