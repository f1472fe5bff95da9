/*
 * Answers static input queries from the current InputSystem, which is fetched anew on each call.
 * Axes are computed from keys or mouse movement, and touches are derived from the left mouse
 * button, so touchCount and GetTouch agree with the button queries.
 */
#include "engine/input/Input.h"

#include <set>

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
InputSystem& Sys() { return InputSystem::Current(); }

// Two keys for one direction count once, and opposite directions cancel: A with LeftArrow gives
// -1, A with D gives 0.
float KeyAxis(const InputSystem& in, KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
    float v = 0.0f;
    if (in.GetKey(negA) || in.GetKey(negB)) v -= 1.0f;
    if (in.GetKey(posA) || in.GetKey(posB)) v += 1.0f;
    return v;
}
} // namespace

bool Input::GetMouseButton(int button) { return Sys().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Sys().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Sys().GetMouseButtonUp(button); }

Vector3 Input::mousePosition() {
    Vector2 p = Sys().mousePosition();
    return {p.x, p.y, 0.0f};
}

Vector2 Input::mouseScrollDelta() { return {0.0f, Sys().scrollDelta()}; }

bool Input::GetKey(KeyCode key) { return Sys().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys().GetKeyUp(key); }
bool Input::anyKey() { return Sys().anyKey(); }

float Input::GetAxis(const std::string& name) {
    const InputSystem& in = Sys();
    if (name == "Horizontal") return KeyAxis(in, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return KeyAxis(in, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    if (name == "Mouse X") return in.mouseDelta().x * 0.1f;
    if (name == "Mouse Y") return in.mouseDelta().y * 0.1f;
    if (name == "Mouse ScrollWheel") return in.scrollDelta() * 0.1f;
    // insert().second is true only for a name not seen before, so asking every frame does not
    // flood the log.
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Error("Input: no axis named '", name, "'");
    return 0.0f;
}

int Input::touchCount() {
    const InputSystem& in = Sys();
    // The release frame still counts as a touch; otherwise GetTouch would return early and callers
    // would not see Ended.
    return in.GetMouseButton(0) || in.GetMouseButtonUp(0) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    Touch t;
    const InputSystem& in = Sys();
    if (index != 0 || touchCount() == 0) return t;
    t.position = in.mousePosition();
    t.deltaPosition = in.mouseDelta();
    t.deltaTime = Engine::Current().time().unscaledDeltaTime;
    // The order decides when several conditions hold: release wins over press, and a press that
    // also moved is Began, not Moved.
    if (in.GetMouseButtonUp(0)) t.phase = TouchPhase::Ended;
    else if (in.GetMouseButtonDown(0)) t.phase = TouchPhase::Began;
    else if (t.deltaPosition.sqrMagnitude() > 0.0f) t.phase = TouchPhase::Moved;
    else t.phase = TouchPhase::Stationary;
    return t;
}

} // namespace engine
