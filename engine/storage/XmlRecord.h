#pragma once
// Records as XML text, in the form of the platform serialiser the stored
// records were made with:
//   <?xml version="1.0" encoding="utf-8"?>
//   <PrototypeData xmlns:xsi="..." xmlns:xsd="...">
//     <MyBasis>                   a nested record or embedded asset
//       <name>Arrows</name>       an asset's ObjectFields come first
//       <hideFlags>None</hideFlags>
//       ...
//     </MyBasis>
//     <MyModes>                   a list: one child per entry, named after its type
//       <string>DamageUp_1</string>
//       <string />
//     </MyModes>
//     <StartDamage>1.5</StartDamage>
//   </PrototypeData>
// The root is named after the record class, fields follow in declaration
// order, enums are written by name (EnumNames), numbers culture-invariant with
// floats that read back exactly, and a field holding nothing (empty optional,
// null pointer) has no element. Reading takes fields by element name, ignores
// elements it does not know and leaves absent fields as they were; a text
// that is not a valid record raises RecordError.
#include <pugixml.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/util/EnumNames.h"
#include "engine/storage/NumberText.h"
#include "engine/storage/RecordError.h"
#include "engine/storage/RecordPath.h"
#include "engine/storage/RecordTraits.h"

namespace engine {

namespace xmlrecord {

using record::Path;

pugi::xml_node StartDocument(pugi::xml_document& doc, const std::string& rootName);
std::string Finish(const pugi::xml_document& doc);
// The root element of `text`, which must be named `rootName`.
pugi::xml_node ParseDocument(pugi::xml_document& doc, std::string_view text, const std::string& rootName);

pugi::xml_node AppendElement(pugi::xml_node parent, std::string_view name);
void SetText(pugi::xml_node element, std::string_view text, const Path& path);
void MarkNil(pugi::xml_node element);
bool IsNil(pugi::xml_node element);
// The character data of an element that must hold no elements.
std::string TextOf(pugi::xml_node element, const Path& path);
// An element that holds elements only (white space between them is fine).
void ExpectElementsOnly(pugi::xml_node element, const Path& path);
[[noreturn]] void Fail(const Path& path, const std::string& what);

bool ParseBool(std::string_view text, bool& out);
template <class I> void ParseIntegerInto(std::string_view text, I& out, const Path& path) {
    if constexpr (std::is_signed_v<I>) {
        auto v = ParseInteger(text);
        if (!v || *v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            *v > static_cast<int64_t>(std::numeric_limits<I>::max()))
            Fail(path, "'" + std::string(text) + "' is not a whole number in range");
        out = static_cast<I>(*v);
    } else {
        auto v = ParseUnsigned(text);
        if (!v || *v > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            Fail(path, "'" + std::string(text) + "' is not a whole number in range");
        out = static_cast<I>(*v);
    }
}

template <class F> void WriteValue(pugi::xml_node e, const F& f, const Path& path);
template <class F> void ReadValue(pugi::xml_node e, F& f, const Path& path);

struct Writer {
    pugi::xml_node node;
    const Path& path;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...) {
        Path p{&path, name};
        if constexpr (record::IsNullable<F>) {
            if (!record::HoldsValue(f)) return;
            WriteValue(AppendElement(node, name), *f, p);
        } else {
            WriteValue(AppendElement(node, name), f, p);
        }
    }
};

template <class T> void WriteRecord(pugi::xml_node e, const T& rec, const Path& path) {
    T& r = const_cast<T&>(rec); // Fields() is one non-const list for writing and reading
    Writer w{e, path};
    if constexpr (record::HasObjectFields<T>) r.ObjectFields(w);
    r.Fields(w);
}

template <class F> void WriteValue(pugi::xml_node e, const F& f, const Path& path) {
    if constexpr (std::is_same_v<F, bool>) {
        SetText(e, f ? "true" : "false", path);
    } else if constexpr (record::IsInteger<F>) {
        if constexpr (std::is_signed_v<F>) SetText(e, FormatInteger(f), path);
        else SetText(e, FormatUnsigned(f), path);
    } else if constexpr (std::is_same_v<F, float>) {
        SetText(e, FormatFloat(f), path);
    } else if constexpr (std::is_same_v<F, double>) {
        SetText(e, FormatDouble(f), path);
    } else if constexpr (std::is_same_v<F, std::string>) {
        SetText(e, f, path);
    } else if constexpr (std::is_enum_v<F>) {
        static_assert(NamedEnum<F>, "declare engine::EnumNames<E> to write this enum by name");
        std::string_view name = ToName(f);
        if (name.empty())
            Fail(path, "value " + std::to_string(static_cast<long long>(f)) + " of " + record::ClassName<F>() +
                           " has no name");
        SetText(e, std::string(name), path);
    } else if constexpr (record::IsVector<F>::value) {
        using V = typename F::value_type;
        const std::string entryName = record::EntryName<V>();
        for (size_t i = 0; i < f.size(); ++i) {
            pugi::xml_node child = AppendElement(e, entryName);
            Path p{&path, entryName, static_cast<long>(i)};
            const V& entry = f[i];
            if constexpr (record::IsNullable<V>) {
                if (record::HoldsValue(entry)) WriteValue(child, *entry, p);
                else MarkNil(child);
            } else {
                WriteValue(child, entry, p);
            }
        }
    } else if constexpr (record::HasFields<F>) {
        WriteRecord(e, f, path);
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be written as XML");
    }
}

struct Reader {
    pugi::xml_node node;
    const Path& path;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...);
};

template <class F> void ReadField(pugi::xml_node e, F& f, const Path& path) {
    if constexpr (record::IsNullable<F>) {
        if (IsNil(e)) {
            f = F{};
            return;
        }
        record::Emplace(f);
        ReadValue(e, *f, path);
    } else {
        ReadValue(e, f, path);
    }
}

template <class F, class... Extra> void Reader::operator()(const char* name, F& f, Extra&&...) {
    pugi::xml_node e = node.child(name);
    if (!e) return;
    Path p{&path, name};
    ReadField(e, f, p);
}

template <class T> void ReadRecord(pugi::xml_node e, T& r, const Path& path) {
    Reader rd{e, path};
    if constexpr (record::HasObjectFields<T>) r.ObjectFields(rd);
    r.Fields(rd);
}

template <class F> void ReadValue(pugi::xml_node e, F& f, const Path& path) {
    if constexpr (std::is_same_v<F, bool>) {
        std::string t = TextOf(e, path);
        if (!ParseBool(t, f)) Fail(path, "'" + t + "' is not true or false");
    } else if constexpr (record::IsInteger<F>) {
        ParseIntegerInto(TextOf(e, path), f, path);
    } else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>) {
        std::string t = TextOf(e, path);
        std::optional<F> v;
        if constexpr (std::is_same_v<F, float>) v = ParseFloat(t);
        else v = ParseDouble(t);
        if (!v) Fail(path, "'" + t + "' is not a number");
        f = *v;
    } else if constexpr (std::is_same_v<F, std::string>) {
        f = TextOf(e, path);
    } else if constexpr (std::is_enum_v<F>) {
        static_assert(NamedEnum<F>, "declare engine::EnumNames<E> to read this enum by name");
        std::string t = TextOf(e, path);
        auto v = FromName<F>(t);
        if (!v) Fail(path, "'" + t + "' is not a " + record::ClassName<F>());
        f = *v;
    } else if constexpr (record::IsVector<F>::value) {
        using V = typename F::value_type;
        ExpectElementsOnly(e, path);
        const std::string entryName = record::EntryName<V>();
        F out;
        long i = 0;
        for (pugi::xml_node child = e.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Path p{&path, entryName, i++};
            if (entryName != child.name()) Fail(p, "entry is named '" + std::string(child.name()) + "'");
            V v{};
            ReadField(child, v, p);
            out.push_back(std::move(v));
        }
        f = std::move(out);
    } else if constexpr (record::HasFields<F>) {
        ExpectElementsOnly(e, path);
        ReadRecord(e, f, path);
    } else {
        static_assert(sizeof(F) == 0, "this field type cannot be read from XML");
    }
}

} // namespace xmlrecord

// The record as XML text; raises RecordError for a value that has no text
// form (an enum value without a name, characters XML cannot hold).
template <class T> std::string WriteXmlRecord(const T& rec) {
    static_assert(record::HasFields<T>, "a record lists its fields with Fields(v)");
    pugi::xml_document doc;
    const std::string rootName = record::ClassName<T>();
    record::Path path{nullptr, rootName};
    xmlrecord::WriteRecord(xmlrecord::StartDocument(doc, rootName), rec, path);
    return xmlrecord::Finish(doc);
}

// Reads `text` into `into`: fields the text holds are replaced, the others kept.
// On an error `into` may be partly changed; read into a scratch record to keep it whole.
template <class T> void ReadXmlRecord(std::string_view text, T& into) {
    static_assert(record::HasFields<T>, "a record lists its fields with Fields(v)");
    pugi::xml_document doc;
    const std::string rootName = record::ClassName<T>();
    record::Path path{nullptr, rootName};
    xmlrecord::ReadRecord(xmlrecord::ParseDocument(doc, text, rootName), into, path);
}

// A new record read from `text`.
template <class T> T ReadXmlRecord(std::string_view text) {
    T rec{};
    ReadXmlRecord(text, rec);
    return rec;
}

} // namespace engine
