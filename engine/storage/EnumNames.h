#pragma once
// Names of enumeration values, for text forms that write enums by name.
// A type declares its names once by specialising EnumNames:
//     template <> struct engine::EnumNames<Colour> {
//         static constexpr engine::EnumName<Colour> entries[] = {{Colour::Red, "Red"}, {Colour::Blue, "Blue"}};
//     };
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E> struct EnumName {
    E value;
    std::string_view name;
};

// Left undefined: specialise it for each enum that is written by name.
template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::entries; };

template <NamedEnum E> constexpr std::optional<std::string_view> EnumToName(E value) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.value == value) return e.name;
    return std::nullopt;
}

template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& e : EnumNames<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

} // namespace engine
