#pragma once
// Making tweens. Each call makes one tween of `duration` seconds (or, with
// SetSpeedBased, at `duration` units or degrees per second) with the default
// ease OutQuad, in game time, running from the next frame; see Tween.h.
// Tweens of a component are linked to it. Tweens of a material (not a scene
// object) have no link: link them with SetLink to the object they belong to.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"
#include "engine/util/Math.h"

namespace engine {

class Component;
class Transform;
class Material;
class SpriteRenderer;
class TextMesh;
class Light;

// Which axes a look-at may turn: all, or only about the world vertical axis.
enum class AxisConstraint { None, Y };

class Tweening {
public:
    // --- values between a getter and a setter (float, Vector2, Vector3, Color, Quaternion)
    template <class T, class G, class S> static Tween To(G getter, S setter, const T& endValue, float duration) {
        auto t = std::make_shared<ValueTween<T>>();
        t->getter = std::function<T()>(std::move(getter));
        t->setter = std::function<void(const T&)>(std::move(setter));
        t->endValue = endValue;
        t->duration = duration;
        Register(t, nullptr);
        return Tween(t);
    }
    // The alpha of a colour behind a getter and a setter; the other channels stay as they are.
    static Tween Fade(std::function<Color()> getter, std::function<void(const Color&)> setter, float alpha,
                      float duration);

    // --- transforms
    static Tween Move(Transform& t, const Vector3& position, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween MoveZ(Transform& t, float z, float duration);
    static Tween LocalMove(Transform& t, const Vector3& position, float duration);
    static Tween LocalMoveX(Transform& t, float x, float duration);
    static Tween LocalMoveY(Transform& t, float y, float duration);
    static Tween LocalMoveZ(Transform& t, float z, float duration);
    // To a rotation, the short way round.
    static Tween Rotate(Transform& t, const Vector3& eulerAngles, float duration);
    static Tween Rotate(Transform& t, const Quaternion& rotation, float duration);
    static Tween LocalRotate(Transform& t, const Vector3& eulerAngles, float duration);
    static Tween LocalRotate(Transform& t, const Quaternion& rotation, float duration);
    // Until the forward axis faces `point` (taken when the tween starts); with AxisConstraint::Y
    // only the turn about the vertical axis changes.
    static Tween LookAt(Transform& t, const Vector3& point, float duration,
                        AxisConstraint constraint = AxisConstraint::None, const Vector3& up = Vector3::up());
    static Tween Scale(Transform& t, const Vector3& scale, float duration);
    static Tween Scale(Transform& t, float scale, float duration) { return Scale(t, Vector3(scale, scale, scale), duration); }
    static Tween ScaleX(Transform& t, float x, float duration);
    static Tween ScaleY(Transform& t, float y, float duration);
    static Tween ScaleZ(Transform& t, float z, float duration);
    // Through `waypoints` along a Catmull-Rom curve from the position at the start.
    static Tween Path(Transform& t, std::vector<Vector3> waypoints, float duration, int resolution = 10);
    static Tween LocalPath(Transform& t, std::vector<Vector3> waypoints, float duration, int resolution = 10);

    // --- colours, materials, lights
    static Tween ColorTo(SpriteRenderer& sprite, const Color& color, float duration);
    static Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
    static Tween ColorTo(TextMesh& text, const Color& color, float duration);
    static Tween Fade(TextMesh& text, float alpha, float duration);
    static Tween ColorTo(const std::shared_ptr<Material>& material, const Color& color, float duration,
                         const std::string& property = "_Color");
    static Tween Fade(const std::shared_ptr<Material>& material, float alpha, float duration,
                      const std::string& property = "_Color");
    static Tween Float(const std::shared_ptr<Material>& material, const std::string& property, float value,
                       float duration);
    static Tween Intensity(Light& light, float intensity, float duration);

    static Sequence NewSequence();

private:
    // Hands the tween to the tween system of the target's engine (or the current one) and links the target.
    static void Register(const std::shared_ptr<TweenCore>& tween, const Component* target);
    static Tween Axis(Transform& t, int axis, float value, float duration, bool local);
    static Tween ScaleAxis(Transform& t, int axis, float value, float duration);
    static Tween MakePath(Transform& t, std::vector<Vector3> waypoints, float duration, int resolution, bool local);
};

} // namespace engine
