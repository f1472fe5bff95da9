#pragma once
// Copying editor fields between two objects of one type, as Instantiate does:
// a type lists its editor fields once with
//     template <class V> void Fields(V& v) { Base::Fields(v); v("speed", speed); ... }
// and references into the copied tree are remapped to the copy.
#include <array>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

// Source object -> its copy, for every object and component of a copied tree.
struct RemapContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* src) const {
        auto it = map.find(src);
        return it == map.end() ? nullptr : it->second;
    }
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

struct FieldRecorder {
    std::vector<const void*> ptrs;
    template <class F, class... Extra> void operator()(const char*, F& f, Extra&&...) { ptrs.push_back(&f); }
};
} // namespace detail

template <class F> void CopyField(F& dst, const F& src, RemapContext& ctx);

template <class T> struct FieldCopier {
    const std::vector<const void*>& src;
    RemapContext& ctx;
    size_t index = 0;
    template <class F, class... Extra> void operator()(const char*, F& f, Extra&&...) {
        CopyField(f, *static_cast<const F*>(src[index++]), ctx);
    }
};

template <class T> void CopyEditorFields(T& dst, const T& src, RemapContext& ctx) {
    if constexpr (requires(T& t, detail::FieldRecorder& r) { t.Fields(r); }) {
        detail::FieldRecorder rec;
        const_cast<T&>(src).Fields(rec);
        FieldCopier<T> copier{rec.ptrs, ctx};
        dst.Fields(copier);
    }
}

template <class F> void CopyField(F& dst, const F& src, RemapContext& ctx) {
    if constexpr (detail::IsRef<F>::value) {
        using T = std::remove_pointer_t<decltype(src.get())>;
        T* p = src.get();
        if (!p) { dst = src; return; }
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) o = p;
        else o = dynamic_cast<const Object*>(p);
        if (Object* mapped = ctx.Find(o)) {
            if constexpr (std::is_base_of_v<Object, T>) dst = F(static_cast<T*>(mapped));
            else dst = F(dynamic_cast<T*>(mapped));
        } else {
            dst = src;
        }
    } else if constexpr (detail::IsVector<F>::value) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            if constexpr (std::is_same_v<F, std::vector<bool>>) dst[i] = src[i];
            else CopyField(dst[i], src[i], ctx);
        }
    } else if constexpr (detail::IsArray<F>::value) {
        for (size_t i = 0; i < src.size(); ++i) CopyField(dst[i], src[i], ctx);
    } else if constexpr (requires(F& t, detail::FieldRecorder& r) { t.Fields(r); } && std::is_copy_assignable_v<F>) {
        dst = src; // keeps fields that are not listed
        CopyEditorFields(dst, src, ctx);
    } else if constexpr (std::is_copy_assignable_v<F>) {
        dst = src;
    }
}

} // namespace engine
