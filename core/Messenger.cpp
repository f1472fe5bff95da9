/*
 * Holds the untyped half of the event bus: one table that maps an event name to its handler list
 * and signature. The header's templates look entries up here and compare signatures before casting
 * the list back to its real type, so that check must come before the cast.
 */
#include "core/Messenger.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {

MessengerInternal::Table& MessengerInternal::eventTable() {
    // Built on first use, so code that runs during static initialisation can already subscribe.
    static Table table;
    return table;
}

MessengerInternal::Entry* MessengerInternal::Find(std::string_view eventType) {
    Table& t = eventTable();
    auto it = t.find(eventType);
    return it == t.end() ? nullptr : &it->second;
}

std::string MessengerInternal::TypeName(const std::type_info& t) {
    int status = 0;
    char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : t.name();
    std::free(name);
    return out;
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    if (mode == MessengerMode::REQUIRE_LISTENER && !Find(eventType))
        throw BroadcastException("Broadcasting message " + std::string(eventType) + " but no listener found.");
}

MessengerInternal::BroadcastException MessengerInternal::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException("Broadcasting message " + std::string(eventType) +
                              " but listeners have a different signature than the broadcaster.");
}

// Null means nothing is registered under the name, which lets RemoveListener return quietly; a
// different signature throws instead.
MessengerInternal::Entry* MessengerInternal::OnListenerRemoving(std::string_view eventType, const std::type_info& type) {
    Entry* e = Find(eventType);
    if (!e || e->count() == 0) return nullptr;
    if (e->type != std::type_index(type))
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " + e->typeName +
                                " and listener being removed has type " + TypeName(type));
    return e;
}

void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    Table& t = eventTable();
    auto it = t.find(eventType);
    // An emptied entry is erased, so the name can next be used with another signature and a
    // broadcast that requires a listener finds none.
    if (it != t.end() && it->second.count() == 0) t.erase(it);
}

size_t MessengerInternal::HandlerCount(std::string_view eventType) {
    Entry* e = Find(eventType);
    return e ? e->count() : 0;
}

} // namespace game
