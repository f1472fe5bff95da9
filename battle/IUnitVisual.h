#pragma once
// The view of a battle object, two levels below the object in its hierarchy.
// When the object raises SpawnStartEvent the view hands itself and its attack
// point to the object and later calls SpawnEnd; when it raises DieStartEvent
// the view calls DieEnd once its death animation is over. It lands each attack
// by calling the hit callback of the attack start.
#include <string>

#include "battle/StatRecords.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace game {

class Buff;

class IUnitVisual {
public:
    virtual ~IUnitVisual() = default;

    virtual void Init(const UnitVisualStats& stats) = 0;
    virtual void Write(const std::string& text) = 0;
    virtual engine::Collider* VisualCollider() const = 0;
    virtual engine::GameObject* RootObject() const = 0;
    virtual engine::GameObject* MyGameObject() const = 0;
    // Every new buff on the carrier announces itself here.
    virtual void AddEffect(Buff* buff) = 0;
};

} // namespace game
