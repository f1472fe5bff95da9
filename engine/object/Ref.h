#pragma once
// Ref<T>: the way to hold an object or component you do not own. It reads as
// false once the object is destroyed, compares and hashes by identity, and
// never dangles.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) o = static_cast<const Object*>(p);
        else o = dynamic_cast<const Object*>(p);
        if (o) life_ = o->life();
        else ptr_ = nullptr;
    }
    Ref(T& r) : Ref(&r) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReferenceError("the object behind this reference has been destroyed or was never set");
        return *p;
    }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    // Identity: two handles are equal when they name the same object (alive or not), or are both empty.
    // A destroyed object still equals nullptr.
    bool operator==(const Ref& o) const { return IdentityKey() == o.IdentityKey(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    bool operator!=(const Ref& o) const { return !(*this == o); }

    // Stable for the handle's whole life, so handles can key hashed containers.
    const void* IdentityKey() const { return life_.get(); }
    bool IsDestroyed() const { return life_ && !life_->alive; }
    void Reset() { ptr_ = nullptr; life_.reset(); }

    template <class U> Ref<U> As() const {
        if constexpr (std::is_convertible_v<T*, U*>) return Ref<U>(static_cast<U*>(get()));
        else return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

} // namespace engine

template <class T> struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.IdentityKey()); }
};
