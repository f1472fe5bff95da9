/*
 * Turns mouse events into handler calls, keeping one Pointer for each button and one hovered
 * object for all. Press and Release run Move first, so hover and drags have caught up with the
 * event's position before the button changes. currentButton_ is set around press, drag and release
 * calls, so that the static queries answer for the right button inside a handler. Objects are kept
 * as Ref between events because handlers can destroy them.
 */
#include "engine/ui/UIInput.h"

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Collects the handlers before calling any, since a handler may add or remove components on the
// object. Each one is checked again just before its call, because an earlier one may have
// destroyed it.
template <class F> void Send(GameObject* go, const char* what, F&& f) {
    if (!go || go->IsPendingDestroy()) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (!c->IsPendingDestroy() && dynamic_cast<IUIEventHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& r : handlers) {
        Component* c = r.get();
        if (!c || c->IsPendingDestroy()) continue;
        auto* h = dynamic_cast<IUIEventHandler*>(c);
        World::Guard(c, what, [&] { f(*h); });
    }
}

UIScrollView* ScrollViewOf(GameObject* go) {
    return go && !go->IsPendingDestroy() ? go->GetComponentInParent<UIScrollView>() : nullptr;
}

} // namespace

UIInput::UIInput(Engine& engine) : engine_(engine) { engine_.System<InputSystem>().AddListener(this); }

UIInput::~UIInput() {
    // Uses FindSystem because the input system may no longer be there at this point.
    if (InputSystem* in = engine_.FindSystem<InputSystem>()) in->RemoveListener(this);
}

UIInput* UIInput::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindSystem<UIInput>() : nullptr;
}

int UIInput::currentButton() {
    UIInput* u = Current();
    return u ? u->currentButton_ : -1;
}

GameObject* UIInput::hoveredObject() {
    UIInput* u = Current();
    return u ? u->hovered_.get() : nullptr;
}

GameObject* UIInput::pressedObject() {
    UIInput* u = Current();
    if (!u) return nullptr;
    int b = u->currentButton_ >= 0 ? u->currentButton_ : 0;
    return u->pointers_[static_cast<size_t>(b)].pressed.get();
}

bool UIInput::isDragging() {
    UIInput* u = Current();
    if (!u) return false;
    int b = u->currentButton_ >= 0 ? u->currentButton_ : 0;
    return u->pointers_[static_cast<size_t>(b)].dragging;
}

GameObject* UIInput::Raycast(Vector2 screen) const {
    // A UI hit wins whatever the distance of the world objects behind it.
    if (UISystem* ui = engine_.FindSystem<UISystem>())
        if (GameObject* go = ui->Raycast(screen)) return go;
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit, cam->farClipPlane, worldTapMask))
        return nullptr;
    Collider* col = hit.collider.get();
    if (!col) return nullptr;
    GameObject* go = col->gameObject();
    // A collider under a UI root is hit through the UI only.
    return UIRoot::Find(&go->transform()) ? nullptr : go;
}

float UIInput::PixelsPerUnit(GameObject* go) const {
    if (!go) return 1.0f;
    UIRoot* r = UIRoot::Find(&go->transform());
    float s = r ? r->pixelScale() : 1.0f;
    // Dividing by this turns screen pixels into UI units: at a pixel scale of 2, a move of 10
    // pixels is sent as a drag of 5. Objects outside a UI root get plain pixels.
    return s > 0.0f ? s : 1.0f;
}

void UIInput::OnInputEvent(const InputEvent& e, const InputSystem&) {
    switch (e.type) {
    case InputEventType::MouseMove: Move(e.position); break;
    case InputEventType::MouseDown:
        if (e.button >= 0 && e.button < InputSystem::kMouseButtons) Press(e.button, e.position);
        break;
    case InputEventType::MouseUp:
        if (e.button >= 0 && e.button < InputSystem::kMouseButtons) Release(e.button, e.position);
        break;
    case InputEventType::Scroll: Scroll(e.scroll, engine_.System<InputSystem>().mousePosition()); break;
    default: break;
    }
    currentButton_ = -1;
}

void UIInput::UpdateHover(Vector2 position) {
    GameObject* now = Raycast(position);
    if (now == hovered_.get()) return;
    Ref<GameObject> before = hovered_;
    // Stored before the calls, so a handler that asks for hoveredObject() already sees the new
    // object.
    hovered_ = now;
    Send(before.get(), "OnHover", [](IUIEventHandler& h) { h.OnHover(false); });
    Send(now, "OnHover", [](IUIEventHandler& h) { h.OnHover(true); });
}

void UIInput::Move(Vector2 position) {
    bool anyHeld = false;
    for (size_t b = 0; b < pointers_.size(); ++b) {
        Pointer& p = pointers_[b];
        if (!p.active) continue;
        anyHeld = true;
        currentButton_ = static_cast<int>(b);
        // Distance is measured from the press, and a drag stays a drag even if the pointer comes
        // back. lastSent still holds the press position here, so the first delta includes the
        // threshold: pressed at x 100, a move to 103 sends nothing and one to 106 sends 6 at scale
        // 1.
        if (!p.dragging && (position - p.pressPosition).magnitude() > dragThreshold) {
            p.dragging = true;
            Send(p.pressed.get(), "OnDragStart", [](IUIEventHandler& h) { h.OnDragStart(); });
            if (UIScrollView* sv = ScrollViewOf(p.pressed.get())) sv->Press(true);
        }
        if (p.dragging) {
            Vector2 delta = (position - p.lastSent) / PixelsPerUnit(p.pressed.get());
            p.lastSent = position;
            // Press and Release call Move too, often without any movement, and an empty drag is
            // not worth sending.
            if (delta.sqrMagnitude() > 0.0f) {
                Send(p.pressed.get(), "OnDrag", [delta](IUIEventHandler& h) { h.OnDrag(delta); });
                if (UIScrollView* sv = ScrollViewOf(p.pressed.get())) sv->Drag(delta);
            }
            GameObject* now = Raycast(position);
            if (now != p.over.get()) {
                GameObject* dragged = p.pressed.get();
                // The object being left hears first, then p.over changes, then the new object
                // hears.
                Send(p.over.get(), "OnDragOut", [dragged](IUIEventHandler& h) { h.OnDragOut(dragged); });
                p.over = now;
                Send(now, "OnDragOver", [dragged](IUIEventHandler& h) { h.OnDragOver(dragged); });
            }
        }
    }
    currentButton_ = -1;
    // Hover stands still while a button is held; Release brings it up to date.
    if (!anyHeld) UpdateHover(position);
}

void UIInput::Press(int button, Vector2 position) {
    Move(position);
    Pointer& p = pointers_[static_cast<size_t>(button)];
    // A second down without an up between them ends the earlier press first, so its object still
    // gets OnPress(false).
    if (p.active) Release(button, position);
    GameObject* go = Raycast(position);
    p = Pointer{};
    p.active = true;
    p.pressed = go;
    // Kept apart from pressed, because a null there could also mean that the pressed object has
    // gone since, and that is no tap on nothing.
    p.pressedNothing = go == nullptr;
    p.over = go;
    p.pressPosition = position;
    p.lastSent = position;
    currentButton_ = button;
    Send(go, "OnPress", [](IUIEventHandler& h) { h.OnPress(true); });
    currentButton_ = -1;
}

void UIInput::Release(int button, Vector2 position) {
    Pointer& p = pointers_[static_cast<size_t>(button)];
    if (!p.active) return;
    Move(position);
    currentButton_ = button;
    GameObject* under = Raycast(position);
    Ref<GameObject> pressed = p.pressed;
    bool dragged = p.dragging;
    const bool onNothing = p.pressedNothing && !under;
    // Cleared before any call, with the needed values copied out first: during OnPress(false),
    // OnClick and OnDrop, pressedObject() is already null and isDragging() false for this button.
    p = Pointer{};
    Send(pressed.get(), "OnPress", [](IUIEventHandler& h) { h.OnPress(false); });
    // A drag rules out a click, even when it ends over the object it began on.
    if (dragged) {
        Send(pressed.get(), "OnDragEnd", [](IUIEventHandler& h) { h.OnDragEnd(); });
        if (UIScrollView* sv = ScrollViewOf(pressed.get())) sv->Press(false);
        if (under && under != pressed.get()) {
            GameObject* d = pressed.get();
            Send(under, "OnDrop", [d](IUIEventHandler& h) { h.OnDrop(d); });
        }
    } else if (under && under == pressed.get()) {
        Send(under, "OnClick", [](IUIEventHandler& h) { h.OnClick(); });
    } else if (onNothing) {
        tappedNothing.Raise(position);
    }
    currentButton_ = -1;
    bool anyHeld = false;
    for (const Pointer& q : pointers_) anyHeld = anyHeld || q.active;
    // A button released with the pointer outside it has just painted itself as hovered in
    // OnPress(false), as hovered_ was still the old object. This update sends it the
    // OnHover(false) that puts the normal look back.
    if (!anyHeld) UpdateHover(position);
}

void UIInput::Scroll(float notches, Vector2 position) {
    GameObject* go = Raycast(position);
    Send(go, "OnScroll", [notches](IUIEventHandler& h) { h.OnScroll(notches); });
    // The scroll view may sit on the object itself or on a parent, so the wheel works over its
    // contents; with nothing under the pointer both calls do nothing.
    if (UIScrollView* sv = ScrollViewOf(go)) sv->Scroll(notches);
}

} // namespace engine
