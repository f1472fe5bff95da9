/*
 * Demangles a type name and cuts it down to the bare class name.
 */
#include "engine/storage/RecordTraits.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine::record {

std::string DemangledClassName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && raw ? raw : type.name();
    std::free(raw);
    // Drop template arguments, then namespaces and enclosing classes.
    std::string plain;
    // Template arguments must go before the search for "::", or a::Box<b::Item> would be cut
    // inside its argument; this way it gives Box.
    int depth = 0;
    for (char c : full) {
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0) plain += c;
    }
    size_t colon = plain.rfind("::");
    return colon == std::string::npos ? plain : plain.substr(colon + 2);
}

} // namespace engine::record
