/*
 * Builds tweens as pairs of closures over a target, one reading the current value and one writing
 * it, together with an end value and a duration. Nothing is read from the target here: a value
 * tween calls its getter when it starts, so it sets out from wherever the target is by then.
 * Tweens of one axis or of alpha alone read the whole value again at every step and replace a
 * single part of it, which lets others change the rest meanwhile. Each factory fills in its tween
 * first and then passes it to Register, which picks the engine whose tween system will run it.
 */
#include "engine/tween/Tweening.h"

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Links the tween to the target and prefers the engine of the world that holds the target's
// object. Without a target, or with a component that has no object, the current engine is used, so
// such calls need one to be current. The const_cast is there because the link list takes a
// non-const pointer; the target is only read here.
void Tweening::Register(const std::shared_ptr<TweenCore>& tween, const Component* target) {
    Engine* engine = nullptr;
    if (target) {
        tween->links.emplace_back(const_cast<Component*>(target));
        if (target->gameObject()) engine = &World::Of(*target->gameObject()).engine();
    }
    if (!engine) engine = &Engine::Current();
    engine->System<TweenSystem>().Add(tween);
}

namespace {
// Callers name T explicitly, which fixes the signatures that the two lambdas are converted to.
// Registration is left to the caller so that more can be set first, as LookAt does with
// endFromStart.
template <class T, class G, class S>
std::shared_ptr<ValueTween<T>> MakeValue(G getter, S setter, const T& endValue, float duration) {
    auto t = std::make_shared<ValueTween<T>>();
    t->getter = std::move(getter);
    t->setter = std::move(setter);
    t->endValue = endValue;
    t->duration = duration;
    return t;
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
} // namespace

// Only the alpha is interpolated. From alpha 1 to 0 at eased progress 0.25 the setter gets 1 + (0
// - 1) * 0.25 = 0.75, put into the colour the getter returns at that moment. The getter therefore
// runs on every step, not just at the start.
Tween Tweening::Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
                     float duration) {
    auto t = MakeValue<float>([getter] { return getter().a; },
                              [getter, setter](const float& a) { setter(WithAlpha(getter(), a)); }, alpha, duration);
    Register(t, nullptr);
    return Tween(t);
}

// --- transforms ------------------------------------------------------------

Tween Tweening::Move(Transform& tr, const Vector3& position, float duration) {
    Transform* p = &tr;
    auto t = MakeValue<Vector3>([p] { return p->position(); }, [p](const Vector3& v) { p->SetPosition(v); }, position,
                                duration);
    Register(t, &tr);
    return Tween(t);
}

// Start and end are relative to the parent, so the object still follows a parent that moves during
// the tween, whereas Move writes `position` itself at each step.
Tween Tweening::LocalMove(Transform& tr, const Vector3& position, float duration) {
    Transform* p = &tr;
    auto t = MakeValue<Vector3>([p] { return p->localPosition(); }, [p](const Vector3& v) { p->SetLocalPosition(v); },
                                position, duration);
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::Axis(Transform& tr, int axis, float value, float duration, bool local) {
    // The other two coordinates are read each step, so other movers of the object are kept.
    Transform* p = &tr;
    auto get = [p, local, axis] { return (local ? p->localPosition() : p->position())[axis]; };
    auto set = [p, local, axis](const float& v) {
        Vector3 pos = local ? p->localPosition() : p->position();
        pos[axis] = v;
        if (local) p->SetLocalPosition(pos);
        else p->SetPosition(pos);
    };
    auto t = MakeValue<float>(get, set, value, duration);
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::MoveX(Transform& t, float x, float d) { return Axis(t, 0, x, d, false); }
Tween Tweening::MoveY(Transform& t, float y, float d) { return Axis(t, 1, y, d, false); }
Tween Tweening::MoveZ(Transform& t, float z, float d) { return Axis(t, 2, z, d, false); }
Tween Tweening::LocalMoveX(Transform& t, float x, float d) { return Axis(t, 0, x, d, true); }
Tween Tweening::LocalMoveY(Transform& t, float y, float d) { return Axis(t, 1, y, d, true); }
Tween Tweening::LocalMoveZ(Transform& t, float z, float d) { return Axis(t, 2, z, d, true); }

Tween Tweening::Rotate(Transform& tr, const Quaternion& rotation, float duration) {
    Transform* p = &tr;
    auto t = MakeValue<Quaternion>([p] { return p->rotation(); }, [p](const Quaternion& q) { p->SetRotation(q); },
                                   rotation, duration);
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::LocalRotate(Transform& tr, const Quaternion& rotation, float duration) {
    Transform* p = &tr;
    auto t = MakeValue<Quaternion>([p] { return p->localRotation(); },
                                   [p](const Quaternion& q) { p->SetLocalRotation(q); }, rotation, duration);
    Register(t, &tr);
    return Tween(t);
}

// The angles become a quaternion before the tween is made, so whole turns are lost: 360 degrees
// about an axis is no turn at all, and 270 from zero is reached by turning 90 the other way.
Tween Tweening::Rotate(Transform& t, const Vector3& euler, float d) { return Rotate(t, Quaternion::Euler(euler), d); }

Tween Tweening::LocalRotate(Transform& t, const Vector3& euler, float d) {
    return LocalRotate(t, Quaternion::Euler(euler), d);
}

Tween Tweening::LookAt(Transform& tr, const Vector3& point, float duration, AxisConstraint constraint,
                       const Vector3& up) {
    Transform* p = &tr;
    // The identity end value is only a placeholder; Startup replaces it with the result of
    // endFromStart.
    auto t = MakeValue<Quaternion>([p] { return p->rotation(); }, [p](const Quaternion& q) { p->SetRotation(q); },
                                   Quaternion::identity(), duration);
    // Runs once, when the tween starts, so the direction is taken from where the transform is
    // then. `point` is a copy and does not follow a moving object.
    t->endFromStart = [p, point, constraint, up](const Quaternion& start) {
        Vector3 dir = point - p->position();
        // Flattening the direction keeps the height of the point from mattering: from the origin,
        // (3, 4, 0) is looked at as (3, 0, 0).
        if (constraint == AxisConstraint::Y) dir.y = 0.0f;
        // A direction shorter than about 0.00001 units cannot give a rotation. This also covers a
        // point straight above or below under the Y constraint. Returning the start makes the end
        // equal to it, so the object keeps its rotation.
        if (dir.sqrMagnitude() < 1e-10f) return start;
        Quaternion look = Quaternion::LookRotation(dir, up);
        if (constraint != AxisConstraint::Y) return look;
        // Only the y angle comes from the look rotation. A start of (10, 0, 5) with a look angle
        // of 90 ends at (10, 90, 5), keeping the tilt the object had.
        Vector3 e = start.eulerAngles();
        return Quaternion::Euler(e.x, look.eulerAngles().y, e.z);
    };
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::Scale(Transform& tr, const Vector3& scale, float duration) {
    Transform* p = &tr;
    auto t = MakeValue<Vector3>([p] { return p->localScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); }, scale,
                                duration);
    Register(t, &tr);
    return Tween(t);
}

// Reads the full scale back before each write, so tweens of different axes do not undo one
// another.
Tween Tweening::ScaleAxis(Transform& tr, int axis, float value, float duration) {
    Transform* p = &tr;
    auto set = [p, axis](const float& v) {
        Vector3 s = p->localScale();
        s[axis] = v;
        p->SetLocalScale(s);
    };
    auto t = MakeValue<float>([p, axis] { return p->localScale()[axis]; }, set, value, duration);
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::ScaleX(Transform& t, float x, float d) { return ScaleAxis(t, 0, x, d); }
Tween Tweening::ScaleY(Transform& t, float y, float d) { return ScaleAxis(t, 1, y, d); }
Tween Tweening::ScaleZ(Transform& t, float z, float d) { return ScaleAxis(t, 2, z, d); }

// Waypoints must be in the space chosen by `local`, since the curve begins at the position the
// getter returns in that same space.
Tween Tweening::MakePath(Transform& tr, std::vector<Vector3> waypoints, float duration, int resolution, bool local) {
    Transform* p = &tr;
    auto t = std::make_shared<PathTween>();
    t->getter = [p, local] { return local ? p->localPosition() : p->position(); };
    t->setter = [p, local](const Vector3& v) {
        if (local) p->SetLocalPosition(v);
        else p->SetPosition(v);
    };
    t->waypoints = std::move(waypoints);
    t->resolution = resolution;
    t->duration = duration;
    Register(t, &tr);
    return Tween(t);
}

Tween Tweening::Path(Transform& t, std::vector<Vector3> w, float d, int r) { return MakePath(t, std::move(w), d, r, false); }

Tween Tweening::LocalPath(Transform& t, std::vector<Vector3> w, float d, int r) {
    return MakePath(t, std::move(w), d, r, true);
}

// --- colours, materials, lights ----------------------------------------------

Tween Tweening::ColorTo(SpriteRenderer& sprite, const Color& color, float duration) {
    // Writes all four channels, alpha included, so a Fade running on the same sprite would compete
    // with it for the alpha.
    SpriteRenderer* s = &sprite;
    auto t = MakeValue<Color>([s] { return s->color; }, [s](const Color& c) { s->color = c; }, color, duration);
    Register(t, &sprite);
    return Tween(t);
}

Tween Tweening::Fade(SpriteRenderer& sprite, float alpha, float duration) {
    SpriteRenderer* s = &sprite;
    auto t = MakeValue<float>([s] { return s->color.a; }, [s](const float& a) { s->color.a = a; }, alpha, duration);
    Register(t, &sprite);
    return Tween(t);
}

Tween Tweening::ColorTo(TextMesh& text, const Color& color, float duration) {
    TextMesh* m = &text;
    auto t = MakeValue<Color>([m] { return m->color; }, [m](const Color& c) { m->color = c; }, color, duration);
    Register(t, &text);
    return Tween(t);
}

Tween Tweening::Fade(TextMesh& text, float alpha, float duration) {
    TextMesh* m = &text;
    auto t = MakeValue<float>([m] { return m->color.a; }, [m](const float& a) { m->color.a = a; }, alpha, duration);
    Register(t, &text);
    return Tween(t);
}

// Both closures hold a shared pointer, which keeps the material alive as long as the tween has
// them. A null material still gives a tween that runs for its duration, reading a clear colour and
// writing nothing.
Tween Tweening::ColorTo(const std::shared_ptr<Material>& material, const Color& color, float duration,
                        const std::string& property) {
    std::shared_ptr<Material> m = material;
    auto t = MakeValue<Color>([m, property] { return m ? m->GetColor(property) : Color::clear(); },
                              [m, property](const Color& c) { if (m) m->SetColor(property, c); }, color, duration);
    Register(t, nullptr);
    return Tween(t);
}

Tween Tweening::Fade(const std::shared_ptr<Material>& material, float alpha, float duration,
                     const std::string& property) {
    std::shared_ptr<Material> m = material;
    auto get = [m, property] { return m ? m->GetColor(property).a : 0.0f; };
    // The property is read and set as a whole colour, so its current red, green and blue are
    // fetched again at each step.
    auto set = [m, property](const float& a) {
        if (m) m->SetColor(property, WithAlpha(m->GetColor(property), a));
    };
    auto t = MakeValue<float>(get, set, alpha, duration);
    Register(t, nullptr);
    return Tween(t);
}

Tween Tweening::Float(const std::shared_ptr<Material>& material, const std::string& property, float value,
                      float duration) {
    std::shared_ptr<Material> m = material;
    auto t = MakeValue<float>([m, property] { return m ? m->GetFloat(property) : 0.0f; },
                              [m, property](const float& v) { if (m) m->SetFloat(property, v); }, value, duration);
    Register(t, nullptr);
    return Tween(t);
}

Tween Tweening::Intensity(Light& light, float intensity, float duration) {
    Light* l = &light;
    auto t = MakeValue<float>([l] { return l->intensity; }, [l](const float& v) { l->intensity = v; }, intensity,
                              duration);
    Register(t, &light);
    return Tween(t);
}

// The sequence is registered while still empty; its tweens and callbacks are placed on the
// timeline afterwards through the returned handle.
Sequence Tweening::NewSequence() {
    auto s = std::make_shared<SequenceCore>();
    Register(s, nullptr);
    return Sequence(s);
}

} // namespace engine
