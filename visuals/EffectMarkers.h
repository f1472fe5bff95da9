#pragma once
// The status markers the effects manager hangs on enemy units. They have no
// behaviour of their own: their templates carry the look, and the class tells
// the pools apart.
#include "engine/object/Component.h"

namespace game {

class BurnEffectVisual : public engine::Component {
public:
    template <class V> void Fields(V& /*v*/) {}
};

class DesolEffectVisual : public engine::Component {
public:
    template <class V> void Fields(V& /*v*/) {}
};

class StunEffectVisual : public engine::Component {
public:
    template <class V> void Fields(V& /*v*/) {}
};

class FearEffectVisual : public engine::Component {
public:
    template <class V> void Fields(V& /*v*/) {}
};

} // namespace game
