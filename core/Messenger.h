#pragma once
// The process-wide event bus: handlers subscribe under an event name and run,
// in subscription order, on the broadcaster's call stack. All handlers of one
// name share one exact signature; a mismatch is an exception, and so is a
// broadcast that requires a listener and finds none. A handler whose scene
// object was destroyed without removing it is skipped and dropped, with one
// warning naming the object and the event.
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/util/Delegate.h"

namespace game {

enum class MessengerMode : int { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };

class MessengerInternal {
public:
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static constexpr MessengerMode DEFAULT_MODE = MessengerMode::REQUIRE_LISTENER;

    template <class Sig> static void AddListener(std::string_view eventType, engine::Delegate<Sig> handler) {
        Entry& e = OnListenerAdding<Sig>(eventType);
        List<Sig>(e).push_back(std::move(handler));
    }

    template <class Sig> static void RemoveListener(std::string_view eventType, const engine::Delegate<Sig>& handler) {
        Entry* e = OnListenerRemoving(eventType, typeid(Sig));
        if (!e) return;
        auto& list = List<Sig>(*e);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == handler) {
                list.erase(std::next(it).base());
                break;
            }
        }
        if (list.empty()) OnListenerRemoved(eventType);
    }

    // The no-listener check of a broadcast.
    static void OnBroadcasting(std::string_view eventType, MessengerMode mode);

    // A copy of the handlers for a broadcast of signature Sig; empty when the name has no entry.
    template <class Sig> static std::vector<engine::Delegate<Sig>> GetInvocationList(std::string_view eventType) {
        Entry* e = Find(eventType);
        if (!e) return {};
        if (e->type != std::type_index(typeid(Sig)) || e->count() == 0) throw CreateBroadcastSignatureException(eventType);
        return List<Sig>(*e);
    }

    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

    // Takes out the handlers of destroyed objects under the name, logging each once.
    template <class Sig> static void DropDestroyed(std::string_view eventType) {
        Entry* e = Find(eventType);
        if (!e || e->type != std::type_index(typeid(Sig))) return;
        auto& list = List<Sig>(*e);
        auto dead = std::stable_partition(list.begin(), list.end(),
                                          [](const engine::Delegate<Sig>& h) { return !h.TargetDestroyed(); });
        if (dead == list.end()) return;
        const std::string from = "bus message \"" + std::string(eventType) + "\"";
        for (auto it = dead; it != list.end(); ++it) it->LogDropped(from);
        list.erase(dead, list.end());
        if (list.empty()) OnListenerRemoved(eventType);
    }

    // Calls `call` with each live handler of the list; drops the destroyed ones from the table.
    template <class Sig, class F>
    static void InvokeLive(std::string_view eventType, const std::vector<engine::Delegate<Sig>>& list, F&& call) {
        bool dropped = false;
        for (const auto& h : list) {
            if (h.TargetDestroyed()) {
                if (!dropped) DropDestroyed<Sig>(eventType);
                dropped = true;
                continue;
            }
            call(h);
        }
    }

    // Test and diagnostics only: whether the name has an entry, and how many handlers it holds.
    static bool HasEntry(std::string_view eventType) { return Find(eventType) != nullptr; }
    static size_t HandlerCount(std::string_view eventType);

private:
    struct Entry {
        std::type_index type;
        std::string typeName;
        std::shared_ptr<void> handlers; // std::vector<Delegate<Sig>>
        size_t (*countOf)(const void*);
        size_t count() const { return countOf(handlers.get()); }
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    using Table = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
    static Table& eventTable();
    static Entry* Find(std::string_view eventType);
    static std::string TypeName(const std::type_info& t);

    template <class Sig> static std::vector<engine::Delegate<Sig>>& List(Entry& e) {
        return *static_cast<std::vector<engine::Delegate<Sig>>*>(e.handlers.get());
    }

    template <class Sig> static Entry& OnListenerAdding(std::string_view eventType) {
        Table& t = eventTable();
        auto it = t.find(eventType);
        if (it == t.end()) {
            Entry e{std::type_index(typeid(Sig)), TypeName(typeid(Sig)),
                    std::make_shared<std::vector<engine::Delegate<Sig>>>(),
                    [](const void* p) { return static_cast<const std::vector<engine::Delegate<Sig>>*>(p)->size(); }};
            it = t.emplace(std::string(eventType), std::move(e)).first;
        } else if (it->second.type != std::type_index(typeid(Sig))) {
            throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                    std::string(eventType) + ". Current listeners have type " + it->second.typeName +
                                    " and listener being added has type " + TypeName(typeid(Sig)));
        }
        return it->second;
    }

    static Entry* OnListenerRemoving(std::string_view eventType, const std::type_info& type);
    static void OnListenerRemoved(std::string_view eventType);
};

// One front per arity: Messenger<>, Messenger<T>, Messenger<T, U>, Messenger<T, U, V>.
template <class... Args> class Messenger {
public:
    using Handler = engine::Delegate<void(Args...)>;

    static void AddListener(std::string_view eventType, Handler handler) {
        MessengerInternal::AddListener<void(Args...)>(eventType, std::move(handler));
    }
    static void RemoveListener(std::string_view eventType, const Handler& handler) {
        MessengerInternal::RemoveListener<void(Args...)>(eventType, handler);
    }
    // Without a mode a broadcast requires a listener.
    static void Broadcast(std::string_view eventType, Args... args) {
        Broadcast(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }
    static void Broadcast(std::string_view eventType, Args... args, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        auto list = MessengerInternal::GetInvocationList<void(Args...)>(eventType);
        MessengerInternal::InvokeLive<void(Args...)>(eventType, list, [&](const Handler& h) { h(args...); });
    }

    // Handlers with a result, passed to `returnCall` after each handler runs.
    template <class TReturn> static void AddListener(std::string_view eventType, engine::Delegate<TReturn(Args...)> handler) {
        MessengerInternal::AddListener<TReturn(Args...)>(eventType, std::move(handler));
    }
    template <class TReturn>
    static void RemoveListener(std::string_view eventType, const engine::Delegate<TReturn(Args...)>& handler) {
        MessengerInternal::RemoveListener<TReturn(Args...)>(eventType, handler);
    }
    template <class TReturn>
    static void Broadcast(std::string_view eventType, Args... args, const std::function<void(TReturn)>& returnCall,
                          MessengerMode mode = MessengerInternal::DEFAULT_MODE) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        auto list = MessengerInternal::GetInvocationList<TReturn(Args...)>(eventType);
        MessengerInternal::InvokeLive<TReturn(Args...)>(eventType, list,
                                                        [&](const auto& h) { returnCall(h(args...)); });
    }
};

} // namespace game
