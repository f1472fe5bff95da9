#pragma once
// What the record writers and readers need to know about a field's type.
// A record lists its fields once:
//     template <class V> void Fields(V& v) { v("Level", Level); v("Stars", Stars); }
// A data asset embedded in a record adds the engine object's own properties,
// written before its fields:
//     template <class V> void ObjectFields(V& v) { v("name", name); v("hideFlags", hideFlags); }
// The element or class name of a record is its class name without namespaces;
// a type may set another with `static constexpr const char* kRecordName`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/storage/Embedded.h"

namespace engine {

namespace record {

// Accepts any field and does nothing; used to ask whether a type lists fields.
struct NullVisitor {
    template <class F, class... Extra> void operator()(const char*, F&, Extra&&...) {}
};

template <class T>
concept HasFields = requires(T& t, NullVisitor& v) { t.Fields(v); };
template <class T>
concept HasObjectFields = requires(T& t, NullVisitor& v) { t.ObjectFields(v); };

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsUniquePtr : std::false_type {};
template <class T, class D> struct IsUniquePtr<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T> struct IsEmbedded : std::false_type {};
template <class T> struct IsEmbedded<Embedded<T>> : std::true_type {};

// A field that may hold nothing; nothing is written for it.
template <class T>
constexpr bool IsNullable =
    IsOptional<T>::value || IsUniquePtr<T>::value || IsSharedPtr<T>::value || IsEmbedded<T>::value;

template <class T>
constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                           !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

// The class name of T without namespaces or template arguments.
std::string DemangledClassName(const std::type_info& type);

template <class T> std::string ClassName() {
    if constexpr (requires { T::kRecordName; }) return std::string(T::kRecordName);
    else return DemangledClassName(typeid(T));
}

template <class T> struct NullableTarget { using type = T; };
template <class T> struct NullableTarget<std::optional<T>> { using type = T; };
template <class T, class D> struct NullableTarget<std::unique_ptr<T, D>> { using type = T; };
template <class T> struct NullableTarget<std::shared_ptr<T>> { using type = T; };
template <class T> struct NullableTarget<Embedded<T>> { using type = T; };

// The name of a list entry of type T: the schema name of a simple type, else the class name.
template <class T> std::string EntryName() {
    using U = typename NullableTarget<T>::type;
    if constexpr (std::is_same_v<U, std::string>) return "string";
    else if constexpr (std::is_same_v<U, bool>) return "boolean";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, double>) return "double";
    else if constexpr (std::is_same_v<U, int32_t>) return "int";
    else if constexpr (std::is_same_v<U, int64_t>) return "long";
    else if constexpr (std::is_same_v<U, uint32_t>) return "unsignedInt";
    else if constexpr (std::is_same_v<U, uint64_t>) return "unsignedLong";
    else if constexpr (std::is_same_v<U, int16_t>) return "short";
    else if constexpr (std::is_same_v<U, uint8_t>) return "unsignedByte";
    else if constexpr (IsVector<U>::value) static_assert(!IsVector<U>::value, "lists of lists are not supported");
    else return ClassName<U>();
}

// Makes an object for a nullable field to read into.
template <class P> void Emplace(P& p) {
    using T = typename NullableTarget<P>::type;
    if constexpr (IsOptional<P>::value || IsEmbedded<P>::value) p.emplace();
    else if constexpr (IsUniquePtr<P>::value) p = std::make_unique<T>();
    else p = std::make_shared<T>();
}

template <class P> bool HoldsValue(const P& p) {
    if constexpr (IsOptional<P>::value) return p.has_value();
    else return p != nullptr;
}

} // namespace record

} // namespace engine
