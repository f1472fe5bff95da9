#pragma once
// Small scenery components of the level scenes and tower models.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

// Scrolls the main and bump texture offsets of its renderer's own material with game time.
class UVscroll : public engine::Component {
public:
    float scrollSpeed = 0.5f;
    engine::Ref<engine::Renderer> rend;

    void Start() override;
    void Update() override;
    template <class V> void Fields(V& v) { v("scrollSpeed", scrollSpeed); }
};

// Turns its object about its own axes, z then x then y, at RotationSpeed x 10 degrees per game second.
class SpinOverTime : public engine::Component {
public:
    float RotationSpeed = 0;
    bool byY = false;
    bool byX = false;
    bool byZ = true;

    void Update() override;
    template <class V> void Fields(V& v) {
        v("RotationSpeed", RotationSpeed);
        v("byY", byY);
        v("byX", byX);
        v("byZ", byZ);
    }
};

// Puffs of steam, bound to an animation event.
class SteamPump : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;

    void ShowShmoke();
    void OnAnimationEvent(const std::string& name, int) override {
        if (name == "ShowShmoke") ShowShmoke();
    }
    template <class V> void Fields(V& v) { v("ps", ps); }
};

class DotsOnSphere : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> dots;

    void SetScale(float delta);
    std::vector<engine::Vector3> GetGlobalPositions() const;
    template <class V> void Fields(V& v) { v("dots", dots); }
};

// Stretches a chain between a hook and a barrel.
class ChainScaleTest : public engine::Component {
public:
    engine::Ref<engine::Renderer> MyRenderer;
    std::shared_ptr<engine::Material> myMaterial;
    float Length = 0;
    engine::Ref<engine::Transform> hook;
    engine::Ref<engine::Transform> dulo;
    float Ratio = 0;
    engine::Vector3 DefaultPos;
    float factor = 0.3f;

    void Update() override;
    template <class V> void Fields(V& v) {
        v("MyRenderer", MyRenderer);
        v("myMaterial", myMaterial);
        v("Length", Length);
        v("hook", hook);
        v("dulo", dulo);
        v("Ratio", Ratio);
        v("DefaultPos", DefaultPos);
        v("factor", factor);
    }
};

// Editor data only: nothing reads it.
class PlotSwitchTexture : public engine::Component {
public:
    int id = 40728;
    std::shared_ptr<engine::Texture> textIn;
    std::shared_ptr<engine::Texture> textTo;
    template <class V> void Fields(V& v) {
        v("id", id);
        v("textIn", textIn);
        v("textTo", textTo);
    }
};

} // namespace game
