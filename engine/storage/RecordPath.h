#pragma once
// Where a writer or reader is inside a record, for error messages:
// "PrototypeData/MyModes[2]". Built on the stack as the walk goes down, so it
// costs nothing until a message needs it.
#include <string>
#include <string_view>

namespace engine::record {

struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    long index = -1; // entry of a list, or -1

    std::string str() const {
        std::string out = parent ? parent->str() : std::string();
        if (index >= 0) return out + "[" + std::to_string(index) + "]";
        if (!out.empty()) out += '/';
        out.append(name);
        return out;
    }
};

} // namespace engine::record
