/*
 * Turns C++ values into JSON, the counterpart of the reader, using the same Fields listing and
 * type traits. WriteFields runs a visitor over the source, and the visitor stores WriteValue's
 * result under each field's name; WriteValue recurses through containers and records. References
 * need knowledge of loaded content, so they are turned into text by the WriteContext passed along.
 */
#pragma once
// Writes editor fields as JSON in the forms FieldReader.h reads, in field order.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/content/FieldReader.h"

namespace engine {

class Content;

// Borrows the content pointer without owning it, so the Content must outlive the context.
class WriteContext {
public:
    explicit WriteContext(const Content* content) : content_(content) {}
    // {"template": path} for a loaded template's root, else the object's path from its root.
    Json ObjectReference(const GameObject& go) const;
    // "name" when the asset is of the field's own type, else "Type/name".
    Json AssetReference(const Asset& asset, std::type_index fieldType) const;

private:
    const Content* content_;
};

template <class F> Json WriteValue(const F& f, WriteContext& ctx);

template <class T> Json WriteFields(T& source, WriteContext& ctx);

namespace detail {

// Writes each visited field, including those still at their defaults. `out` must already be an
// object.
struct FieldWriteVisitor {
    Json& out;
    WriteContext& ctx;
    template <class F, class... Extra> void operator()(const char* name, F& f, Extra&&...) {
        out[name] = WriteValue(f, ctx);
    }
};

// The double whose shortest form is the float's shortest form, so 0.1f is written 0.1.
inline double ShortFloat(float v) {
    char buf[32];
    // to_chars without a precision gives the shortest text that reads back as the same float.
    // Widening 0.1f directly would print 0.10000000149011612; going through "0.1" gives the double
    // 0.1. The buffer has room to spare for the terminator strtod needs.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

// JSON has no form for infinity or NaN, so they become null.
inline Json FloatJson(float v) { return std::isfinite(v) ? Json(ShortFloat(v)) : Json(nullptr); }

} // namespace detail

template <class F> Json WriteValue(const F& f, WriteContext& ctx) {
    if constexpr (std::is_same_v<F, bool> || std::is_same_v<F, std::string>) {
        return Json(f);
    } else if constexpr (std::is_enum_v<F>) {
        std::string_view name = ToName(f);
        // A value without a name is written as its underlying number, so it still shows in the
        // output.
        if (name.empty()) return Json(static_cast<std::underlying_type_t<F>>(f));
        return Json(std::string(name));
    } else if constexpr (std::is_integral_v<F>) {
        return Json(f);
    } else if constexpr (std::is_same_v<F, float>) {
        // Must precede the general floating-point branch, which would widen the float directly.
        return detail::FloatJson(f);
    } else if constexpr (std::is_floating_point_v<F>) {
        return Json(static_cast<double>(f));
    } else if constexpr (std::is_same_v<F, Vector2>) {
        return Json::array({detail::FloatJson(f.x), detail::FloatJson(f.y)});
    } else if constexpr (std::is_same_v<F, Vector3>) {
        return Json::array({detail::FloatJson(f.x), detail::FloatJson(f.y), detail::FloatJson(f.z)});
    } else if constexpr (std::is_same_v<F, Quaternion>) {
        Vector3 e = f.eulerAngles();
        return Json::array({detail::FloatJson(e.x), detail::FloatJson(e.y), detail::FloatJson(e.z)});
    } else if constexpr (std::is_same_v<F, Color>) {
        return Json::array(
            {detail::FloatJson(f.r), detail::FloatJson(f.g), detail::FloatJson(f.b), detail::FloatJson(f.a)});
    } else if constexpr (detail::IsVector<F>::value || detail::IsArray<F>::value) {
        Json out = Json::array();
        for (const auto& e : f) {
            // Iterating std::vector<bool> yields proxies, so each is converted to a real bool.
            if constexpr (std::is_same_v<F, std::vector<bool>>) out.push_back(static_cast<bool>(e));
            else out.push_back(WriteValue(e, ctx));
        }
        return out;
    } else if constexpr (detail::IsRef<F>::value) {
        auto* p = f.get();
        if (!p) return Json(nullptr);
        const GameObject* go;
        // An object reference is used directly; any other target is cast to Component to reach its
        // object, so it must be one.
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, GameObject>) go = p;
        else go = dynamic_cast<const Component*>(p)->gameObject();
        return ctx.ObjectReference(*go);
    } else if constexpr (detail::IsAssetPointer<F>::value) {
        if (!f) return Json(nullptr);
        // The field's declared type is passed, not the asset's own, since it decides whether the
        // short name is enough.
        return ctx.AssetReference(*f, std::type_index(typeid(std::remove_const_t<std::remove_pointer_t<F>>)));
    } else if constexpr (detail::IsSharedPtr<F>::value) {
        using T = typename F::element_type;
        if (!f) return Json(nullptr);
        if constexpr (std::is_base_of_v<Asset, T>) return ctx.AssetReference(*f, std::type_index(typeid(T)));
        else return Json(f->name);
    } else if constexpr (detail::HasFields<F>) {
        // Fields is non-const because reading uses it too; the write visitor only reads through
        // it.
        return WriteFields(const_cast<F&>(f), ctx);
    } else {
        static_assert(detail::kUnsupportedField<F>, "this field type cannot be written to content");
    }
}

template <class T> Json WriteFields(T& source, WriteContext& ctx) {
    Json out = Json::object();
    detail::FieldWriteVisitor visitor{out, ctx};
    if constexpr (detail::HasFields<T>) source.Fields(visitor);
    return out;
}

} // namespace engine
