#pragma once
// Component: behaviour attached to a GameObject. The frame loop calls the
// callbacks below; a component type that does not override Update, FixedUpdate
// or LateUpdate is never visited in that pass. Overrides must be public.
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Once, when the object is first active in the hierarchy (or at creation if it already is);
    // every component of a scene or an instantiated tree exists and has its fields set.
    virtual void Awake() {}
    // Each time the component becomes enabled while its object is active in the hierarchy.
    virtual void OnEnable() {}
    // Once per component ever, before its first FixedUpdate/Update/LateUpdate; all Awakes of its scene have run.
    virtual void Start() {}
    // Every fixed step (0.02 s of game time), before the physics step.
    virtual void FixedUpdate() {}
    // Once per frame, after input.
    virtual void Update() {}
    // Once per frame, after tweens.
    virtual void LateUpdate() {}
    // Each time the component stops being enabled and active, and before OnDestroy.
    virtual void OnDisable() {}
    // Once, when the component or its object is destroyed, if it was ever awakened.
    virtual void OnDestroy() {}
    // Trigger contacts of the physics step (either collider is a trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Animation events fired by this object's Animator at set clip times.
    virtual void OnAnimationEvent(const std::string& /*name*/, int /*intArg*/) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, its object active in the hierarchy, and not marked for destruction.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool awakened() const { return awakened_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Routines owned by this component: they end when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    size_t RunningRoutineCount() const;

    const ComponentType* type() const { return type_; }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    int startIndex_ = -1; // its entry in the world's start queue, -1 when not queued
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable yet
    int passIndex_[3] = {-1, -1, -1};
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

} // namespace engine
