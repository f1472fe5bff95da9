#pragma once
// Sprite names that no atlas holds: such a sprite draws as a plain white shape,
// so a scene or template that names one is reported before anybody sees it.
#include <string>
#include <vector>

namespace engine {
class Content;
}

namespace game {

// Each world sprite missing from the default atlas and each UI sprite missing
// from its own atlas, as "<file>: object '<path>', field '<field>': <what>".
std::vector<std::string> CheckSceneSprites(engine::Content& content, const std::string& scene);
std::vector<std::string> CheckTemplateSprites(engine::Content& content, const std::string& path);

} // namespace game
