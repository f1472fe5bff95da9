#pragma once
// The module assets' bonus arrays against their partners' levels: a partner
// level that an array does not reach counts as 0 in play, so the content
// check reports it.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Content;
}

namespace game {

// Every gap among the given assets (type, name; the non-module ones are passed over), as
// "<file>: object '<asset>', field '<array>': has N entries, none for <Class> of level L ('<asset>')".
std::vector<std::string> CheckModuleBonuses(engine::Content& content,
                                            const std::vector<std::pair<std::string, std::string>>& assets);

} // namespace game
