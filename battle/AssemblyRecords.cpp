/*
 * Resolves component classes by registered name and builds, renames and copies the records the
 * assembler reads. A record stores just the name, and each lookup goes back to the type registry,
 * so a setter has only a string to write. The AI, attack, base, movement and target constructors
 * test their input at once and throw, but setters and direct writes to the public fields are not
 * tested, so a record can stop resolving later. Clone gives null for a record without stats.
 */
#include "battle/AssemblyRecords.h"

#include <stdexcept>

#include "battle/ObjectAssemblyObject.h"
#include "engine/content/TypeRegistry.h"
#include "engine/object/ComponentType.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

namespace game {

namespace {

// Cuts white space at both ends: for " Gun\n" the first kept index is 1 and the last is 3, so 3 -
// 1 + 1 = 3 characters remain, "Gun". Text of nothing but white space gives an empty string; past
// that test the search from the end must find a character.
std::string Trim(const std::string& s) {
    const char* space = " \t\n\r\f\v";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// One message covers both causes, an unknown class and missing stats. It is thrown from within
// constructors, so no half-valid record comes into being.
[[noreturn]] void Refuse(const char* record, const std::string& name) {
    throw std::runtime_error(std::string(record) + ": no component class named '" + name + "', or no stats");
}

} // namespace

const engine::ComponentType* ResolveComponentClass(const std::string& name) {
    const engine::ContentType* t = engine::TypeRegistry::Instance().Find(Trim(name));
    // The registry holds other kinds of content type as well; a name that belongs to one of those
    // resolves to null just like an unknown name.
    return t && t->kind == engine::TypeKind::Component ? t->component : nullptr;
}

// Registered names hold no spaces, so the trimmed and the untrimmed forms of a class name are one.
std::string ComponentClassName(const engine::ComponentType* type) { return type ? Trim(type->name) : std::string(); }

AIAssemblyInfo::AIAssemblyInfo(std::string name) : aIScriptS(std::move(name)) {
    // The test reads the member, because the parameter has already been moved from. The other
    // constructors do the same.
    if (!AIScript()) Refuse("AIAssemblyInfo", aIScriptS);
}
void AIAssemblyInfo::SetAIScript(const engine::ComponentType* type) { aIScriptS = ComponentClassName(type); }

AttackAssemblyInfo::AttackAssemblyInfo(std::string name, std::optional<AttackStats> stats)
    : AttackScriptS(std::move(name)), Stats(std::move(stats)) {
    if (!AttackScript() || !Stats) Refuse("AttackAssemblyInfo", AttackScriptS);
}
void AttackAssemblyInfo::SetAttackScript(const engine::ComponentType* type) { AttackScriptS = ComponentClassName(type); }
std::shared_ptr<AttackAssemblyInfo> AttackAssemblyInfo::Clone() const {
    // Stats is a public field and can be emptied after construction, so it is tested again here.
    if (!Stats) return nullptr;
    // Uses the copy constructor, not the testing one, so a record whose class name no longer
    // resolves is still copied without a throw.
    return std::make_shared<AttackAssemblyInfo>(*this);
}

BaseAssemblyInfo::BaseAssemblyInfo(std::string name, std::optional<BaseStats> stats)
    : BaseScriptS(std::move(name)), Stats(std::move(stats)) {
    // Unlike Refuse, this text names neither the record nor the class.
    if (!BaseScript() || !Stats) throw std::runtime_error("base constructor failed");
}
void BaseAssemblyInfo::SetBaseScript(const engine::ComponentType* type) { BaseScriptS = ComponentClassName(type); }
std::shared_ptr<BaseAssemblyInfo> BaseAssemblyInfo::Clone() const {
    if (!Stats) return nullptr;
    return std::make_shared<BaseAssemblyInfo>(*this);
}

MovementAssemblyInfo::MovementAssemblyInfo(std::string name, std::optional<MovementStats> stats)
    : MovementScriptS(std::move(name)), Stats(std::move(stats)) {
    if (!MovementScript() || !Stats) Refuse("MovementAssemblyInfo", MovementScriptS);
}
void MovementAssemblyInfo::SetMovementScript(const engine::ComponentType* type) {
    MovementScriptS = ComponentClassName(type);
}
std::shared_ptr<MovementAssemblyInfo> MovementAssemblyInfo::Clone() const {
    if (!Stats) return nullptr;
    return std::make_shared<MovementAssemblyInfo>(*this);
}

// No test here, unlike the other records with a class and stats: a spawner record may exist
// without stats or a unit. Assemble looks at both before it initialises the spawner.
SpawnerAssemblyInfo::SpawnerAssemblyInfo(std::string name, std::optional<SpawnerStats> stats,
                                         engine::GameObject* unitToSpawn)
    : SpawnerScriptS(std::move(name)), Stats(std::move(stats)), UnitToSpawn(unitToSpawn) {}
void SpawnerAssemblyInfo::SetSpawnerScript(const engine::ComponentType* type) {
    SpawnerScriptS = ComponentClassName(type);
}
std::shared_ptr<SpawnerAssemblyInfo> SpawnerAssemblyInfo::Clone() const {
    if (!Stats) return nullptr;
    // At this point the copy still refers to the original's unit; the block below replaces that
    // with a unit of its own. With no unit the copy has none either.
    auto copy = std::make_shared<SpawnerAssemblyInfo>(*this);
    if (engine::GameObject* original = UnitToSpawn.get()) {
        engine::GameObject* made = engine::Instantiate(*original, original->transform().parent());
        // The record the object carries is set in code, so Instantiate does not copy it.
        auto* from = original->GetComponent<ObjectAssemblyObject>();
        auto* to = made->GetComponent<ObjectAssemblyObject>();
        // Both objects need the carrier component. If one lacks it, the new unit is left without
        // this record, and Assemble would log that when it reaches the unit.
        if (from && to) to->Info = from->Info;
        copy->UnitToSpawn = made;
    }
    return copy;
}

// Stats stands first because this struct declares it first, and members are initialised in the
// order of declaration.
TargetAssemblyInfo::TargetAssemblyInfo(std::string name, std::optional<TargetStats> stats)
    : Stats(std::move(stats)), TargetScriptS(std::move(name)) {
    if (!TargetScript() || !Stats) Refuse("TargetAssemblyInfo", TargetScriptS);
}
void TargetAssemblyInfo::SetTargetScript(const engine::ComponentType* type) { TargetScriptS = ComponentClassName(type); }
std::shared_ptr<TargetAssemblyInfo> TargetAssemblyInfo::Clone() const {
    if (!Stats) return nullptr;
    return std::make_shared<TargetAssemblyInfo>(*this);
}

// Assemble does not consult this name: it builds the view from Stats and the model that Stats
// names.
void UnitVisualScriptInfo::SetUnitVisualScript(const engine::ComponentType* type) {
    UnitVisualScriptS = ComponentClassName(type);
}

} // namespace game
