/*
 * Keeps one process-wide table of numeric ranges by C++ type: Add fills it at start-up, and a
 * reader fetches a type's list once with For, then searches it by field name with Find.
 */
#include "engine/content/FieldLimits.h"

#include <unordered_map>

namespace engine {
namespace {
std::unordered_map<std::type_index, std::vector<FieldLimit>>& Table() {
    // Built on first use, so registration works even during static initialisation.
    static std::unordered_map<std::type_index, std::vector<FieldLimit>> table;
    return table;
}
} // namespace

void FieldLimits::Add(std::type_index type, const std::string& field, double min, double max) {
    auto& list = Table()[type];
    for (FieldLimit& l : list)
        if (l.field == field) {
            l.min = min;
            l.max = max;
            return;
        }
    list.push_back({field, min, max});
}

// The list's address survives the addition of other types, as unordered_map does not move its
// elements.
const std::vector<FieldLimit>* FieldLimits::For(std::type_index type) {
    auto& table = Table();
    auto it = table.find(type);
    return it == table.end() ? nullptr : &it->second;
}

const FieldLimit* FieldLimits::Find(const std::vector<FieldLimit>* limits, const char* field) {
    if (!limits) return nullptr;
    for (const FieldLimit& l : *limits)
        if (l.field == field) return &l;
    return nullptr;
}

} // namespace engine
