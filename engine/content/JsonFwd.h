#pragma once
// The JSON type of content files, declared without the parser (see Json.h).
#include <nlohmann/json_fwd.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
} // namespace engine
