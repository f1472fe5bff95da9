/*
 * Turns parsed JSON into C++ values, choosing the conversion at compile time from the field's
 * type. ReadFields passes a visitor to the target's Fields; the visitor finds each listed name in
 * the JSON, checks its range and calls ReadValue, which recurses through arrays and records.
 * Afterwards ReadFields reports members that no field claimed. Problems go to the ReadContext
 * instead of ending the read, so one pass can report several. Object paths are resolved later
 * through the context, which means the fields holding them must stay at the same address until
 * then.
 */
#pragma once
// Sets editor fields from JSON. A type lists its fields once with
//     template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); ... }
// Field kinds and their JSON forms:
//   bool, integers, floats, std::string       true, 3, 0.5, "text"
//   enumerations (engine::EnumNames<E>)       "Fire"
//   Vector2, Vector3                          [x, y], [x, y, z]
//   Quaternion                                [x, y, z] Euler angles in degrees
//   Color                                     [r, g, b], [r, g, b, a] or "#rrggbb", "#rrggbbaa"
//   std::vector<X>, std::array<X, N>          [ ... ] (an array must have exactly N entries)
//   Ref<GameObject>, Ref<T> (components)      "Root/Child" (an object path of the file),
//                                             {"template": "Models/hpBar"}, or null
//   T* where T derives from Asset             "name" (of type T), "Type/name", or null
//   std::shared_ptr<T>, T an Asset            as T* (the shared instance; content keeps it alive)
//   std::shared_ptr<T>, T with Load(name)     "name", passed to T::Load (sound clips), or null
//   plain records (types with Fields)         { "field": value, ... }
// Absent fields keep their defaults; unknown fields and wrong kinds are problems.
#include <array>
#include <cmath>
#include <cstdio>
#include <concepts>
#include <memory>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/FieldLimits.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/object/FieldCopy.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Math.h"

namespace engine {

namespace detail {
// Tested with FieldRecorder as a sample visitor: a type counts as a record when its Fields accepts
// one.
template <class T>
concept HasFields = requires(T& t, FieldRecorder& r) { t.Fields(r); };
template <class T> struct IsAssetPointer : std::false_type {};
// Const is stripped, so const T* fields count too. The asset type must be complete here, since
// is_base_of cannot judge a forward declaration.
template <class T> struct IsAssetPointer<T*> : std::is_base_of<Asset, std::remove_const_t<T>> {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
concept LoadableByName = requires(const std::string& n) {
    { T::Load(n) } -> std::convertible_to<std::shared_ptr<T>>;
};
// Depends on the template parameter, so the static_asserts using it fire only when an unsupported
// type is really instantiated, not when the header is parsed.
template <class> inline constexpr bool kUnsupportedField = false;
} // namespace detail

// How a JSON value reads in a message: null, true, 3, "text", an array, an object.
inline std::string DescribeJson(const Json& j) {
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    std::string s = j.dump();
    // Keeps messages short: a dump of 41 or more bytes becomes 37 bytes plus "...", 40 in all.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Declared ahead because the visitor, ReadValue and ReadFields call one another.
template <class F> void ReadValue(const Json& j, F& f, ReadContext& ctx);

template <class T> void ReadFields(T& target, const Json& j, ReadContext& ctx);

namespace detail {

// Whether every number in `j` (an array's entries included) lies within the limit; reports the first that does not.
inline bool WithinLimit(const Json& j, const FieldLimit& limit, ReadContext& ctx) {
    // Both ends of the range are included. A value that is neither number nor array falls through
    // to true, leaving ReadValue to report the wrong kind, so the user gets one message instead of
    // two.
    if (j.is_number()) {
        const double v = j.get<double>();
        if (v >= limit.min && v <= limit.max) return true;
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", limit.min, limit.max);
        ctx.Error(j.dump() + " is out of range: expected " + range);
        return false;
    }
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) {
            // Held in a named variable so that the entry's index is in place while the nested
            // check may report.
            auto scope = ctx.Index(i);
            if (!WithinLimit(j[i], limit, ctx)) return false;
        }
    return true;
}

// Passed to a type's Fields, it is called once per listed field. The names are kept as bare
// pointers, so they must outlive the visitor, as string literals do. Extra arguments a type gives
// with a field are accepted and ignored.
struct FieldReadVisitor {
    const Json& object;
    ReadContext& ctx;
    std::vector<const char*> names;
    const std::vector<FieldLimit>* limits = nullptr;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...) {
        // Recorded before the lookup, so that names holds the full list of fields, whether or not
        // the JSON has them.
        names.push_back(name);
        auto it = object.find(name);
        if (it == object.end()) return;
        auto scope = ctx.Field(name);
        // The range is checked before conversion, so a refused value never reaches the field and
        // its default stays.
        if (const FieldLimit* limit = FieldLimits::Find(limits, name); limit && !WithinLimit(*it, *limit, ctx)) return;
        ReadValue(*it, f, ctx);
    }
};

// A number a single-precision field can hold: a larger one would become infinite.
inline bool FitsFloat(const Json& j, ReadContext& ctx) {
    // Only numbers stored as floating point need the test: the largest 64-bit integer, about
    // 1.8e19, is far below the float maximum of about 3.4e38. A value such as 1e39 is refused.
    // Other kinds pass and are left to the caller's own check.
    if (j.is_number_float() && std::abs(j.get<double>()) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.Error(j.dump() + " is out of range for a single-precision number");
        return false;
    }
    if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Index(i);
            if (!FitsFloat(j[i], ctx)) return false;
        }
    return true;
}

inline bool ReadFloats(const Json& j, float* out, size_t n) {
    // Checks the count and every entry's kind before writing anything, so on failure `out` is
    // untouched.
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) return false;
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
}

// Points the field at the object or at one of its components. Returns an empty string on success
// and otherwise the problem text, so that immediate and deferred callers can each report it in
// their own way.
template <class T> std::string AssignReference(Ref<T>& field, GameObject& go, const std::string& what) {
    if constexpr (std::is_same_v<T, GameObject>) {
        field = &go;
        return {};
    } else {
        for (const auto& c : go.components()) {
            // A component already marked for destruction would leave the reference dangling soon,
            // so it is passed over.
            if (c->IsPendingDestroy()) continue;
            // The cast lets a field of a base type take a derived component; with several matches,
            // the first in component order wins.
            if (auto* t = dynamic_cast<T*>(c.get())) {
                field = t;
                return {};
            }
        }
        return what + " has no " + TypeRegistry::NameOf<T>();
    }
}

template <class T> void ReadReference(const Json& j, Ref<T>& field, ReadContext& ctx) {
    if (j.is_null()) {
        field = nullptr;
    } else if (j.is_string()) {
        std::string path = j.get<std::string>();
        // The deferred callback writes through this address, so the owner must not move or
        // reallocate before it runs. The path is captured by value because the JSON need not live
        // that long.
        Ref<T>* target = &field;
        ctx.DeferReference(path, [target, path](GameObject& go) {
            return AssignReference(*target, go, "object '" + path + "'");
        });
    } else if (j.is_object() && j.size() == 1 && j.contains("template") && j["template"].is_string()) {
        std::string path = j["template"].get<std::string>();
        // Unlike an object path, a template is loaded at once and its root assigned directly. A
        // null root leaves the field as it was.
        if (GameObject* root = ctx.LoadTemplate(path)) {
            std::string problem = AssignReference(field, *root, "template '" + path + "'");
            if (!problem.empty()) ctx.Error(problem);
        }
    } else {
        ctx.Error("expected an object path, {\"template\": path} or null, got " + DescribeJson(j));
    }
}

template <class T> void ReadAssetReference(const Json& j, T*& field, ReadContext& ctx) {
    using A = std::remove_const_t<T>;
    if (j.is_null()) {
        field = nullptr;
        return;
    }
    if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
        ctx.Error("expected an asset name, \"Type/name\" or null, got " + DescribeJson(j));
        return;
    }
    const std::string& text = j.get_ref<const std::string&>();
    std::string type, name;
    size_t slash = text.find('/');
    // Split at the first slash only: "Texture/ui/icon" gives type "Texture" and name "ui/icon".
    if (slash != std::string::npos) {
        type = text.substr(0, slash);
        name = text.substr(slash + 1);
    } else {
        // A bare name takes its type from the field, which works only if that exact type is
        // registered as an asset. A field of a common base type therefore needs the long form.
        const ContentType* own = TypeRegistry::Instance().Find<A>();
        if (!own || own->kind != TypeKind::Asset) {
            ctx.Error("give the asset as \"Type/name\": " + TypeRegistry::NameOf<A>() + " is not an asset type");
            return;
        }
        type = own->name;
        name = text;
    }
    Asset* asset = ctx.LoadAsset(type, name);
    if (!asset) return;
    // A "Type/" prefix may name a type other than the field's, so the loaded asset must prove that
    // it fits before it is assigned.
    A* typed = dynamic_cast<A*>(asset);
    if (!typed) {
        ctx.Error("asset '" + type + "/" + name + "' is not a " + TypeRegistry::NameOf<A>());
        return;
    }
    field = typed;
}

} // namespace detail

// Branch order matters: bool is also an integral type, so it must be handled before the integers.
// Scalar branches assign only after their checks succeed, which is how a bad value leaves the
// default in place.
template <class F> void ReadValue(const Json& j, F& f, ReadContext& ctx) {
    if constexpr (std::is_same_v<F, bool>) {
        if (!j.is_boolean()) return ctx.Error("expected true or false, got " + DescribeJson(j));
        f = j.get<bool>();
    } else if constexpr (std::is_enum_v<F>) {
        static_assert(NamedEnum<F>, "an enumeration field needs engine::EnumNames<E>");
        std::optional<F> v;
        if (j.is_string()) v = FromName<F>(j.get_ref<const std::string&>());
        if (!v) return ctx.Error("expected one of " + EnumNameList<F>() + ", got " + DescribeJson(j));
        f = *v;
    } else if constexpr (std::is_integral_v<F>) {
        // The JSON spelling decides: 3 is accepted, 3.0 is stored as floating point and refused.
        if (!j.is_number_integer()) return ctx.Error("expected a whole number, got " + DescribeJson(j));
        bool inRange;
        // The parser stores non-negative integers as unsigned and negative ones as signed, and
        // each is compared in its own domain to avoid wrap-around. For a uint8_t field, 300 fails
        // against 255, and -1 fails the v >= 0 test.
        if (j.is_number_unsigned()) {
            inRange = j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<F>::max());
        } else {
            int64_t v = j.get<int64_t>();
            inRange = std::is_signed_v<F> ? v >= static_cast<int64_t>(std::numeric_limits<F>::min()) &&
                                                v <= static_cast<int64_t>(std::numeric_limits<F>::max())
                                          : v >= 0;
        }
        if (!inRange) return ctx.Error(j.dump() + " is out of range");
        f = j.get<F>();
    } else if constexpr (std::is_floating_point_v<F>) {
        if (!j.is_number()) return ctx.Error("expected a number, got " + DescribeJson(j));
        if constexpr (std::is_same_v<F, float>)
            if (!detail::FitsFloat(j, ctx)) return;
        f = static_cast<F>(j.get<double>());
    } else if constexpr (std::is_same_v<F, std::string>) {
        if (!j.is_string()) return ctx.Error("expected a string, got " + DescribeJson(j));
        f = j.get<std::string>();
    } else if constexpr (std::is_same_v<F, Vector2>) {
        // A value of the wrong shape passes this check and is then reported by ReadFloats' caller,
        // so only one problem is raised.
        if (!detail::FitsFloat(j, ctx)) return;
        float v[2];
        if (!detail::ReadFloats(j, v, 2)) return ctx.Error("expected [x, y], got " + DescribeJson(j));
        f = {v[0], v[1]};
    } else if constexpr (std::is_same_v<F, Vector3>) {
        if (!detail::FitsFloat(j, ctx)) return;
        float v[3];
        if (!detail::ReadFloats(j, v, 3)) return ctx.Error("expected [x, y, z], got " + DescribeJson(j));
        f = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        if (!detail::FitsFloat(j, ctx)) return;
        float v[3];
        if (!detail::ReadFloats(j, v, 3))
            return ctx.Error("expected Euler angles [x, y, z] in degrees, got " + DescribeJson(j));
        f = Quaternion::Euler(v[0], v[1], v[2]);
    } else if constexpr (std::is_same_v<F, Color>) {
        if (!detail::FitsFloat(j, ctx)) return;
        // Alpha starts at 1, so [1, 0, 0] fills three slots and comes out opaque.
        float v[4] = {0, 0, 0, 1};
        Color c;
        // The '#' is required here in addition to the parser's verdict, so hex digits alone are
        // not accepted.
        if (j.is_string() && Color::TryParseHex(j.get<std::string>(), c) && j.get_ref<const std::string&>()[0] == '#') {
            f = c;
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4) && detail::ReadFloats(j, v, j.size())) {
            f = {v[0], v[1], v[2], v[3]};
        } else {
            ctx.Error("expected [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + DescribeJson(j));
        }
    } else if constexpr (detail::IsVector<F>::value) {
        if (!j.is_array()) return ctx.Error("expected an array, got " + DescribeJson(j));
        // Clearing first gives each entry fresh defaults instead of leftovers. Sizing once, before
        // any entry is read, keeps entry addresses stable for references that are deferred.
        f.clear();
        f.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.Index(i);
            // std::vector<bool> packs its bits and cannot hand out a bool&, so the value goes
            // through a local.
            if constexpr (std::is_same_v<F, std::vector<bool>>) {
                bool b = false;
                ReadValue(j[i], b, ctx);
                f[i] = b;
            } else {
                ReadValue(j[i], f[i], ctx);
            }
        }
    } else if constexpr (detail::IsArray<F>::value) {
        // A wrong count is refused before any entry is touched. Entries are otherwise read in
        // place, so a record entry keeps the values of members the JSON omits.
        if (!j.is_array() || j.size() != f.size())
            return ctx.Error("expected an array of " + std::to_string(f.size()) + " entries, got " +
                             (j.is_array() ? std::to_string(j.size()) + " entries" : DescribeJson(j)));
        for (size_t i = 0; i < f.size(); ++i) {
            auto scope = ctx.Index(i);
            ReadValue(j[i], f[i], ctx);
        }
    } else if constexpr (detail::IsRef<F>::value) {
        detail::ReadReference(j, f, ctx);
    } else if constexpr (detail::IsAssetPointer<F>::value) {
        detail::ReadAssetReference(j, f, ctx);
    } else if constexpr (detail::IsSharedPtr<F>::value) {
        using T = typename F::element_type;
        if constexpr (std::is_base_of_v<Asset, T>) {
            T* p = nullptr;
            detail::ReadAssetReference(j, p, ctx);
            // Not owning: the content cache keeps every asset for the engine's run.
            f = p ? std::shared_ptr<T>(p, [](T*) {}) : nullptr;
        } else if constexpr (detail::LoadableByName<T>) {
            if (j.is_null()) {
                f = nullptr;
            } else if (!j.is_string()) {
                ctx.Error("expected a name or null, got " + DescribeJson(j));
            } else {
                // A loader of its own (a sound file) may raise: that is a problem of this field.
                try {
                    // If Load throws, the assignment never happens and the old value stays; if it
                    // returns null, the field becomes null and the problem is reported below.
                    f = T::Load(j.get<std::string>());
                } catch (const std::exception& e) {
                    return ctx.Error(std::string("cannot be read: ") + e.what());
                }
                if (!f) ctx.Error("nothing named '" + j.get<std::string>() + "' could be loaded");
            }
        } else {
            static_assert(detail::kUnsupportedField<F>, "this shared field type cannot be read from content");
        }
    } else if constexpr (detail::HasFields<F>) {
        // Read in place, so members missing from the JSON keep what the enclosing object set.
        ReadFields(f, j, ctx);
    } else {
        static_assert(detail::kUnsupportedField<F>, "this field type cannot be read from content");
    }
}

// Reads the fields of `target` listed by its Fields(); every member of `j` must name one.
template <class T> void ReadFields(T& target, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an object, got " + DescribeJson(j));
    // Limits are fetched once for T, the static type passed in; base fields visited through the
    // same visitor are held to this list.
    detail::FieldReadVisitor visitor{j, ctx, {}, FieldLimits::For(std::type_index(typeid(T)))};
    if constexpr (detail::HasFields<T>) target.Fields(visitor);
    // Must come after Fields has run, when the list of names is complete. With a field "speed", a
    // member "sped" is reported under its own name. A type without Fields lists nothing, so each
    // member given is unknown.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* n : visitor.names)
            if (it.key() == n) known = true;
        if (!known) {
            auto scope = ctx.Field(it.key());
            ctx.Error("unknown field");
        }
    }
}

} // namespace engine
