#pragma once
// A link between two points of the mesh that is not walked over the surface:
// a jump, a teleport. Its end points are taken when it is enabled (from the
// transforms when set, else from the points); it can be opened and closed at
// run time, and a closed link is left out of every route.
#include "engine/nav/NavMeshTypes.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {

class OffMeshLink : public Component {
public:
    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    Vector3 startPoint; // world position, used without startTransform
    Vector3 endPoint;
    bool biDirectional = true;
    int area = NavArea::Walkable;

    bool activated() const { return activated_; }
    void SetActivated(bool open);

    Vector3 StartPosition() const { return startTransform ? startTransform->position() : startPoint; }
    Vector3 EndPosition() const { return endTransform ? endTransform->position() : endPoint; }

    void OnEnable() override;
    void OnDisable() override;

    template <class V> void Fields(V& v) {
        v("startTransform", startTransform);
        v("endTransform", endTransform);
        v("startPoint", startPoint);
        v("endPoint", endPoint);
        v("biDirectional", biDirectional);
        v("area", area);
        v("activated", activated_);
    }

private:
    bool activated_ = true;
    bool registered_ = false;
};

} // namespace engine
