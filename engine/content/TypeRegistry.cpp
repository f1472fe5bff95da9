/*
 * Owns the registered content types and finds them by name or by C++ type. Add checks both indexes
 * before it changes anything, so a refused registration leaves the registry as it was, and NameOf
 * falls back to the demangled C++ name for unregistered types.
 */
#include "engine/content/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "engine/content/Asset.h"
#include "engine/object/ComponentType.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(ContentType type) {
    auto byType = byType_.find(type.type);
    auto byName = byName_.find(type.name);
    if (byType != byType_.end() && byName != byName_.end() && byType->second == byName->second) return;
    if (byType != byType_.end())
        throw std::logic_error("content type registered twice: '" + byType->second->name + "' and '" + type.name + "'");
    if (byName != byName_.end())
        throw std::logic_error("content type name '" + type.name + "' registered for two types");
    // Each entry has its own allocation, so the raw pointers in both maps and those returned by
    // Find stay valid when types_ grows.
    auto owned = std::make_unique<ContentType>(std::move(type));
    ContentType* raw = owned.get();
    types_.push_back(std::move(owned));
    byName_[raw->name] = raw;
    byType_.emplace(raw->type, raw);
}

const ContentType* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ContentType* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const ContentType* t = Instance().Find(type)) return t->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Messages read better without the namespaces.
    size_t colon = out.rfind("::");
    // "engine::SampleAsset" becomes "SampleAsset". Template names stay whole, since the last "::"
    // may lie inside the arguments: "engine::Ref<engine::GameObject>" would be cut to
    // "GameObject>".
    if (colon != std::string::npos && out.find('<') == std::string::npos) out.erase(0, colon + 2);
    return out;
}

} // namespace engine
