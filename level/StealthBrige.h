#pragma once
// Stealth bridges: closed, the bridge's meshes take a stealth material whose
// "_Stealth" value shimmers between two levels; opening fades it out and gives
// the meshes their normal material back. StealthBrigeForHelper is a display copy
// that closes itself, runs in real time and touches no path.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "level/IBrige.h"

namespace game {

// The shared look: materials, meshes, doors and the shimmer.
class StealthBrigeLook : public engine::Component {
public:
    std::shared_ptr<engine::Material> StealthMaterial;
    std::shared_ptr<engine::Material> NormalMaterial;
    std::vector<engine::Ref<engine::MeshRenderer>> myMeshesRenderers;
    engine::Ref<engine::GameObject> door1, door2;
    // This bridge's own copy of StealthMaterial, with the keyword "_Stealth" on.
    std::shared_ptr<engine::Material> matStealth;
    // The running shimmer.
    engine::Tween StealthChange;

    void Awake() override;
    void StopChange();
    // Tweens "_Stealth" to v, then back the other way, until stopped.
    void ChangeStealthIdleValue(float v);

    template <class V> void Fields(V& v) {
        v("StealthMaterial", StealthMaterial);
        v("NormalMaterial", NormalMaterial);
        v("myMeshesRenderers", myMeshesRenderers);
        v("door1", door1);
        v("door2", door2);
    }

protected:
    StealthBrigeLook(float minIdle, float maxIdle, bool realTime)
        : minIdle_(minIdle), maxIdle_(maxIdle), realTime_(realTime) {}
    void TakeMaterial(const std::shared_ptr<engine::Material>& m);
    engine::Tween FadeTo(float value, float duration);
    engine::Tween& Timed(engine::Tween& t) const;

    static constexpr float timeToShow = 2.0f;
    static constexpr float timeToIdle = 5.0f;
    float minIdle_, maxIdle_;
    bool realTime_;
};

class StealthBrige : public StealthBrigeLook, public IBrige {
public:
    static constexpr float minIdle = 0.82f;
    static constexpr float maxIdle = 0.72f;

    StealthBrige() : StealthBrigeLook(minIdle, maxIdle, false) {}
    void Start() override;
    void Block() override;
    void UnBlock() override;

    template <class V> void Fields(V& v) { StealthBrigeLook::Fields(v); }
};

class StealthBrigeForHelper : public StealthBrigeLook {
public:
    static constexpr float minIdle = 0.7f;
    static constexpr float maxIdle = 0.66f;

    StealthBrigeForHelper() : StealthBrigeLook(minIdle, maxIdle, true) {}
    void Start() override;
    void Block();
    void UnBlock();

    template <class V> void Fields(V& v) { StealthBrigeLook::Fields(v); }
};

} // namespace game
