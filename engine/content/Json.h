#pragma once
// Content files are read with nlohmann-json, keeping members in file order.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
} // namespace engine
