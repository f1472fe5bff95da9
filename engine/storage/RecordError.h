#pragma once
// Raised when a record cannot be written as text or a text is not a valid
// record; the message names the field path ("PrototypeData/StartDamage").
#include <stdexcept>

namespace engine {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
