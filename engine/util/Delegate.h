#pragma once
// A callable that remembers who it calls, so that "remove the equal handler"
// works the way event code expects: two delegates are equal when they call the
// same method on the same object, the same free function, or carry the same
// explicit identity (for lambdas).
//
// When the target is a scene object (a component or game object), the delegate
// holds its life token as Ref does: once the object is destroyed the delegate
// reports it, calls nothing, and the events and the bus drop it.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include "engine/util/SourceLocation.h"
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/util/LifeToken.h"

namespace engine {

// Explicit identity for a lambda handler: its owner and a name unique per owner.
// The name is copied, so a key built from a temporary string stays valid.
struct DelegateKey {
    DelegateKey() = default;
    template <class T> DelegateKey(const T* owner_, std::string_view name_) : owner(owner_), name(name_) {
        if constexpr (HasLifeToken<T>)
            if (owner_) life = owner_->life();
    }
    DelegateKey(std::nullptr_t, std::string_view name_) : name(name_) {}

    const void* owner = nullptr;
    std::string name;
    std::shared_ptr<detail::Life> life; // the owner's, when it is a scene object
};

namespace detail {
// One warning line: a handler of a destroyed object was dropped from `from`.
void LogDroppedHandler(const Life& target, std::string_view from);
// "raised at Tower.cpp:120 in void Tower::Sell()": names an event by where it was raised.
std::string DescribeRaise(const SourceLocation& where);
} // namespace detail

template <class Sig> class Delegate;

template <class R, class... Args> class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Delegate(T* object, M method) : target_(object), kind_(Kind::Method), methodType_(&typeid(M)) {
        static_assert(sizeof(M) <= sizeof(method_), "member pointer too large");
        std::memcpy(method_.data(), &method, sizeof(M));
        fn_ = [object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); };
        if constexpr (HasLifeToken<T>)
            if (object) life_ = object->life();
    }

    Delegate(R (*function)(Args...)) : kind_(Kind::Function), methodType_(&typeid(function)) {
        std::memcpy(method_.data(), &function, sizeof(function));
        fn_ = function;
    }

    template <class F>
    Delegate(DelegateKey key, F&& f)
        : target_(key.owner), kind_(Kind::Keyed), key_(std::move(key.name)), life_(std::move(key.life)) {
        fn_ = std::forward<F>(f);
    }

    // A destroyed target is not called: nothing happens, or, for a handler with a result, an error.
    R operator()(Args... args) const {
        if (TargetDestroyed()) {
            if constexpr (std::is_void_v<R>) return;
            else throw std::logic_error("a handler of " + life_->name + " was called after it was destroyed");
        }
        return fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

    // The target was a scene object and has been destroyed since.
    bool TargetDestroyed() const { return life_ && !life_->alive; }
    // Logs, once per call, that this handler of a destroyed target is dropped from `from`.
    void LogDropped(std::string_view from) const {
        if (life_) detail::LogDroppedHandler(*life_, from);
    }

    bool operator==(const Delegate& o) const {
        if (kind_ != o.kind_ || target_ != o.target_) return false;
        switch (kind_) {
        case Kind::Empty: return true;
        case Kind::Keyed: return key_ == o.key_;
        default: return *methodType_ == *o.methodType_ && method_ == o.method_;
        }
    }
    bool operator!=(const Delegate& o) const { return !(*this == o); }

private:
    enum class Kind { Empty, Method, Function, Keyed };
    std::function<R(Args...)> fn_;
    const void* target_ = nullptr;
    Kind kind_ = Kind::Empty;
    std::array<unsigned char, 16> method_{};
    const std::type_info* methodType_ = nullptr;
    std::string key_;
    std::shared_ptr<detail::Life> life_;
};

} // namespace engine
