#pragma once
// The whole record of one battle object for the assembler: its kind and id, the
// records of its parts, or an object template to copy instead.
#include <memory>
#include <string>
#include <vector>

#include "battle/AssemblyRecords.h"
#include "battle/BattleEnums.h"

namespace game {

struct ObjectAssemblyInfo {
    ObjectType MyObjectType = ObjectType::NONE;
    std::string ObjectId;
    std::shared_ptr<AIAssemblyInfo> MyAIs;
    std::vector<std::shared_ptr<AttackAssemblyInfo>> MyAttackersS;
    std::shared_ptr<BaseAssemblyInfo> MyBaseS;
    std::shared_ptr<MovementAssemblyInfo> MyMovementS;
    // When set, the assembled object is a copy of this template.
    engine::Ref<engine::GameObject> MyTemplate;
    std::shared_ptr<SpawnerAssemblyInfo> MySpawnerS;
    std::shared_ptr<TargetAssemblyInfo> MyTargetS;
    std::shared_ptr<UnitVisualScriptInfo> MyUnitVisualS;

    ObjectAssemblyInfo() = default;
    ObjectAssemblyInfo(ObjectType MyObjectType, std::string ObjectId, std::shared_ptr<AIAssemblyInfo> MyAIs,
                       std::vector<std::shared_ptr<AttackAssemblyInfo>> MyAttackersS,
                       std::shared_ptr<BaseAssemblyInfo> MyBaseS, std::shared_ptr<MovementAssemblyInfo> MyMovementS,
                       std::shared_ptr<SpawnerAssemblyInfo> MySpawnerS, std::shared_ptr<TargetAssemblyInfo> MyTargetS,
                       std::shared_ptr<UnitVisualScriptInfo> MyUnitVisualS);

    // Each part record when present and its class name resolves, else none.
    AIAssemblyInfo* MyAI() const;
    BaseAssemblyInfo* MyBase() const;
    MovementAssemblyInfo* MyMovement() const;
    SpawnerAssemblyInfo* MySpawner() const;
    TargetAssemblyInfo* MyTarget() const;
    UnitVisualScriptInfo* MyUnitVisual() const;
    // The attacker records; none when there are none.
    const std::vector<std::shared_ptr<AttackAssemblyInfo>>* MyAttackers() const;

    void SetMyAI(std::shared_ptr<AIAssemblyInfo> v) { MyAIs = std::move(v); }
    void SetMyBase(std::shared_ptr<BaseAssemblyInfo> v) { MyBaseS = std::move(v); }
    void SetMyMovement(std::shared_ptr<MovementAssemblyInfo> v) { MyMovementS = std::move(v); }
    void SetMySpawner(std::shared_ptr<SpawnerAssemblyInfo> v) { MySpawnerS = std::move(v); }
    void SetMyTarget(std::shared_ptr<TargetAssemblyInfo> v) { MyTargetS = std::move(v); }
    void SetMyUnitVisual(std::shared_ptr<UnitVisualScriptInfo> v) { MyUnitVisualS = std::move(v); }
    void SetMyAttackers(std::vector<std::shared_ptr<AttackAssemblyInfo>> v) { MyAttackersS = std::move(v); }

    // Copies the kind, the id and the part records; the AI and view records are shared, and the
    // template is not carried over.
    std::shared_ptr<ObjectAssemblyInfo> Clone() const;
    // A copy of each attacker record; empty when there are none.
    std::vector<std::shared_ptr<AttackAssemblyInfo>> CloneAttackers() const;
};

} // namespace game
