#pragma once
// Records as compact JSON: one object whose members are the fields in
// declaration order, no white space, enums as their numbers, floats in the
// shortest form that reads back exactly, nested records as objects, lists as
// arrays, and no member for a field that holds nothing. Reading takes members
// by name, ignores members it does not know and leaves absent fields as they
// were; a text that is not a valid record raises RecordError.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/util/EnumNames.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/RecordPath.h"
#include "engine/storage/RecordTraits.h"

namespace engine {

// Members keep their insertion order, and numbers are single floats so that
// they are written in the short form a float needs.
using RecordJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                        std::uint64_t, float>;

namespace jsonrecord {

using record::Path;

[[noreturn]] void Fail(const Path& path, const std::string& what);
std::string Dump(const RecordJson& j, const Path& root);
RecordJson Parse(std::string_view text, const Path& root);

template <class F> RecordJson ToJson(const F& f, const Path& path);
template <class F> void FromJson(const RecordJson& j, F& f, const Path& path);

struct Writer {
    RecordJson& object;
    const Path& path;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...) {
        Path p{&path, name};
        if constexpr (record::IsNullable<F>) {
            if (record::HoldsValue(f)) object[name] = ToJson(*f, p);
        } else {
            object[name] = ToJson(f, p);
        }
    }
};

template <class T> RecordJson RecordToJson(const T& rec, const Path& path) {
    T& r = const_cast<T&>(rec); // Fields() is one non-const list for writing and reading
    RecordJson object = RecordJson::object();
    Writer w{object, path};
    if constexpr (record::HasObjectFields<T>) r.ObjectFields(w);
    r.Fields(w);
    return object;
}

template <class F> RecordJson ToJson(const F& f, const Path& path) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::string>) {
        return RecordJson(f);
    } else if constexpr (record::IsInteger<F>) {
        return RecordJson(f);
    } else if constexpr (std::is_same_v<F, float>) {
        if (!std::isfinite(f)) Fail(path, "JSON has no form for " + std::to_string(f));
        return RecordJson(f);
    } else if constexpr (std::is_enum_v<F>) {
        return RecordJson(static_cast<std::underlying_type_t<F>>(f));
    } else if constexpr (record::IsVector<F>::value) {
        using V = typename F::value_type;
        static_assert(!record::IsNullable<V>, "JSON lists cannot hold empty entries");
        RecordJson array = RecordJson::array();
        const std::string entryName = record::EntryName<V>(); // the path keeps a view of it
        for (size_t i = 0; i < f.size(); ++i) {
            Path p{&path, entryName, static_cast<long>(i)};
            const V& entry = f[i];
            array.push_back(ToJson(entry, p));
        }
        return array;
    } else if constexpr (record::HasFields<F>) {
        return RecordToJson(f, path);
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be written as JSON (doubles included: use float)");
    }
}

struct Reader {
    const RecordJson& object;
    const Path& path;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...) {
        auto it = object.find(name);
        if (it == object.end()) return;
        Path p{&path, name};
        if constexpr (record::IsNullable<F>) {
            if (it->is_null()) {
                f = F{};
                return;
            }
            record::Emplace(f);
            FromJson(*it, *f, p);
        } else {
            FromJson(*it, f, p);
        }
    }
};

template <class T> void RecordFromJson(const RecordJson& j, T& r, const Path& path) {
    if (!j.is_object()) Fail(path, "is not an object");
    Reader rd{j, path};
    if constexpr (record::HasObjectFields<T>) r.ObjectFields(rd);
    r.Fields(rd);
}

template <class I> void IntegerFromJson(const RecordJson& j, I& out, const Path& path) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(path, "number out of range");
        out = static_cast<I>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<I>::max()))
                Fail(path, "number out of range");
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                Fail(path, "number out of range");
        }
        out = static_cast<I>(v);
    } else {
        Fail(path, "is not a whole number");
    }
}

template <class F> void FromJson(const RecordJson& j, F& f, const Path& path) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!j.is_boolean()) Fail(path, "is not true or false");
        f = j.get<bool>();
    } else if constexpr (record::IsInteger<F>) {
        IntegerFromJson(j, f, path);
    } else if constexpr (std::is_same_v<F, float>) {
        if (!j.is_number()) Fail(path, "is not a number");
        float v = j.get<float>();
        if (!std::isfinite(v)) Fail(path, "number out of range");
        f = v;
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!j.is_string()) Fail(path, "is not a string");
        f = j.get<std::string>();
    } else if constexpr (std::is_enum_v<F>) {
        std::underlying_type_t<F> v{};
        IntegerFromJson(j, v, path);
        // A number that names no value (mission type 77) is no value of the enum.
        if constexpr (NamedEnum<F>)
            if (ToName(static_cast<F>(v)).empty())
                Fail(path, std::to_string(static_cast<long long>(v)) + " is not a " + record::ClassName<F>());
        f = static_cast<F>(v);
    } else if constexpr (record::IsVector<F>::value) {
        using V = typename F::value_type;
        if (!j.is_array()) Fail(path, "is not a list");
        F out;
        const std::string entryName = record::EntryName<V>(); // the path keeps a view of it
        for (size_t i = 0; i < j.size(); ++i) {
            Path p{&path, entryName, static_cast<long>(i)};
            V v{};
            FromJson(j[i], v, p);
            out.push_back(std::move(v));
        }
        f = std::move(out);
    } else if constexpr (record::HasFields<F>) {
        RecordFromJson(j, f, path);
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be read from JSON (doubles included: use float)");
    }
}

} // namespace jsonrecord

// The record as compact JSON; raises RecordError for a value JSON cannot hold
// (a float that is not finite, a string that is not UTF-8).
template <class T> std::string WriteJsonRecord(const T& rec) {
    static_assert(record::HasFields<T>, "a record lists its fields with Fields(v)");
    const std::string rootName = record::ClassName<T>();
    record::Path path{nullptr, rootName};
    return jsonrecord::Dump(jsonrecord::RecordToJson(rec, path), path);
}

// Reads `text` into `into`: members the text holds are replaced, the others kept.
// On an error `into` may be partly changed; read into a scratch record to keep it whole.
template <class T> void ReadJsonRecord(std::string_view text, T& into) {
    static_assert(record::HasFields<T>, "a record lists its fields with Fields(v)");
    const std::string rootName = record::ClassName<T>();
    record::Path path{nullptr, rootName};
    jsonrecord::RecordFromJson(jsonrecord::Parse(text, path), into, path);
}

template <class T> T ReadJsonRecord(std::string_view text) {
    T rec{};
    ReadJsonRecord(text, rec);
    return rec;
}

} // namespace engine
