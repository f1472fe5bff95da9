#pragma once
// The records that name a battle object's parts for the assembler: each names a
// component class by its registered type name and carries the part's stat record.
// A missing stat record is an empty optional.
#include <memory>
#include <optional>
#include <string>

#include "battle/StatRecords.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
struct ComponentType;
}

namespace game {

// The component class registered under the trimmed name, or none.
const engine::ComponentType* ResolveComponentClass(const std::string& name);
// The registered name of a class; "" for none.
std::string ComponentClassName(const engine::ComponentType* type);

struct AIAssemblyInfo {
    std::string aIScriptS;

    // Throws when the name names no class.
    explicit AIAssemblyInfo(std::string aIScriptS);

    const engine::ComponentType* AIScript() const { return ResolveComponentClass(aIScriptS); }
    void SetAIScript(const engine::ComponentType* type);
};

struct AttackAssemblyInfo {
    std::string AttackScriptS;
    std::optional<AttackStats> Stats;

    // Throws when the name names no class or the stats are missing.
    AttackAssemblyInfo(std::string AttackScriptS, std::optional<AttackStats> Stats);

    const engine::ComponentType* AttackScript() const { return ResolveComponentClass(AttackScriptS); }
    void SetAttackScript(const engine::ComponentType* type);
    // A copy with its own stats; none without stats.
    std::shared_ptr<AttackAssemblyInfo> Clone() const;
};

struct BaseAssemblyInfo {
    std::string BaseScriptS;
    std::optional<BaseStats> Stats;

    // Throws "base constructor failed" when the name names no class or the stats are missing.
    BaseAssemblyInfo(std::string BaseScriptS, std::optional<BaseStats> Stats);

    const engine::ComponentType* BaseScript() const { return ResolveComponentClass(BaseScriptS); }
    // Stores the name untrimmed.
    void SetBaseScript(const engine::ComponentType* type);
    std::shared_ptr<BaseAssemblyInfo> Clone() const;
};

struct MovementAssemblyInfo {
    std::string MovementScriptS;
    std::optional<MovementStats> Stats;

    MovementAssemblyInfo(std::string MovementScriptS, std::optional<MovementStats> Stats);

    const engine::ComponentType* MovementScript() const { return ResolveComponentClass(MovementScriptS); }
    void SetMovementScript(const engine::ComponentType* type);
    std::shared_ptr<MovementAssemblyInfo> Clone() const;
};

struct SpawnerAssemblyInfo {
    std::string SpawnerScriptS;
    std::optional<SpawnerStats> Stats;
    // An object whose ObjectAssemblyObject carries the record of what the spawner releases.
    engine::Ref<engine::GameObject> UnitToSpawn;

    SpawnerAssemblyInfo() = default;
    SpawnerAssemblyInfo(std::string SpawnerScriptS, std::optional<SpawnerStats> Stats,
                        engine::GameObject* UnitToSpawn);

    const engine::ComponentType* SpawnerScript() const { return ResolveComponentClass(SpawnerScriptS); }
    void SetSpawnerScript(const engine::ComponentType* type);
    // Also copies UnitToSpawn into a new object under the same parent, which the copy refers to.
    std::shared_ptr<SpawnerAssemblyInfo> Clone() const;
};

struct TargetAssemblyInfo {
    std::optional<TargetStats> Stats;
    std::string TargetScriptS;

    TargetAssemblyInfo(std::string TargetScriptS, std::optional<TargetStats> Stats);

    const engine::ComponentType* TargetScript() const { return ResolveComponentClass(TargetScriptS); }
    // Stores the name untrimmed.
    void SetTargetScript(const engine::ComponentType* type);
    std::shared_ptr<TargetAssemblyInfo> Clone() const;
};

struct UnitVisualScriptInfo {
    std::string UnitVisualScriptS;
    std::optional<UnitVisualStats> Stats;

    explicit UnitVisualScriptInfo(std::optional<UnitVisualStats> Stats) : Stats(std::move(Stats)) {}

    const engine::ComponentType* UnitVisualScript() const { return ResolveComponentClass(UnitVisualScriptS); }
    void SetUnitVisualScript(const engine::ComponentType* type);
};

} // namespace game
