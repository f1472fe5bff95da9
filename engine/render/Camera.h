#pragma once
// A camera looking along its object's forward axis. Screen points are in
// pixels from the bottom-left corner of the screen, with z the distance in
// front of the camera in world units.
#include <vector>

#include "engine/object/Component.h"
#include "engine/util/Math.h"
#include "engine/util/Ray.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    // The layer the UI's widgets and the 3D models shown in them live on. A camera whose
    // mask holds it is drawn over the UI.
    static constexpr int kUILayer = 5;
    static constexpr int kEverything = -1;
    // What a camera sees unless told otherwise: every layer but the UI layer.
    static constexpr int kDefaultMask = ~(1 << kUILayer);

    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees (perspective)
    float orthographicSize = 5.0f; // half the view height in world units (orthographic)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);
    float depth = 0.0f;            // cameras draw in increasing depth
    int cullingMask = kDefaultMask; // bit n: the camera draws objects on layer n

    // The first enabled camera tagged "MainCamera" of the current engine, or none.
    static Camera* main();
    // Every enabled camera of the current engine, in the order they were enabled.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The first of allCameras() whose mask holds `layer`, or none.
    static Camera* ForLayer(int layer);

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u) != 0; }
    bool seesUI() const { return SeesLayer(kUILayer); }

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the screen point (x, y; z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("orthographic", orthographic);
        v("fieldOfView", fieldOfView);
        v("orthographicSize", orthographicSize);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
        v("depth", depth);
        v("cullingMask", cullingMask);
    }

private:
    // Half the view's width and height at distance 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
};

} // namespace engine
