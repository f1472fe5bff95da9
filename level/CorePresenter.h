#pragma once
// The player's core: the battle's souls and their hand-over to the enemy units
// that reach the core's zone.
#include "engine/object/Component.h"
#include "level/CoreView.h"
#include "level/Watcher.h"

namespace game {

class UnitBase;

class CorePresenter : public engine::Component {
public:
    engine::Ref<Watcher> watcher;
    int MaxSoul = 10;
    engine::Ref<CoreView> view;

    int Soul() const { return _soul; }
    void SetSoul(int value) { _soul = value; }

    void Init(int max);
    void AddSoul();
    void AddExtraSoul();
    void UnitsUpdated(Watcher* zone);
    void TakeSoulByUnit(UnitBase* unit);

    void Awake() override;
    void OnDestroy() override;

    template <class V> void Fields(V& v) {
        v("watcher", watcher);
        v("view", view);
    }

private:
    int _soul = 10;
    bool subscribed_ = false;
};

} // namespace game
