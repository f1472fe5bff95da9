#pragma once
// The tower builder as its build panel sees it: the panel passes on the id of
// the card the player tapped.
#include <string>

namespace game {

class ITowerCreator {
public:
    virtual ~ITowerCreator() = default;
    virtual void OnTowerViewClick(const std::string& towerId) = 0;
};

} // namespace game
