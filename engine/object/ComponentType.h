#pragma once
// Per-type information for components: how to make one, copy its editor
// fields, and which frame-loop passes it needs. Built from the static type by
// ComponentTypeOf<T>(), so no registration is needed to add or instantiate one.
#include <string>
#include <typeindex>
#include <type_traits>
#include <vector>

#include "engine/object/FieldCopy.h"

namespace engine {

class Component;

enum Pass : unsigned { PassFixedUpdate = 1u, PassUpdate = 2u, PassLateUpdate = 4u };

struct ComponentType {
    std::type_index type;
    std::string name; // registered name when the content registry knows it, else the compiler's
    Component* (*create)();
    void (*copyFields)(Component& dst, const Component& src, RemapContext& ctx);
    unsigned passes;
};

namespace detail {
template <class T> constexpr unsigned PassesOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= PassFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= PassUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= PassLateUpdate;
    return m;
}
} // namespace detail

template <class T> ComponentType& ComponentTypeOf() {
    static ComponentType info{
        std::type_index(typeid(T)),
        typeid(T).name(),
        []() -> Component* {
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) return new T();
            else return nullptr;
        },
        [](Component& dst, const Component& src, RemapContext& ctx) {
            CopyEditorFields(static_cast<T&>(dst), static_cast<const T&>(src), ctx);
        },
        detail::PassesOf<T>(),
    };
    return info;
}

} // namespace engine
