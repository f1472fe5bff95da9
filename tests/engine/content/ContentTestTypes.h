/*
 * Declares the components, assets and record that the content tests load from JSON. The types list
 * their fields once, in a Fields template that hands a visitor each JSON key with a reference to
 * the member, so one list can serve both reading and writing. Probe logs its lifecycle and
 * SceneSwitcher asks for a scene from Update. RegisterTestTypes has to run before content that
 * names these types is loaded.
 */
#pragma once
// Content types of the content tests: one field of every kind, references, and assets.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Math.h"

namespace content_test {

enum class Mode { Idle, Run, Fly };

struct Stat {
    int level = 0;
    float amount = 0.0f;
    std::vector<int> steps;
    template <class V> void Fields(V& v) {
        v("level", level);
        v("amount", amount);
        v("steps", steps);
    }
};

class TestItem : public engine::Asset {
public:
    engine::Ref<engine::GameObject> model;
    float weight = 0.0f;
    TestItem* other = nullptr;
    template <class V> void Fields(V& v) {
        // The visitor sees only what it is handed, so the base fields must be passed on here.
        // TestSpecialItem does the same with TestItem, which puts bonus after the inherited
        // fields.
        Asset::Fields(v);
        v("model", model);
        v("weight", weight);
        v("other", other);
    }
};

// A derived asset for the cases where types mix: a list of TestItem may hold one, written
// "TestSpecialItem/crown", while a field of this type refuses a plain TestItem.
class TestSpecialItem : public TestItem {
public:
    int bonus = 0;
    template <class V> void Fields(V& v) {
        TestItem::Fields(v);
        v("bonus", bonus);
    }
};

// Records its Awake and Start in a journal, with whether its references were set by then.
class Probe : public engine::Component {
public:
    engine::Ref<engine::GameObject> object;
    engine::Ref<Probe> probe;
    engine::Ref<engine::Transform> place;
    std::vector<engine::Ref<engine::GameObject>> objects;
    TestItem* item = nullptr;
    bool keep = false; // DontDestroyOnLoad in Awake

    static std::vector<std::string>& Journal();

    template <class V> void Fields(V& v) {
        v("object", object);
        v("probe", probe);
        v("place", place);
        v("objects", objects);
        v("item", item);
        v("keep", keep);
    }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// The keys in Fields are part of what the tests compare, in the JSON written back and in problem
// paths such as 'AllKinds.stats[1].level', so renaming one means changing those texts too.
class AllKinds : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float ratio = 0.0f;
    double precise = 0.0;
    std::string label;
    Mode mode = Mode::Idle;
    engine::Vector2 size;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    std::vector<float> values;
    // The length belongs to the type: a JSON array of two entries is reported as a problem, not
    // padded.
    std::array<int, 3> triple{};
    std::vector<Mode> modes;
    std::vector<engine::Vector3> points;
    // std::vector<bool> hands out proxies instead of bool&, so a visitor cannot bind to its
    // entries as it can with the other lists.
    std::vector<bool> switches;
    std::array<engine::Color, 2> colors{};
    Stat stat;
    std::vector<Stat> stats;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> probe;
    // The type is the same as target's, but the tests fill it with {"template": path}, so it
    // refers to a template's object and not to one in the scene.
    engine::Ref<engine::GameObject> prefab;
    TestItem* item = nullptr;
    TestSpecialItem* special = nullptr;
    std::vector<TestItem*> items;

    template <class V> void Fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("ratio", ratio);
        v("precise", precise);
        v("label", label);
        v("mode", mode);
        v("size", size);
        v("offset", offset);
        v("turn", turn);
        v("tint", tint);
        v("values", values);
        v("triple", triple);
        v("modes", modes);
        v("points", points);
        v("switches", switches);
        v("colors", colors);
        v("stat", stat);
        v("stats", stats);
        v("target", target);
        v("probe", probe);
        v("prefab", prefab);
        v("item", item);
        v("special", special);
        v("items", items);
    }
};

// Loads a scene when its Update runs (LoadScene from inside the frame loop).
class SceneSwitcher : public engine::Component {
public:
    std::string next;
    template <class V> void Fields(V& v) { v("next", next); }
    void Update() override;
};

void RegisterTestTypes();

} // namespace content_test

// Gives the JSON spelling of each Mode; the order here is also the order in the message "expected
// one of Idle, Run, Fly". It can stand after AllKinds because Fields is a template and needs the
// names only once it is instantiated.
template <> struct engine::EnumNames<content_test::Mode> {
    static constexpr engine::EnumName<content_test::Mode> values[] = {
        {content_test::Mode::Idle, "Idle"}, {content_test::Mode::Run, "Run"}, {content_test::Mode::Fly, "Fly"}};
};
