#pragma once
// A bridge that opens and closes by the wave schedule. Closed, it blocks its
// node of the walk graph and switches on a navigation blocker, so the path check
// counts the way through it as cut and the units re-plan; open, it frees both.
// A closing blocks the way before its view animates; an opening frees it after.
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "level/IBrige.h"
#include "level/PathBlockerDropArea.h"

namespace game {

class BridgePathBlocker : public engine::Component {
public:
    engine::Ref<PathBlockerDropArea> dropArea;
    engine::Ref<engine::GameObject> obstacle;
    // Closed; the scene's value is the state at the start.
    bool isBlock = false;
    // Wave numbers at which the bridge switches, ascending.
    std::vector<int> levelsSwithBridge;
    bool gameStart = false;
    int counter = 0;
    bool needBlock = false;
    // A switch waiting for the next frame.
    bool editorShowOrHid = false;

    IBrige* view() const { return view_.get(); }
    // Whether the node and the blocker are closed now (a closing may still wait for the path check).
    bool WayBlocked() const { return wayBlocked_; }
    // A scheduled closing waits while the path check says it would cut the way.
    bool ClosingWaits() const { return closingWaits_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Block();
    void UnBlock();
    // "new_wave_start": the schedule.
    void StartViewWave(int wave, bool isFinal);
    void OnUnBlockComplete();

    template <class V> void Fields(V& v) {
        v("dropArea", dropArea);
        v("obstacle", obstacle);
        v("isBlock", isBlock);
        v("levelsSwithBridge", levelsSwithBridge);
    }

private:
    engine::Routine BlockCorotine();
    engine::Routine UnBlockCorotine();
    // The path check rates the pseudo-area as not closable (closing would cut the way).
    bool CheckForbidsClosing() const;
    void CloseWay(bool closed);

    engine::Ref<IBrige> view_;
    engine::RoutineHandle blockRoutine_;
    engine::RoutineHandle unblockRoutine_;
    bool wayBlocked_ = false;
    bool closingWaits_ = false;
    bool subscribed_ = false;
};

} // namespace game
