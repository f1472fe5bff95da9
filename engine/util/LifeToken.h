#pragma once
// The life token of a scene object: shared by every handle to it, it outlives
// the object so that handles and handlers can tell it is gone.
#include <concepts>
#include <memory>
#include <string>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
    std::string name; // what the object was, set when it dies, for the lines that mention it
};
} // namespace detail

// Scene objects (engine::Object and everything derived from it) hand out their token.
template <class T>
concept HasLifeToken = requires(const T* t) {
    { t->life() } -> std::convertible_to<const std::shared_ptr<detail::Life>&>;
};

} // namespace engine
