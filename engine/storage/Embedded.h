#pragma once
// A value a record embeds whole (a data asset), written and read like a
// nested record. It either refers to a value that lives elsewhere (a
// registry's asset, a live object's) or owns one the reader made; copies of
// the record share an owned value. Writers write what it points to either way.
#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

template <class T> class Embedded {
public:
    using element_type = T;

    Embedded() = default;
    Embedded(std::nullptr_t) {}
    // Owns `made` (shared with every copy).
    Embedded(std::shared_ptr<T> made) : owned_(std::move(made)), at_(owned_.get()) {}

    // Refers to a value that outlives the record; nothing is owned.
    static Embedded Refer(T* elsewhere) {
        Embedded e;
        e.at_ = elsewhere;
        return e;
    }

    // Gives the record a value of its own to read into.
    void emplace() { *this = Embedded(std::make_shared<T>()); }

    T* get() const { return at_; }
    T& operator*() const { return *at_; }
    T* operator->() const { return at_; }
    explicit operator bool() const { return at_ != nullptr; }
    // The value this record owns; none when it refers to one elsewhere.
    const std::shared_ptr<T>& Owned() const { return owned_; }

    friend bool operator==(const Embedded& e, std::nullptr_t) { return e.at_ == nullptr; }
    friend bool operator==(const Embedded& a, const Embedded& b) { return a.at_ == b.at_; }

private:
    std::shared_ptr<T> owned_;
    T* at_ = nullptr;
};

} // namespace engine
