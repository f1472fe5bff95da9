/*
 * Implements the journal that the test components write to, and registers the types so that
 * content files can name them. Probe adds a line from each of its lifecycle calls, which lets a
 * test compare their order or see that none ran.
 */
#include "ContentTestTypes.h"

#include "engine/content/Register.h"
#include "engine/object/SceneManager.h"
#include "engine/object/World.h"

namespace content_test {

std::vector<std::string>& Probe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void Probe::Awake() {
    // A Probe on Root whose object is Child logs "Awake Root ->Child"; without the reference the
    // line is just "Awake Root".
    Journal().push_back("Awake " + gameObject()->name + (object ? " ->" + object->name : ""));
    if (keep) engine::DontDestroyOnLoad(gameObject());
}

void Probe::Start() { Journal().push_back("Start " + gameObject()->name); }

void Probe::OnDestroy() { Journal().push_back("OnDestroy " + gameObject()->name); }

void SceneSwitcher::Update() {
    if (!next.empty()) engine::SceneManager::Current().LoadScene(next);
    // Cleared so that the load is asked for once and not again on each later frame.
    next.clear();
}

void RegisterTestTypes() {
    engine::RegisterComponent<AllKinds>("AllKinds");
    engine::RegisterComponent<Probe>("Probe");
    engine::RegisterComponent<SceneSwitcher>("SceneSwitcher");
    engine::RegisterAsset<TestItem>("TestItem");
    engine::RegisterAsset<TestSpecialItem>("TestSpecialItem");
    engine::RegisterRecord<Stat>("Stat");
}

} // namespace content_test
