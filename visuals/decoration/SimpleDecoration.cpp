/*
 * Small scenery behaviours: scrolling textures, spinning objects, steam, a set of dots and a chain
 * stretched between two points. Those that move recompute their state every frame, and missing
 * references make them do nothing.
 */
#include "visuals/decoration/SimpleDecoration.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"

namespace game {

void UVscroll::Start() {
    if (!rend) rend = GetComponent<engine::Renderer>();
}

void UVscroll::Update() {
    if (!rend) return;
    auto mat = rend->material();
    if (!mat) return;
    // Taken from total time rather than added up: a speed of 0.5 gives an offset of 2 after 4
    // seconds.
    const engine::Vector2 offset(engine::Time::time() * scrollSpeed, 0.0f);
    mat->SetTextureOffset("_MainTex", offset);
    mat->SetTextureOffset("_BumpMap", offset);
}

void SpinOverTime::Update() {
    // A RotationSpeed of 9 turns 90 degrees per second.
    const float degrees = RotationSpeed * engine::Time::deltaTime() * 10.0f;
    if (byZ) transform()->Rotate({0, 0, degrees});
    if (byX) transform()->Rotate({degrees, 0, 0});
    if (byY) transform()->Rotate({0, degrees, 0});
}

void SteamPump::ShowShmoke() {
    if (ps) ps->Play();
}

void DotsOnSphere::SetScale(float delta) { transform()->SetLocalScale({delta, delta, delta}); }

// Empty entries are skipped, so an index here need not match the one in dots.
std::vector<engine::Vector3> DotsOnSphere::GetGlobalPositions() const {
    std::vector<engine::Vector3> out;
    for (const auto& d : dots)
        if (d) out.push_back(d->transform().position());
    return out;
}

void ChainScaleTest::Update() {
    if (!hook || !dulo) return;
    Length = engine::Vector3::Distance(dulo->localPosition(), hook->localPosition()) * factor;
    if (myMaterial) {
        myMaterial->SetMainTextureScale({1.0f, Length * Ratio});
        myMaterial->SetMainTextureOffset({0.0f, -Length * Ratio});
    }
    transform()->SetLocalScale({1.0f, 1.0f, Length});
    // Shifts down by half the length: from a default y of 1, a Length of 4 gives -1.
    transform()->SetLocalPosition({DefaultPos.x, DefaultPos.y - Length / 2.0f, DefaultPos.z});
}

} // namespace game
