/*
 * Maps a component type and method name to a callable, and runs the callables that content asks
 * for by text. Registration fills the table, and Invoke matches components by type name, then
 * looks the method up by the actual type.
 */
#include "engine/ui/UIAction.h"

#include <map>
#include <set>

#include "engine/object/ComponentType.h"
#include "engine/object/World.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::map<std::pair<std::type_index, std::string>, UIActions::Call>& Table() {
    static std::map<std::pair<std::type_index, std::string>, UIActions::Call> table;
    return table;
}
void ReportOnce(const UIAction& a, const std::string& problem) {
    static std::set<std::string> reported;
    std::string key = a.component + "." + a.method + ": " + problem;
    if (reported.insert(key).second) Log::Error("UIAction ", key);
}
} // namespace

void UIActions::Add(std::type_index type, const std::string& method, Call call) {
    Table()[{type, method}] = std::move(call);
}

void UIActions::Invoke(const UIAction& action, GameObject* sender) {
    GameObject* target = action.target.get();
    if (!target) return ReportOnce(action, "has no target");
    bool found = false;
    // The matches are gathered before any call, because a called method may change the target's
    // component list. The references are checked again in the loop for components that have gone
    // since.
    std::vector<Ref<Component>> matches;
    for (const auto& c : target->components())
        if (!c->IsPendingDestroy() && c->type() && c->type()->name == action.component) matches.emplace_back(c.get());
    for (const Ref<Component>& r : matches) {
        Component* c = r.get();
        if (!c) continue;
        // The lookup uses the component's own type, so a method registered under a base class is
        // not found for a derived one.
        auto it = Table().find({c->type()->type, action.method});
        if (it == Table().end()) return ReportOnce(action, "is not a registered method");
        found = true;
        World::Guard(c, action.method.c_str(), [&] { it->second(*c, action, sender); });
    }
    if (!found && matches.empty()) ReportOnce(action, "no such component on '" + target->name + "'");
}

void UIActions::InvokeAll(const std::vector<UIAction>& actions, GameObject* sender) {
    for (const UIAction& a : actions) Invoke(a, sender);
}

} // namespace engine
