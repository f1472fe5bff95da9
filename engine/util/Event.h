#pragma once
// Ordered multicast event: handlers run in the order added, a handler added
// twice runs twice, Remove takes out the last equal occurrence. A raise works
// on a snapshot, so handlers may add or remove handlers; an exception in a
// handler ends the raise and reaches the raiser. A handler whose scene object
// has been destroyed without removing it is skipped and dropped, with one
// warning that names the object and where the event was raised.
//
// The snapshot is the list itself, shared: a raise holds the list it started on,
// and a change made while a raise holds it goes to a copy (copy on write), so a
// raise copies nothing unless its handlers change the list.
#include <algorithm>
#include <cstddef>
#include "engine/util/SourceLocation.h"
#include <utility>
#include <vector>

#include "engine/util/Delegate.h"

namespace engine {

template <class... Args> class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event& o) : list_(o.Empty() ? nullptr : new List{o.list_->handlers, 1}) {}
    Event(Event&& o) noexcept : list_(std::exchange(o.list_, nullptr)) {}
    Event& operator=(Event o) noexcept {
        std::swap(list_, o.list_);
        return *this;
    }
    ~Event() { Release(list_); }

    void Add(Handler h) { Own().push_back(std::move(h)); }
    bool Remove(const Handler& h) {
        if (!list_) return false;
        const std::vector<Handler>& now = list_->handlers;
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (*it == h) {
                const auto at = std::distance(now.begin(), std::next(it).base());
                std::vector<Handler>& mine = Own();
                mine.erase(mine.begin() + at);
                return true;
            }
        }
        return false;
    }
    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

    void Raise(Args... args, SourceLocation where = SourceLocation::current()) const {
        List* list = list_;
        if (!list || list->handlers.empty()) return;
        ++list->refs;
        const Hold hold{list};
        bool dropped = false;
        for (const Handler& h : list->handlers) {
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

    bool Contains(const Handler& h) const {
        return list_ && std::find(list_->handlers.begin(), list_->handlers.end(), h) != list_->handlers.end();
    }
    size_t Count() const { return list_ ? list_->handlers.size() : 0; }
    bool Empty() const { return !list_ || list_->handlers.empty(); }
    void Clear() {
        if (list_ && list_->refs > 1) {
            Release(list_);
            list_ = nullptr;
        } else if (list_) {
            list_->handlers.clear();
        }
    }

private:
    // The handlers and how many hold them: the event itself and each raise running on them.
    struct List {
        std::vector<Handler> handlers;
        size_t refs = 1;
    };
    struct Hold {
        List* list;
        ~Hold() { Release(list); }
    };
    static void Release(List* list) {
        if (list && --list->refs == 0) delete list;
    }
    // The event's own list, copied first when a raise runs on it.
    std::vector<Handler>& Own() const {
        if (!list_) {
            list_ = new List;
        } else if (list_->refs > 1) {
            List* copy = new List{list_->handlers, 1};
            --list_->refs;
            list_ = copy;
        }
        return list_->handlers;
    }

    // Takes out every handler of a destroyed object, logging each once (a nested raise may have
    // taken them already).
    void DropDestroyed(const SourceLocation& where) const {
        if (!list_) return;
        const std::vector<Handler>& now = list_->handlers;
        if (std::none_of(now.begin(), now.end(), [](const Handler& h) { return h.TargetDestroyed(); })) return;
        std::vector<Handler>& handlers = Own();
        auto dead = std::stable_partition(handlers.begin(), handlers.end(),
                                          [](const Handler& h) { return !h.TargetDestroyed(); });
        const std::string from = detail::DescribeRaise(where);
        for (auto it = dead; it != handlers.end(); ++it) it->LogDropped(from);
        handlers.erase(dead, handlers.end());
    }

    // Mutable: a raise drops the handlers of destroyed objects.
    mutable List* list_ = nullptr;
};

} // namespace engine
