#pragma once
// A drop target that only reports what is dropped on it; nothing hears it.
#include "engine/object/Component.h"
#include "engine/ui/IUIEventHandler.h"
#include "engine/util/Event.h"

namespace game {

class DefaultDropArea : public engine::Component, public engine::IUIEventHandler {
public:
    engine::Event<> Droped;

    void OnDrop(engine::GameObject* dragged) override;

    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
