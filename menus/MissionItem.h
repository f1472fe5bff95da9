#pragma once
// The stored progress record of one mission. Its XML form (root MissionItem,
// one element per field in this order) is the stored mission record, so the
// field list below is the stored format.
#include <string>

namespace game {

class Mission;

class MissionItem {
public:
    std::string LevelName;
    std::string LevelKey;
    int Level = 0;
    int Stars = 0;
    int StarsInHardMode = 0;
    bool CompliteChallenge = false;
    bool IsBlock = true;

    // The Mission asset of Level, from the data-asset registry.
    Mission* mission() const;

    template <class V> void Fields(V& v) {
        v("LevelName", LevelName);
        v("LevelKey", LevelKey);
        v("Level", Level);
        v("Stars", Stars);
        v("StarsInHardMode", StarsInHardMode);
        v("CompliteChallenge", CompliteChallenge);
        v("IsBlock", IsBlock);
    }
};

} // namespace game
