/*
 * Checks the life of objects and components: activation, callback order, destruction, lookups,
 * handles and scene unloading. A probe component appends its callbacks to a global log, and tests
 * clear that log just before the action of interest, then compare it with an exact sequence.
 * Frames are advanced by hand with Step, which is when queued Starts, Updates and deferred
 * destruction take place. Handles are used to look at objects after their end, since raw pointers
 * would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One log shared by all probes, so the order between different components can be compared too.
std::vector<std::string> g_calls;
int g_updates = 0;

// The id is assigned after AddComponent returns, so on an active object Awake and OnEnable are
// still logged under the default "p". Tests that use other ids clear the log after setup.
class Probe : public Component {
public:
    std::string id = "p";
    void Awake() override { g_calls.push_back(id + ":Awake"); }
    void OnEnable() override { g_calls.push_back(id + ":OnEnable"); }
    void Start() override { g_calls.push_back(id + ":Start"); }
    // Counted twice: the member dies with the component, while the global can still be read after
    // destruction.
    void Update() override { ++updates; ++g_updates; }
    void OnDisable() override { g_calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ":OnDestroy"); }
    int updates = 0;
};

// Not derived from Component, so finding it on an object shows that lookups also work by
// interface.
struct IRole {
    virtual ~IRole() = default;
    virtual int Role() const = 0;
};
class RoleA : public Component, public IRole {
public:
    int Role() const override { return 1; }
};

class Lifetime : public testing_support::EngineFixture {
protected:
    // The globals outlive a single test and would otherwise carry entries into the next one.
    void SetUp() override { g_calls.clear(); g_updates = 0; }
};

TEST_F(Lifetime, DeferredDestroyIsSkippedByLookupsAndEndsAtFrameEnd) {
    auto* go = Make("victim");
    auto* p = go->AddComponent<Probe>();
    Step(1);
    Ref<Probe> ref(p);
    Ref<GameObject> goRef(go);
    // Destroy only marks the object. Handles stay valid until the frame ends, but lookups by name
    // and type already skip it.
    Destroy(go);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(go->IsPendingDestroy());
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<Probe>().empty());
    g_calls.clear();
    Step(1);
    // The one update comes from the first Step; the second Step adds none.
    EXPECT_EQ(g_updates, 1) << "no Update once marked for destruction";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(ref == nullptr);
    // Access through a dead handle throws instead of reaching freed memory.
    EXPECT_THROW(ref->id, MissingReferenceError);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:OnDisable", "p:OnDestroy"}));
}

TEST_F(Lifetime, DestroyImmediateAndChildrenGoWithTheirParent) {
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->transform());
    child->AddComponent<Probe>()->id = "c";
    Ref<GameObject> childRef(child);
    g_calls.clear();
    DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
    // Unlike the deferred Destroy, both objects have left the world without a Step.
    EXPECT_EQ(engine.world().ObjectCount(), 0u);
}

TEST_F(Lifetime, DestroyingAComponentKeepsTheObject) {
    auto* go = Make();
    auto* p = go->AddComponent<Probe>();
    Ref<Probe> ref(p);
    Destroy(p);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Step(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->components().size(), 1u); // the Transform
}

TEST_F(Lifetime, ActivationSemantics) {
    auto* go = Make("o");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(g_calls.empty()) << "no Awake while inactive";
    go->SetActive(true);
    Step(1);
    go->SetActive(false);
    go->SetActive(true);
    Step(1);
    // Awake and Start run once. Switching off and on again repeats only OnDisable and OnEnable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable"}));
    EXPECT_EQ(p->updates, 2);

    // A parent's deactivation reaches the subtree; a child inactive by itself stays inactive.
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->transform());
    auto* grandchild = Make("grandchild", &child->transform());
    // The child is switched off by its own flag, so turning the parent off and on must not revive
    // it. The grandchild keeps its own flag set but is held inactive by the child.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(parent->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
}

// A callback that switches another tree while a switch is under way: both trees get every
// callback, components after the switching one included, in order.
TEST_F(Lifetime, ASwitchInsideASwitchReachesBothTrees) {
    // Logs its own callback first and then switches the other tree from inside it, so the nested
    // callbacks land in the log before those of the components that follow.
    struct Switcher : Probe {
        Ref<GameObject> other;
        void OnDisable() override {
            Probe::OnDisable();
            if (GameObject* o = other.get()) o->SetActive(false);
        }
        void OnEnable() override {
            Probe::OnEnable();
            if (GameObject* o = other.get()) o->SetActive(true);
        }
    };
    auto* root = Make("root");
    auto* a = Make("a", &root->transform());
    auto* b = Make("b", &root->transform());
    auto* other = Make("other");
    auto* o1 = Make("o1", &other->transform());
    auto* o2 = Make("o2", &other->transform());
    a->AddComponent<Switcher>()->id = "a";
    // Set after AddComponent, whose OnEnable therefore found an empty handle and switched nothing.
    a->GetComponent<Switcher>()->other = other;
    a->AddComponent<Probe>()->id = "a2";
    b->AddComponent<Probe>()->id = "b";
    other->AddComponent<Probe>()->id = "o";
    o1->AddComponent<Probe>()->id = "o1";
    o2->AddComponent<Probe>()->id = "o2";
    Step(1);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        g_calls.clear();
        root->SetActive(on);
        const std::string what = on ? ":OnEnable" : ":OnDisable";
        std::vector<std::string> expected;
        // Root reaches a first, whose Switcher runs the whole other tree (o, o1, o2) before the
        // outer switch goes on with a2 and b.
        for (const char* id : {"a", "o", "o1", "o2", "a2", "b"}) expected.push_back(id + what);
        EXPECT_EQ(g_calls, expected);
        for (GameObject* go : {a, b, other, o1, o2}) EXPECT_EQ(go->activeInHierarchy(), on) << go->name;
    }
}

TEST_F(Lifetime, ReparentingUnderAnInactiveParentDisables) {
    auto* off = Make("off");
    off->SetActive(false);
    auto* go = Make("go");
    go->AddComponent<Probe>();
    g_calls.clear();
    // The object's own active flag is untouched; the new parent alone makes it inactive and
    // triggers OnDisable.
    go->transform().SetParent(&off->transform());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:OnDisable"}));
    EXPECT_FALSE(go->activeInHierarchy());
}

// Queued Starts run in queue order; a component taken out of the queue (destroyed, even by
// an earlier Start) misses only its own Start, and one disabled before it re-queues when enabled.
TEST_F(Lifetime, PendingStartsKeepTheirOrderAroundRemovals) {
    // Destroys another component from within Start, which changes the queue while it is being
    // worked through.
    struct Killer : Probe {
        Ref<Component> victim;
        void Start() override {
            Probe::Start();
            DestroyImmediate(victim.get());
        }
    };
    std::vector<Probe*> probes;
    for (const char* id : {"a", "b", "c", "d", "e"}) {
        Probe* p = std::string(id) == "b" ? Make(id)->AddComponent<Killer>() : Make(id)->AddComponent<Probe>();
        p->id = id;
        probes.push_back(p);
    }
    // Three removals from the queue a, b, c, d, e: a is destroyed beforehand, c is disabled, and d
    // is destroyed by b's Start.
    static_cast<Killer*>(probes[1])->victim = probes[3];
    DestroyImmediate(probes[0]->gameObject());
    probes[2]->SetEnabled(false);
    g_calls.clear();
    Step(1);
    // d is enabled but never started, so it gets OnDisable and OnDestroy without a Start. e must
    // still start although the entry before it vanished during the run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:Start", "d:OnDisable", "d:OnDestroy", "e:Start"}));
    g_calls.clear();
    probes[2]->SetEnabled(true);
    Step(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:OnEnable", "c:Start"}));
}

TEST_F(Lifetime, RefComparesAndHashesByIdentity) {
    auto* a = Make("a");
    auto* b = Make("b");
    Ref<GameObject> ra(a), ra2(a), rb(b);
    EXPECT_EQ(ra, ra2);
    EXPECT_NE(ra, rb);
    // The set is filled while a is alive and searched after its death, so hash and equality must
    // not depend on the object still existing.
    std::unordered_set<Ref<GameObject>> set{ra, rb};
    DestroyImmediate(a);
    EXPECT_EQ(set.count(ra2), 1u) << "a dead handle keeps its hash";
    EXPECT_TRUE(ra == nullptr);
    Ref<Transform> t(&b->transform());
    Ref<Component> asBase = t;
    EXPECT_EQ(asBase.get(), &b->transform());
}

TEST_F(Lifetime, LookupsByTypeInterfaceChildrenAndParents) {
    auto* root = Make("root");
    auto* mid = Make("mid", &root->transform());
    auto* leaf = Make("leaf", &mid->transform());
    auto* roleOnLeaf = leaf->AddComponent<RoleA>();
    auto* probeOnRoot = root->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentInChildren<IRole>(), roleOnLeaf);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), probeOnRoot);
    EXPECT_EQ(leaf->GetComponent<IRole>()->Role(), 1);
    mid->SetActive(false);
    // The leaf's own flag is still on, but its inactive parent hides it unless inactive objects
    // are asked for with true.
    EXPECT_EQ(root->GetComponentInChildren<IRole>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<IRole>(true), roleOnLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Component>(true).size(), 5u); // 3 transforms + 2
    EXPECT_EQ(GameObject::Find("root/mid"), nullptr) << "Find sees only active objects";
    mid->SetActive(true);
    EXPECT_EQ(GameObject::Find("root/mid/leaf"), leaf);
    // mid lies below root, so a path with a leading slash does not find it.
    EXPECT_EQ(GameObject::Find("/mid"), nullptr);
    // The path is relative to the transform and does not name root itself.
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(Lifetime, DontDestroyOnLoadSurvivesSceneUnload) {
    World& w = engine.world();
    Scene* first = w.activeScene();
    auto* keep = Make("keep");
    auto* drop = Make("drop");
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep), dropRef(drop);
    Scene* second = w.CreateScene("Second");
    // The second scene becomes active before the first is unloaded, so the world is not left
    // without an active scene.
    w.SetActiveScene(second);
    w.UnloadScene(first);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(GameObject::Find("keep"), keep);
}

TEST_F(Lifetime, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    struct Bad : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    Make()->AddComponent<Bad>();
    auto* p = Make()->AddComponent<Probe>();
    Step(2);
    EXPECT_EQ(p->updates, 2);
    // Two steps give two errors: a component that threw is still updated in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "bad update"), 2);
}

} // namespace
