#pragma once
// The ranges of numeric fields that content may give, by the type that lists
// the field: a value outside its range is a problem naming the field, and the
// field keeps its default. Every number of an array field (a size, a list of
// counts) is held to the range.
//     LimitField<BoxCollider>("size", 0, 1e6);
// Registered once at start-up beside the types (engine, then game).
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

struct FieldLimit {
    std::string field;
    double min;
    double max;
};

class FieldLimits {
public:
    static void Add(std::type_index type, const std::string& field, double min, double max);
    // The limits of `type`'s own fields; null when it has none.
    static const std::vector<FieldLimit>* For(std::type_index type);
    static const FieldLimit* Find(const std::vector<FieldLimit>* limits, const char* field);
};

template <class T> void LimitField(const std::string& field, double min, double max) {
    FieldLimits::Add(std::type_index(typeid(T)), field, min, max);
}

} // namespace engine
