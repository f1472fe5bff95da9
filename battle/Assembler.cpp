/*
 * Turns an assembly record into an inactive object parked under the shared GlassCase. A record
 * with a template is served by a plain copy; otherwise a bare object is created and the parts the
 * record names are added in a fixed order, ending with the model, and initialised with their
 * stats. A part of the wrong class or without stats is logged and the assembly goes on, so the
 * caller can receive an object with parts left uninitialised. A spawner makes Assemble call itself
 * for the unit it releases.
 */
#include "battle/Assembler.h"

#include <stdexcept>
#include <string>

#include "battle/IAttacker.h"
#include "battle/IBaseControl.h"
#include "battle/IMovement.h"
#include "battle/ISpawner.h"
#include "battle/ITarget.h"
#include "battle/IUnitVisual.h"
#include "battle/ObjectAssemblyObject.h"
#include "core/MyLayers.h"
#include "engine/content/Content.h"
#include "engine/object/ComponentType.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/util/Log.h"

namespace game {

// Empty until the first Assemble; a call that finds it empty looks the object up by name again.
engine::Ref<engine::GameObject> Assembler::GlassCase;

namespace {

// Adds the class to the object; the part's role, or none (logged) when the class does not play it.
template <class Role>
Role* AddPart(engine::GameObject& go, const engine::ComponentType& type, const char* role, const std::string& id) {
    // The component is added first and cast afterwards, so a class that fails the cast stays on
    // the object and only its initialiser is skipped.
    engine::Component* c = go.AddComponent(type);
    auto* part = dynamic_cast<Role*>(c);
    if (!part) engine::Log::Error("assembly of '", id, "': class '", type.name, "' is not a ", role);
    return part;
}

void MissingStats(const char* part, const std::string& id) {
    engine::Log::Error("assembly of '", id, "': the ", part, " record has no stats; its part is not initialised");
}

// Passing false means the world placement is not kept; position and rotation are then reset
// relative to the new parent. Scale is left alone, so the scale of 50 that AddModel gives its box
// is still there after parking.
void Park(engine::Transform& t, engine::Transform* parent) {
    t.SetParent(parent, false);
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
}

void AddModel(engine::GameObject& go, const UnitVisualScriptInfo& view, const std::string& id) {
    // Copied outside the try block so that the handler can still print the name.
    const std::string visual = view.Stats ? view.Stats->VisualObject : std::string();
    try {
        engine::GameObject* model = nullptr;
        if (!visual.empty()) {
            engine::GameObject* resource = engine::Content::Current().LoadTemplate(visual);
            // Thrown to reach the one handler below, which logs the object's id together with the
            // model name.
            if (!resource) throw std::runtime_error("no model resource");
            model = engine::Instantiate(*resource, &go.transform());
        } else {
            model = engine::CreatePrimitive(engine::MeshShape::Box);
            model->transform().SetLocalScale(engine::Vector3(50, 50, 50));
            engine::Log::Error(" Object with no model. id: ", id);
        }
        Park(model->transform(), &go.transform());
        IUnitVisual* v = model->GetComponentInChildren<IUnitVisual>();
        if (!v) throw std::runtime_error("no view in the model");
        if (!view.Stats) throw std::runtime_error("no view stats");
        // Comes last, so an earlier throw leaves the view uninitialised. If the model was already
        // attached by then, it stays on the object, because the handler only logs.
        v->Init(*view.Stats);
    } catch (const std::exception&) {
        engine::Log::Error("error in model creation. id: ", id, " Original string: ", visual);
    }
}

} // namespace

engine::GameObject* Assembler::Assemble(const ObjectAssemblyInfo& myObject) {
    if (!GlassCase) GlassCase = engine::GameObject::Find("GlassCase");
    const std::string& id = myObject.ObjectId;
    engine::GameObject* result = nullptr;
    // With a template the whole part-by-part branch is skipped: no class is added and no
    // initialiser runs here, and the copy is just parked and deactivated.
    if (engine::GameObject* tmpl = myObject.MyTemplate.get()) {
        // A copy, so that the template survives for the next call.
        result = engine::Instantiate(*tmpl);
    } else {
        result = engine::GameObject::Create(id);
        result->layer = MyLayers::UNITS_LAYER;

        if (SpawnerAssemblyInfo* s = myObject.MySpawner()) {
            ISpawner* spawner = AddPart<ISpawner>(*result, *s->SpawnerScript(), "spawner", id);
            if (engine::GameObject* unit = s->UnitToSpawn.get(); spawner && unit) {
                // The unit object itself is not handed to the spawner. Its carried record is
                // assembled by a nested call, and the parked, inactive result is what the spawner
                // is initialised with. The chain of units has to end in a record without a further
                // unit, since each link is one more recursion.
                auto* carrier = unit->GetComponent<ObjectAssemblyObject>();
                if (!carrier || !carrier->Info)
                    engine::Log::Error("assembly of '", id, "': the unit to spawn '", unit->name,
                                       "' carries no assembly record");
                else if (!s->Stats)
                    MissingStats("spawner", id);
                else
                    spawner->Init(*s->Stats, Assemble(*carrier->Info));
            }
        }
        if (TargetAssemblyInfo* t = myObject.MyTarget()) {
            if (ITarget* target = AddPart<ITarget>(*result, *t->TargetScript(), "target", id)) {
                if (t->Stats) target->Init(*t->Stats, myObject.MyObjectType, id);
                else MissingStats("target", id);
            }
        }
        if (const auto* attackers = myObject.MyAttackers()) {
            int guns = 0;
            for (const auto& a : *attackers) {
                const engine::ComponentType* type = a ? a->AttackScript() : nullptr;
                if (!type) continue;
                // Each gun gets its own child object, so one unit can carry several guns of the
                // same class. The counter rises only for records whose class resolves: a valid, an
                // unresolvable and a valid record give "gun0" and "gun1".
                engine::GameObject* gunObject = engine::GameObject::Create("gun" + std::to_string(guns++), &result->transform());
                gunObject->layer = MyLayers::IGNORE_LAYER;
                if (IAttacker* gun = AddPart<IAttacker>(*gunObject, *type, "gun", id)) {
                    if (a->Stats) gun->Init(*a->Stats);
                    else MissingStats("attack", id);
                }
                // The gun sits exactly at the unit's origin, which keeps range rings made under it
                // centred on the unit.
                gunObject->transform().SetLocalPosition(engine::Vector3::zero());
                gunObject->transform().SetLocalScale(engine::Vector3::one());
            }
        }
        if (MovementAssemblyInfo* m = myObject.MyMovement()) {
            if (IMovement* movement = AddPart<IMovement>(*result, *m->MovementScript(), "movement", id)) {
                if (m->Stats) movement->Init(*m->Stats);
                else MissingStats("movement", id);
            }
        }
        // An AI record carries no stats, so there is no role to check or initialiser to run. The
        // target, guns and movement are already on the object at this point.
        if (AIAssemblyInfo* ai = myObject.MyAI()) result->AddComponent(*ai->AIScript());
        if (BaseAssemblyInfo* b = myObject.MyBase()) {
            if (IBaseControl* base = AddPart<IBaseControl>(*result, *b->BaseScript(), "battle object", id)) {
                if (b->Stats) base->Init(*b->Stats, myObject.MyObjectType, id);
                else MissingStats("base", id);
            }
        }
        if (UnitVisualScriptInfo* v = myObject.MyUnitVisual()) AddModel(*result, *v, id);
        else engine::Log::Error(" Object with no model. id: ", id);
    }
    // Without a GlassCase in the scene the object is parked with no parent.
    Park(result->transform(), GlassCase ? &GlassCase->transform() : nullptr);
    result->SetActive(false);
    return result;
}

} // namespace game
