#pragma once
// Names of enumeration values, as content files and stored records write them.
// Declare them once, at global scope, next to the enumeration:
//     template <> struct engine::EnumNames<game::ElementType> {
//         static constexpr engine::EnumName<game::ElementType> values[] = {
//             {game::ElementType::None, "None"}, {game::ElementType::Fire, "Fire"}};
//     };
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumName {
    E value;
    const char* name;
};

// Specialised per enumeration with a `values` array of EnumName<E>.
template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

// The value's name, or empty when the value has none.
template <NamedEnum E> constexpr std::string_view ToName(E value) {
    for (const auto& e : EnumNames<E>::values)
        if (e.value == value) return e.name;
    return {};
}

template <NamedEnum E> constexpr std::optional<E> FromName(std::string_view name) {
    for (const auto& e : EnumNames<E>::values)
        if (name == e.name) return e.value;
    return std::nullopt;
}

// "A, B, C": the names in declaration order, for messages.
template <NamedEnum E> std::string EnumNameList() {
    std::string out;
    for (const auto& e : EnumNames<E>::values) {
        if (!out.empty()) out += ", ";
        out += e.name;
    }
    return out;
}

} // namespace engine
