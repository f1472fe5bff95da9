/*
 * Gathers what one module's effect calculation has to report: value lines with their contributor
 * pieces, relations, and the finished description. The constructor empties the caller's output
 * vectors, Walk then runs the module's rule over the other entries, and the rule reads bonuses
 * through Bonus or CodeBonus. Finish comes after Walk, since the level-raise piece it writes is
 * built there. A partner level without a bonus is logged, counts as 0, and also reaches the
 * innermost MissingBonusLog alive on the thread.
 */
#include "modules/ModuleCalculation.h"

#include "engine/util/Log.h"

namespace game {

ValueLine::ValueLine(std::string_view key, float own)
    : text_(std::string(key) + ModulePrototype::SEP + ModulePrototype::Num(own)) {}

ValueLine::ValueLine(std::string_view key, int own)
    : text_(std::string(key) + ModulePrototype::SEP + std::to_string(own)) {}

void ValueLine::Add(float amount, const ModulePrototype& entry) { Add(ModulePrototype::Num(amount), entry); }

// A line made from key "Damage" and own value 2 becomes "Damage:2:3|DamageUp" after adding "3" for
// a DamageUp entry. The class is that of the entry passed in, so a rule that passes the mirror
// itself tags the piece "Mirror".
void ValueLine::Add(const std::string& amountText, const ModulePrototype& entry) {
    text_ += ModulePrototype::SEP + amountText + ModulePrototype::MOD + entry.SpriteName();
}

ModuleCalculation::ModuleCalculation(const ModulePrototype& self, const ModuleSet& modules,
                                     std::vector<std::string>& desc, std::vector<ModuleRelation>& relations)
    : self_(self), modules_(modules), desc_(desc), relations_(relations) {
    // Both vectors belong to the caller and are held by reference, so they must outlive this
    // object. Emptying them lets a caller reuse them without keeping earlier results.
    desc_.clear();
    relations_.clear();
}

void ModuleCalculation::Relate(std::type_index other, bool positive) {
    relations_.emplace_back(ClassOf(self_), other, positive);
}

float ModuleCalculation::Bonus(const std::vector<float>& array, const char* arrayName,
                               const ModulePrototype& partner) const {
    const int index = partner.level - 1;
    // Level 1 reads element 0. Level 0 gives index -1, which the signed test catches before the
    // cast could turn it into a huge size_t.
    if (index >= 0 && index < static_cast<int>(array.size())) return array[static_cast<size_t>(index)];
    ReportMissingBonus({&self_, arrayName, &partner, array.size()});
    return 0;
}

float ModuleCalculation::CodeBonus(std::span<const float> table, const char* tableName,
                                   const ModulePrototype& partner) const {
    const int index = partner.level - 1;
    if (index >= 0 && index < static_cast<int>(table.size())) return table[static_cast<size_t>(index)];
    // The null asset marks a table of the code, and ReportMissingBonus words its message by it.
    ReportMissingBonus({nullptr, tableName, &partner, table.size()});
    return 0;
}

namespace {
// Head of this thread's chain of living logs, linked through outer_; null means gaps are only
// written to the error log.
thread_local MissingBonusLog* innermost = nullptr;
}

MissingBonusLog::MissingBonusLog() : outer_(innermost) { innermost = this; }

// Logs must end in the reverse order of their creation, on the thread that made them, as nested
// locals do. Otherwise this would put back the wrong head.
MissingBonusLog::~MissingBonusLog() { innermost = outer_; }

void ReportMissingBonus(MissingBonus gap) {
    const std::string owner = gap.asset ? "module '" + gap.asset->name + "': " + gap.field : "the code's " + gap.field;
    const std::string partner = gap.partner ? gap.partner->SpriteName() + " of level " +
                                                  std::to_string(gap.partner->level) + " ('" + gap.partner->name + "')"
                                            : "a partner";
    engine::Log::Error(owner, " has no entry for ", partner, " (", gap.entries,
                       " entries); counted as 0");
    // The move comes last because the message above still reads the gap. Outer logs don't receive
    // a copy.
    if (innermost) innermost->entries_.push_back(std::move(gap));
}

void ModuleCalculation::Finish(std::initializer_list<const ValueLine*> lines, const std::string& notes,
                               bool withStats) {
    std::string text = self_.SpriteName() + ModulePrototype::NL;
    if (withStats) text += self_.GetBasicStatsString(modules_);
    bool first = true;
    for (const ValueLine* line : lines) {
        if (!first) text += ModulePrototype::NL;
        text += line->text();
        first = false;
    }
    // These newlines are written even when a piece is empty, so the level-raise, notes and cost
    // pieces keep their places in the text.
    text += ModulePrototype::NL + levelUpDesc_ + ModulePrototype::NL + notes + ModulePrototype::NL +
            self_.GetCostString(modules_);
    desc_.assign(1, std::move(text));
}

} // namespace game
