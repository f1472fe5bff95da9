/*
 * Turns a spot's availability, bonus and selection into which sprites, markers, collider and
 * effect are on, and ties the spot to its path node and navigation obstacle. SetVisibleState does
 * the switching and acts only when myState changes; SetAvailiable goes through it. Drops end in
 * OnClick, so they obey the same availability test as taps. SetObstacle updates the obstacle, the
 * flag and the node before it broadcasts, so a listener sees the finished state.
 */
#include "level/DropArea.h"

#include <cstdint>
#include <cstring>

#include "core/GameEvents.h"
#include "core/Messenger.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void Show(const std::vector<engine::Ref<engine::SpriteRenderer>>& list, bool on) {
    for (const auto& s : list)
        if (engine::SpriteRenderer* r = s.get()) r->SetEnabled(on);
}

void Tint(const std::vector<engine::Ref<engine::SpriteRenderer>>& list, const engine::Color& c) {
    for (const auto& s : list)
        if (engine::SpriteRenderer* r = s.get()) r->color = c;
}

// A float's standard hash: its bit pattern, with both zeros hashing alike.
int32_t FloatHash(float f) {
    if (f == 0.0f) return 0;
    int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

} // namespace

int DropArea::AreaId() const {
    const engine::Vector3 p = transform()->position();
    // Shifted as unsigned, so the high bits simply fall off; the z hash below is shifted as
    // signed, so its sign bit is repeated. Changing either would change the ids.
    const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(FloatHash(p.y)) << 2);
    return FloatHash(p.x) ^ y ^ (FloatHash(p.z) >> 2);
}

void DropArea::Awake() {
    mCol_ = GetComponent<engine::Collider>();
    obstacle_ = GetComponent<engine::NavMeshObstacle>();
}

void DropArea::Start() { SetVisual(); }

void DropArea::SetVisual() {
    if (!_availiable) return;
    Show(damageBonus, false);
    Show(speedBonus, false);
    Show(rangeBonus, false);
    Show(noneBonus, false);
    if (engine::GameObject* marker = BonusMarker()) {
        marker->SetActive(true);
        return;
    }
    if (bonus != CurrentDropAreaBonus::None || noneBonus.empty()) return;
    // The first two sprites and the first two plain markers become the new sprites list, so
    // SetVisibleState later shows, hides and tints them together; sprites past the second leave
    // the list. Clearing noneBonus at the end keeps a second call from merging again, because an
    // empty list returns above.
    std::vector<engine::Ref<engine::SpriteRenderer>> four;
    for (size_t i = 0; i < 2 && i < sprites.size(); ++i) four.push_back(sprites[i]);
    for (size_t i = 0; i < 2 && i < noneBonus.size(); ++i) four.push_back(noneBonus[i]);
    sprites = std::move(four);
    Show(noneBonus, true);
    noneBonus.clear();
}

void DropArea::TurnOn(bool v) { gameObject()->SetActive(v); }

void DropArea::OnClick() {
    if (!_availiable) return;
    Messenger<DropArea*>::Broadcast(GameEvents::CLICK_DROP_AREA, this, MessengerMode::DONT_REQUIRE_LISTENER);
}

void DropArea::OnDrop() { OnClick(); }

void DropArea::OnDrop(engine::GameObject* /*dragged*/) { OnDrop(); }

void DropArea::SetAvailiable(bool value) {
    _availiable = value;
    // SELECT counts as shown, so passing true leaves a selected spot selected.
    if (value && myState == DropAreaViewState::UNAVALEBLE) SetVisibleState(DropAreaViewState::VISIBLE);
    else if (!value && myState != DropAreaViewState::UNAVALEBLE) SetVisibleState(DropAreaViewState::UNAVALEBLE);
}

bool DropArea::Busy() const {
    PathPoint* p = lockPathPoint.get();
    return !p || p->IsBusy;
}

// The flag is kept beside the node's because a spot off the path has no node: IsBusy then follows
// the flag, while Busy stays true.
void DropArea::SetBusy(bool value) {
    if (PathPoint* p = lockPathPoint.get()) p->IsBusy = value;
    _isBusy = value;
}

bool DropArea::IsObstacle() const {
    engine::NavMeshObstacle* o = obstacle_.get();
    return o && o->carving();
}

void DropArea::SetObstacle(bool enable, bool sendMessage) {
    if (engine::NavMeshObstacle* o = obstacle_.get()) {
        o->SetEnabled(enable);
        o->SetCarving(enable);
    }
    _isBusy = enable;
    SetBusy(enable);
    if (sendMessage) Messenger<>::Broadcast(GameEvents::BUILD_TOWER_IN_PATH, MessengerMode::DONT_REQUIRE_LISTENER);
}

engine::GameObject* DropArea::BonusMarker() const {
    switch (bonus) {
    case CurrentDropAreaBonus::Damage: return damageBonus.get();
    case CurrentDropAreaBonus::Speed: return speedBonus.get();
    case CurrentDropAreaBonus::Range: return rangeBonus.get();
    case CurrentDropAreaBonus::None: break;
    }
    return nullptr;
}

void DropArea::SetVisibleState(DropAreaViewState state) {
    // A spot whose myState is still the default VISIBLE ignores a request for VISIBLE; its first
    // look comes from SetVisual.
    if (state == myState) return;
    myState = state;
    engine::Collider* col = mCol_.get();
    switch (state) {
    case DropAreaViewState::UNAVALEBLE:
        Show(damageBonus, false);
        Show(speedBonus, false);
        Show(rangeBonus, false);
        Show(noneBonus, false);
        Show(sprites, false);
        if (col) col->SetEnabled(false);
        Show(ps, false);
        break;
    case DropAreaViewState::SELECT:
        Show(sprites, true);
        Tint(sprites, engine::Color(0.2f, 1, 0.717f, 1));
        Show(ps, true);
        if (col) col->SetEnabled(true);
        break;
    case DropAreaViewState::VISIBLE:
        // Going to UNAVALEBLE switched the markers off, so the one for this bonus has to be turned
        // on again.
        if (engine::GameObject* marker = BonusMarker()) marker->SetActive(true);
        Show(sprites, true);
        Tint(sprites, engine::Color(1, 1, 1, 0.5f));
        if (col) col->SetEnabled(true);
        Show(ps, false);
        break;
    }
}

} // namespace game
