#pragma once
// Ordered multicast event: handlers run in the order added, a handler added
// twice runs twice, Remove takes out the last equal occurrence. A raise works
// on a snapshot, so handlers may add or remove handlers; an exception in a
// handler ends the raise and reaches the raiser.
#include <algorithm>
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

    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    bool Contains(const Handler& h) const { return std::find(handlers_.begin(), handlers_.end(), h) != handlers_.end(); }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }
    void Clear() { handlers_.clear(); }

private:
    std::vector<Handler> handlers_;
};

} // namespace engine
