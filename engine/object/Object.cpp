/*
 * Gives each object a unique id and a life token that Refs share.
 */
#include "engine/object/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

} // namespace engine
