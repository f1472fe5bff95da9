#pragma once
// Test levels only: stands in for the player's builds until the build panel
// exists. At the battle's start it builds its listed towers on their drop
// areas, as the tower builder would but without paying. A test level opened
// on its own (no prototype store from the menu) also gets its battle started
// with the preset's own soul count and start energy.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "level/DropArea.h"
#include "modules/Prototype.h"

namespace game {

class TestLevelTowerPreset : public engine::Component {
public:
    struct Entry {
        engine::Ref<DropArea> area;
        engine::Ref<Prototype> prototype;

        template <class V> void Fields(V& v) {
            v("area", area);
            v("prototype", prototype);
        }
    };

    std::vector<Entry> towers;
    int standaloneSouls = 10;
    int standaloneEnergy = 90;

    // "game_start": builds every listed tower.
    void PlaceTowers();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("towers", towers);
        v("standaloneSouls", standaloneSouls);
        v("standaloneEnergy", standaloneEnergy);
    }

private:
    bool subscribed_ = false;
};

} // namespace game
