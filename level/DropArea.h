#pragma once
// A build spot of the level. A tower built on a spot that lies on the path
// carves the spot's navigation obstacle into the mesh and marks the spot's node
// of the walk graph busy, so the path check counts the way through it as cut.
#include <vector>

#include "battle/CurrentDropAreaBonus.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Event.h"
#include "level/PathPoint.h"

namespace game {

// VISIBLE: free, shown pale; SELECT: chosen for building; UNAVALEBLE: not buildable, hidden and not clickable.
enum class DropAreaViewState { VISIBLE = 0, SELECT = 1, UNAVALEBLE = 2 };

class DropArea : public engine::Component, public engine::IUIEventHandler {
public:
    // Row and column; read only by the level-design tools.
    int Ypos = 0, Xpos = 0;
    // The builder's default spot; the first-battle tutorial ignores taps on it.
    bool IsDefaultDropZone = false;
    CurrentDropAreaBonus bonus = CurrentDropAreaBonus::None;
    // The node a tower here blocks; none for a spot beside the path.
    engine::Ref<PathPoint> lockPathPoint;
    engine::Ref<engine::GameObject> ps;
    engine::Ref<engine::GameObject> damageBonus, speedBonus, rangeBonus;
    std::vector<engine::Ref<engine::SpriteRenderer>> noneBonus;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
    DropAreaViewState myState = DropAreaViewState::VISIBLE;
    bool IsVisited = false;
    // Declared for the editor's drag tools; nothing raises it.
    engine::Event<engine::Vector3> Clicked;

    bool Availiable() const { return _availiable; }
    // Changes the look only on an edge: false hides the spot, true shows it again when it was hidden.
    void SetAvailiable(bool value);
    // True without a node, or while the node is busy.
    bool Busy() const;
    void SetBusy(bool value);
    bool IsBusy() const { return _isBusy; }
    void SetIsBusy(bool value) { _isBusy = value; }
    bool IsObstacle() const;

    // Switches the navigation obstacle and its carving, marks the spot and its node busy or free,
    // and with `sendMessage` broadcasts "build_tower_on_path" (the path check runs inside it).
    virtual void SetObstacle(bool enable, bool sendMessage);
    virtual void SetVisibleState(DropAreaViewState state);
    // A tap: an available spot broadcasts "drop_area_click" with itself.
    void OnClick() override;
    // Something dropped on the spot counts as a tap.
    virtual void OnDrop();
    void OnDrop(engine::GameObject* dragged) override;

    // The first-frame look of an available spot: its bonus marker, or its two plain markers,
    // which from then on come and go with the frame sprites.
    void SetVisual();
    void TurnOn(bool v);
    // The spot's id for the analytics hooks: the standard hash of its world position.
    [[nodiscard]] int AreaId() const;

    // Finds the spot's own collider and navigation obstacle.
    void Awake() override;
    void Start() override;

    engine::Collider* mCol() const { return mCol_.get(); }
    engine::NavMeshObstacle* obstacle() const { return obstacle_.get(); }

    template <class V> void Fields(V& v) {
        v("Ypos", Ypos);
        v("Xpos", Xpos);
        v("IsDefaultDropZone", IsDefaultDropZone);
        v("bonus", bonus);
        v("lockPathPoint", lockPathPoint);
        v("ps", ps);
        v("damageBonus", damageBonus);
        v("speedBonus", speedBonus);
        v("rangeBonus", rangeBonus);
        v("noneBonus", noneBonus);
        v("sprites", sprites);
        v("myState", myState);
    }

protected:
    bool _availiable = true;
    bool _isBusy = false;
    engine::Ref<engine::Collider> mCol_;
    engine::Ref<engine::NavMeshObstacle> obstacle_;

private:
    engine::GameObject* BonusMarker() const;
};

} // namespace game

template <> struct engine::EnumNames<game::DropAreaViewState> {
    using E = game::DropAreaViewState;
    static constexpr engine::EnumName<E> values[] = {
        {E::VISIBLE, "VISIBLE"}, {E::SELECT, "SELECT"}, {E::UNAVALEBLE, "UNAVALEBLE"}};
};
