#pragma once
// The menu's sibling-game button: shown until its reward was taken; a tap opens
// the more-games window.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class DownloadVornak2Window;

class DownLoadVornak2 : public engine::Component {
public:
    static constexpr const char* save_key = "get_reward_vornak_2";

    engine::Ref<engine::GameObject> vornak2Button;
    engine::Ref<DownloadVornak2Window> window;
    // The sibling game's store id, from the build's settings.
    std::string id;

    void CheckInstall();
    static bool IsAppInstalled(const std::string& bundleID);
    void TakeReward(int gold, int crystal);

    void Awake() override;
    void Start() override;

    template <class V> void Fields(V& v) {
        v("vornak2Button", vornak2Button);
        v("window", window);
    }
};

} // namespace game
