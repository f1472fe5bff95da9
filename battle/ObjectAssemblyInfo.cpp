/*
 * Stores the part records of one battle object as shared pointers and reads six of them back
 * through accessors that test both the record and its script lookup, so a caller sees the same
 * null whether the record is missing or its class does not resolve. Clone goes through four of
 * these accessors, so a base, movement, spawner or target record that does not resolve is absent
 * from the copy.
 */
#include "battle/ObjectAssemblyInfo.h"

namespace game {

// MyTemplate is not a parameter and stays empty; it has to be set on the field afterwards.
ObjectAssemblyInfo::ObjectAssemblyInfo(ObjectType type, std::string id, std::shared_ptr<AIAssemblyInfo> ai,
                                       std::vector<std::shared_ptr<AttackAssemblyInfo>> attackers,
                                       std::shared_ptr<BaseAssemblyInfo> base,
                                       std::shared_ptr<MovementAssemblyInfo> movement,
                                       std::shared_ptr<SpawnerAssemblyInfo> spawner,
                                       std::shared_ptr<TargetAssemblyInfo> target,
                                       std::shared_ptr<UnitVisualScriptInfo> view)
    : MyObjectType(type), ObjectId(std::move(id)), MyAIs(std::move(ai)), MyAttackersS(std::move(attackers)),
      MyBaseS(std::move(base)), MyMovementS(std::move(movement)), MySpawnerS(std::move(spawner)),
      MyTargetS(std::move(target)), MyUnitVisualS(std::move(view)) {}

// The raw pointer is borrowed: it stays valid while a shared pointer still holds the record, so
// replacing the record through its setter can end it.
AIAssemblyInfo* ObjectAssemblyInfo::MyAI() const { return MyAIs && MyAIs->AIScript() ? MyAIs.get() : nullptr; }
BaseAssemblyInfo* ObjectAssemblyInfo::MyBase() const {
    return MyBaseS && MyBaseS->BaseScript() ? MyBaseS.get() : nullptr;
}
MovementAssemblyInfo* ObjectAssemblyInfo::MyMovement() const {
    return MyMovementS && MyMovementS->MovementScript() ? MyMovementS.get() : nullptr;
}
SpawnerAssemblyInfo* ObjectAssemblyInfo::MySpawner() const {
    return MySpawnerS && MySpawnerS->SpawnerScript() ? MySpawnerS.get() : nullptr;
}
TargetAssemblyInfo* ObjectAssemblyInfo::MyTarget() const {
    return MyTargetS && MyTargetS->TargetScript() ? MyTargetS.get() : nullptr;
}
UnitVisualScriptInfo* ObjectAssemblyInfo::MyUnitVisual() const {
    return MyUnitVisualS && MyUnitVisualS->UnitVisualScript() ? MyUnitVisualS.get() : nullptr;
}
// The elements are not tested here, so callers must expect null entries in the list.
const std::vector<std::shared_ptr<AttackAssemblyInfo>>* ObjectAssemblyInfo::MyAttackers() const {
    return MyAttackersS.empty() ? nullptr : &MyAttackersS;
}

std::vector<std::shared_ptr<AttackAssemblyInfo>> ObjectAssemblyInfo::CloneAttackers() const {
    std::vector<std::shared_ptr<AttackAssemblyInfo>> out;
    // A null entry is copied as null, which keeps the indices equal to those of the source.
    for (const auto& a : MyAttackersS) out.push_back(a ? a->Clone() : nullptr);
    return out;
}

std::shared_ptr<ObjectAssemblyInfo> ObjectAssemblyInfo::Clone() const {
    auto copy = std::make_shared<ObjectAssemblyInfo>();
    copy->MyObjectType = MyObjectType;
    copy->ObjectId = ObjectId;
    // Copies the pointer, not the record: a change made through the clone shows in the original
    // too.
    copy->MyAIs = MyAIs;
    copy->MyUnitVisualS = MyUnitVisualS;
    copy->MyAttackersS = CloneAttackers();
    if (BaseAssemblyInfo* b = MyBase()) copy->MyBaseS = b->Clone();
    if (MovementAssemblyInfo* m = MyMovement()) copy->MyMovementS = m->Clone();
    if (SpawnerAssemblyInfo* s = MySpawner()) copy->MySpawnerS = s->Clone();
    if (TargetAssemblyInfo* t = MyTarget()) copy->MyTargetS = t->Clone();
    return copy;
}

} // namespace game
