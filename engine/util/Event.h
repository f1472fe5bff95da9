#pragma once
// Ordered multicast event: handlers run in the order added, a handler added
// twice runs twice, Remove takes out the last equal occurrence. A raise works
// on a snapshot, so handlers may add or remove handlers; an exception in a
// handler ends the raise and reaches the raiser. A handler whose scene object
// has been destroyed without removing it is skipped and dropped, with one
// warning that names the object and where the event was raised.
#include <algorithm>
#include "engine/util/SourceLocation.h"
#include <vector>

#include "engine/util/Delegate.h"

namespace engine {

template <class... Args> class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) { handlers_.push_back(std::move(h)); }
    bool Remove(const Handler& h) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

    void Raise(Args... args, SourceLocation where = SourceLocation::current()) const {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        bool dropped = false;
        for (const Handler& h : snapshot) {
            if (h.TargetDestroyed()) {
                if (!dropped) DropDestroyed(where);
                dropped = true;
                continue;
            }
            h(args...);
        }
    }
    void operator()(Args... args, SourceLocation where = SourceLocation::current()) const {
        Raise(args..., where);
    }

    bool Contains(const Handler& h) const { return std::find(handlers_.begin(), handlers_.end(), h) != handlers_.end(); }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    // Takes out every handler of a destroyed object, logging each once (a nested raise may have
    // taken them already).
    void DropDestroyed(const SourceLocation& where) const {
        auto dead = std::stable_partition(handlers_.begin(), handlers_.end(),
                                          [](const Handler& h) { return !h.TargetDestroyed(); });
        if (dead == handlers_.end()) return;
        const std::string from = detail::DescribeRaise(where);
        for (auto it = dead; it != handlers_.end(); ++it) it->LogDropped(from);
        handlers_.erase(dead, handlers_.end());
    }

    // Mutable: a raise drops the handlers of destroyed objects.
    mutable std::vector<Handler> handlers_;
};

} // namespace engine
