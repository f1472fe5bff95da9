#include "modules/ModuleCalculation.h"

#include <stdexcept>

namespace game {

ValueLine::ValueLine(std::string_view key, float own)
    : text_(std::string(key) + ModulePrototype::SEP + ModulePrototype::Num(own)) {}

ValueLine::ValueLine(std::string_view key, int own)
    : text_(std::string(key) + ModulePrototype::SEP + std::to_string(own)) {}

void ValueLine::Add(float amount, const ModulePrototype& entry) { Add(ModulePrototype::Num(amount), entry); }

void ValueLine::Add(const std::string& amountText, const ModulePrototype& entry) {
    text_ += ModulePrototype::SEP + amountText + ModulePrototype::MOD + entry.SpriteName();
}

ModuleCalculation::ModuleCalculation(const ModulePrototype& self, const ModuleSet& modules,
                                     std::vector<std::string>& desc, std::vector<ModuleRelation>& relations)
    : self_(self), modules_(modules), desc_(desc), relations_(relations) {
    desc_.clear();
    relations_.clear();
}

void ModuleCalculation::Relate(std::type_index other, bool positive) {
    relations_.emplace_back(ClassOf(self_), other, positive);
}

float ModuleCalculation::Bonus(const std::vector<float>& array, const char* arrayName,
                               const ModulePrototype& partner) const {
    const int index = partner.level - 1;
    if (index < 0 || index >= static_cast<int>(array.size()))
        throw std::out_of_range(self_.name + ": " + arrayName + " has no entry for " + partner.SpriteName() +
                                " of level " + std::to_string(partner.level) + " (" + std::to_string(array.size()) +
                                " entries)");
    return array[static_cast<size_t>(index)];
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
    text += ModulePrototype::NL + levelUpDesc_ + ModulePrototype::NL + notes + ModulePrototype::NL +
            self_.GetCostString(modules_);
    desc_.assign(1, std::move(text));
}

} // namespace game
