#pragma once
// The invariants of a battle level (a scene built on the shared "Level/Battle"
// template) that loading alone does not catch: the walk graph, the unit pool
// and the zones, the waves, the core's rings, the cards and the mechanisms.
// The scene is built without running any object and thrown away again.
#include <string>
#include <vector>

#include "engine/content/JsonFwd.h"

namespace engine {
class Content;
}

namespace game {

// The template every battle level is built on.
inline constexpr const char* kBattleTemplate = "Level/Battle";

// True when the scene document instantiates the battle template at its top level.
bool IsBattleLevel(const engine::Json& doc);

// The scene's load problems, or else, for a battle level, each broken invariant
// as "<file>: object '<path>', field '<field>': <what is wrong>". Other scenes give none.
std::vector<std::string> CheckLevel(engine::Content& content, const std::string& scene);

} // namespace game
