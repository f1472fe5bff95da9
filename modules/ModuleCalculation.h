#pragma once
// The work state of one effect calculation, shared by every module class:
// the walk over the set (the module's own first entry passed over, mirrors
// resolved, level raisers counted), the value lines with their contributor
// pieces, the relations, and the assembled text. It lives on the calculation's
// stack, so a calculation never writes into the shared module asset.
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "modules/LevelUp.h"
#include "modules/Mirror.h"
#include "modules/ModulePrototype.h"

namespace game {

// One value line of a description: key, ":", the own value, then one contributor piece
// (":", the amount, "|", the contributing entry's class) per entry that changed the value.
class ValueLine {
public:
    ValueLine(std::string_view key, float own);
    ValueLine(std::string_view key, int own);

    void Add(float amount, const ModulePrototype& entry);
    // A contributor piece whose amount is already text (another number form).
    void Add(const std::string& amountText, const ModulePrototype& entry);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class ModuleCalculation {
public:
    // Starts a calculation of `self` over `modules`: `desc` and `relations` are made new.
    ModuleCalculation(const ModulePrototype& self, const ModuleSet& modules, std::vector<std::string>& desc,
                      std::vector<ModuleRelation>& relations);

    // Runs rule(mode, entry) for every present entry after the module's own first entry, in set
    // order: `mode` is what the entry stands for (the copied module for a mirror that copies
    // one), `entry` the entry itself (its class tags the contributor pieces). Every walked entry
    // is counted for the level-raise piece.
    template <class Rule> void Walk(Rule&& rule);

    // Records (this module's class, `other`, positive).
    void Relate(std::type_index other, bool positive);
    template <class T> void Relate(bool positive) { Relate(std::type_index(typeid(T)), positive); }

    // This module's bonus for `partner`: array[partner level - 1]. An index outside the array is an
    // error of the design data: it is reported (ReportMissingBonus) and counts as 0.
    float Bonus(const std::vector<float>& array, const char* arrayName, const ModulePrototype& partner) const;
    // The same from a table of the code rather than of the asset.
    float CodeBonus(std::span<const float> table, const char* tableName, const ModulePrototype& partner) const;

    // The level-raise piece: "", "|LevelUp|LevelUp", or that and ":x" and the count.
    const std::string& levelUpDesc() const { return levelUpDesc_; }
    int levelsToLevelUp() const { return levelsToLevelUp_; }

    // Writes the family text into desc: class line, tower-bonus piece (unless left out), the
    // value lines, then "\n" level-raise piece "\n" notes "\n" cost piece.
    void Finish(std::initializer_list<const ValueLine*> lines, const std::string& notes = "",
                bool withStats = true);

    const ModulePrototype& self() const { return self_; }
    const ModuleSet& modules() const { return modules_; }

private:
    const ModulePrototype& self_;
    const ModuleSet& modules_;
    std::vector<std::string>& desc_;
    std::vector<ModuleRelation>& relations_;
    bool skipedMyself_ = false;
    std::string levelUpDesc_;
    int levelsToLevelUp_ = 0;
};

template <class Rule> void ModuleCalculation::Walk(Rule&& rule) {
    skipedMyself_ = false;
    levelUpDesc_.clear();
    levelsToLevelUp_ = 0;
    for (size_t i = 0; i < modules_.size(); ++i) {
        const ModulePrototype* entry = modules_[i];
        if (!entry) continue;
        // The first entry of the module's own class stands for the module, whichever asset it is.
        if (!skipedMyself_ && SameClass(*entry, self_)) {
            skipedMyself_ = true;
            continue;
        }
        const ModulePrototype* mode = Mirror::Resolve(modules_, static_cast<int>(i));
        rule(*mode, *entry);
        LevelUp::MakeDescStringForMe(mode, levelsToLevelUp_, levelUpDesc_);
    }
    if (levelsToLevelUp_ > 1) levelUpDesc_ += ":x" + std::to_string(levelsToLevelUp_);
}

// A partner level that a bonus array does not reach.
struct MissingBonus {
    const ModulePrototype* asset = nullptr; // whose array it is; none for a table of the code
    std::string field;                      // the array's name
    const ModulePrototype* partner = nullptr;
    size_t entries = 0;
};

// While it lives, collects every missing bonus the calculations on this thread meet
// (the content check runs the calculations under one). Logs may nest.
class MissingBonusLog {
public:
    MissingBonusLog();
    ~MissingBonusLog();
    MissingBonusLog(const MissingBonusLog&) = delete;
    MissingBonusLog& operator=(const MissingBonusLog&) = delete;

    const std::vector<MissingBonus>& entries() const { return entries_; }

private:
    friend void ReportMissingBonus(MissingBonus gap);
    MissingBonusLog* outer_;
    std::vector<MissingBonus> entries_;
};

// Logs the error naming the asset and hands the gap to the innermost MissingBonusLog.
void ReportMissingBonus(MissingBonus gap);

// A hook handler owning its calculation's effect record: copies of the hook share the record,
// and nothing else can change it. Its identity is the record.
template <class Handler, class Record, class Body>
Handler BindEffect(std::shared_ptr<Record> effect, std::string_view name, Body body) {
    const Record* key = effect.get();
    return Handler(engine::DelegateKey{key, name},
                   [effect = std::move(effect), body](auto&&... args) { body(*effect, args...); });
}

} // namespace game
