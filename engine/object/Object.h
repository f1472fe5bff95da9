#pragma once
// Base of everything that lives in a scene: game objects and components.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/util/LifeToken.h"

namespace engine {

// Thrown when a handle to a destroyed object is dereferenced.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return id_; }
    // Marked by Destroy: lookups skip it and its callbacks have stopped; it goes at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

protected:
    friend class World;
    // `name` says what died, for handlers that meet the dead token later.
    void MarkDead(std::string name) {
        life_->name = std::move(name);
        life_->alive = false;
    }
    std::shared_ptr<detail::Life> life_;
    uint64_t id_;
    bool pendingDestroy_ = false;
};

} // namespace engine
