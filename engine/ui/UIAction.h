#pragma once
// A call that content binds to a control: the method `method` of the component
// of type `component` on `target`, e.g. a button's
//     "onClickActions": [ { "target": "BattleScreen", "component": "GameSceneButtons",
//                           "method": "PauseButtonClick" } ]
// Methods are callable by name once registered, beside the component's type:
//     UIActions::Register<GameSceneButtons>("PauseButtonClick", &GameSceneButtons::PauseButtonClick);
// Three forms: no argument, the action's `argument` text, or the object of the control.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {

struct UIAction {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::string argument;

    template <class V> void Fields(V& v) {
        v("target", target);
        v("component", component);
        v("method", method);
        v("argument", argument);
    }
};

class UIActions {
public:
    using Call = std::function<void(Component&, const UIAction&, GameObject* sender)>;

    template <class T> static void Register(const std::string& method, void (T::*m)()) {
        Add(typeid(T), method, [m](Component& c, const UIAction&, GameObject*) { (static_cast<T&>(c).*m)(); });
    }
    template <class T> static void Register(const std::string& method, void (T::*m)(const std::string&)) {
        Add(typeid(T), method,
            [m](Component& c, const UIAction& a, GameObject*) { (static_cast<T&>(c).*m)(a.argument); });
    }
    template <class T> static void Register(const std::string& method, void (T::*m)(GameObject*)) {
        Add(typeid(T), method, [m](Component& c, const UIAction&, GameObject* s) { (static_cast<T&>(c).*m)(s); });
    }

    // Runs the action on every component of its type on the target; a missing target,
    // component or method is logged (once per action text) and runs nothing.
    static void Invoke(const UIAction& action, GameObject* sender);
    static void InvokeAll(const std::vector<UIAction>& actions, GameObject* sender);

private:
    static void Add(std::type_index type, const std::string& method, Call call);
};

} // namespace engine
