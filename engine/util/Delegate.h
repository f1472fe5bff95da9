#pragma once
// A callable that remembers who it calls, so that "remove the equal handler"
// works the way event code expects: two delegates are equal when they call the
// same method on the same object, the same free function, or carry the same
// explicit identity (for lambdas).
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace engine {

// Explicit identity for a lambda handler: its owner and a name unique per owner.
struct DelegateKey {
    const void* owner = nullptr;
    std::string_view name;
};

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
    }

    Delegate(R (*function)(Args...)) : kind_(Kind::Function), methodType_(&typeid(function)) {
        std::memcpy(method_.data(), &function, sizeof(function));
        fn_ = function;
    }

    template <class F> Delegate(DelegateKey key, F&& f) : target_(key.owner), kind_(Kind::Keyed), key_(key.name) {
        fn_ = std::forward<F>(f);
    }

    R operator()(Args... args) const { return fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Target() const { return target_; }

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
    std::string_view key_;
};

} // namespace engine
