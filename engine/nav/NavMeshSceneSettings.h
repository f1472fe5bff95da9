#pragma once
// The navigation build settings of a scene, as content gives them: placed on
// one object of the scene, it hands them to the navigation system before the
// mesh is built.
#include "engine/nav/NavMeshSettings.h"
#include "engine/object/Component.h"

namespace engine {

class NavMeshSceneSettings : public Component {
public:
    NavMeshSettings settings;

    void Awake() override;

    template <class V> void Fields(V& v) { v("settings", settings); }
};

} // namespace engine
