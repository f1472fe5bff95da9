#pragma once
// The content type registry: every component, data-asset and plain-record type
// that content files name, by its registered type name. Filled once at start-up
// by explicit registration functions (RegisterEngineTypes, the game's own), so
// nothing depends on static initialisers surviving the link of a static library.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/JsonFwd.h"

namespace engine {

class Asset;
class Component;
struct ComponentType;
class ReadContext;
class WriteContext;

enum class TypeKind { Component, Asset, Record };

struct ContentType {
    TypeKind kind;
    std::string name;
    std::type_index type;
    // Components
    const ComponentType* component = nullptr;
    void (*readComponent)(Component&, const Json&, ReadContext&) = nullptr;
    Json (*writeComponent)(const Component&, WriteContext&) = nullptr;
    // Assets
    std::unique_ptr<Asset> (*createAsset)() = nullptr;
    void (*readAsset)(Asset&, const Json&, ReadContext&) = nullptr;
    Json (*writeAsset)(const Asset&, WriteContext&) = nullptr;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registering a type again under the same name does nothing; another name for the
    // same type, or the same name for another type, is a programming error (logic_error).
    void Add(ContentType type);

    const ContentType* Find(std::string_view name) const;
    const ContentType* Find(std::type_index type) const;
    template <class T> const ContentType* Find() const { return Find(std::type_index(typeid(T))); }
    const std::vector<std::unique_ptr<ContentType>>& All() const { return types_; }

    // The registered name of T, else its readable C++ name (for messages).
    template <class T> static std::string NameOf() { return NameOf(std::type_index(typeid(T))); }
    static std::string NameOf(std::type_index type);

private:
    std::vector<std::unique_ptr<ContentType>> types_;
    std::unordered_map<std::string, ContentType*> byName_;
    std::unordered_map<std::type_index, ContentType*> byType_;
};

} // namespace engine
