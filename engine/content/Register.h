/*
 * Builds the registry entry for a C++ type and adds it to the TypeRegistry. The templates wrap
 * ReadFields and WriteFields in captureless lambdas, which become plain function pointers, so a
 * reader that knows only the registered name can still handle the concrete type.
 */
#pragma once
// Declaring a content type is one line in a registration function, beside the
// type's Fields():
//     RegisterComponent<TowerBase>("TowerBase");
//     RegisterAsset<Basis>("Basis");
//     RegisterRecord<SpawnWaveItem>("SpawnWaveItem");
// Call registration functions once at start-up (app, tools, test fixture).
#include <memory>
#include <string>
#include <type_traits>

#include "engine/content/FieldReader.h"
#include "engine/content/FieldWriter.h"
#include "engine/content/TypeRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/ComponentType.h"

namespace engine {

template <class T> void RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    ComponentType& type = ComponentTypeOf<T>();
    ContentType t{TypeKind::Component, name, std::type_index(typeid(T))};
    t.component = &type;
    t.readComponent = [](Component& c, const Json& j, ReadContext& ctx) { ReadFields(static_cast<T&>(c), j, ctx); };
    // Fields() is one non-const member for reading and writing alike, hence the const_cast. The
    // downcast holds only for an object that really is a T, so callers must pair the entry with
    // its own type.
    t.writeComponent = [](const Component& c, WriteContext& ctx) {
        return WriteFields(const_cast<T&>(static_cast<const T&>(c)), ctx);
    };
    TypeRegistry::Instance().Add(std::move(t));
    type.name = name;
}

template <class T> void RegisterAsset(const std::string& name) {
    static_assert(std::is_base_of_v<Asset, T>, "data assets derive from engine::Asset");
    ContentType t{TypeKind::Asset, name, std::type_index(typeid(T))};
    t.createAsset = []() -> std::unique_ptr<Asset> {
        // An abstract type, or one without a default constructor, can still be registered, but
        // createAsset gives null for it; `if constexpr` keeps make_unique from being compiled for
        // such a T.
        if constexpr (std::is_abstract_v<T> || !std::is_default_constructible_v<T>) return nullptr;
        else return std::make_unique<T>();
    };
    t.readAsset = [](Asset& a, const Json& j, ReadContext& ctx) { ReadFields(static_cast<T&>(a), j, ctx); };
    t.writeAsset = [](const Asset& a, WriteContext& ctx) {
        return WriteFields(const_cast<T&>(static_cast<const T&>(a)), ctx);
    };
    TypeRegistry::Instance().Add(std::move(t));
}

template <class T> void RegisterRecord(const std::string& name) {
    static_assert(detail::HasFields<T>, "a record lists its fields with Fields(v)");
    TypeRegistry::Instance().Add(ContentType{TypeKind::Record, name, std::type_index(typeid(T))});
}

} // namespace engine
