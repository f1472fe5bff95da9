#pragma once
// A handler list that outside clients raise from their own threads. Handlers
// run under the list's lock, so once Remove returns on one thread the handler
// is not running on another and never runs again. Handlers must only hand
// their work over (a locked queue drained by the main thread): one that waited
// for the main thread while the main thread removes a handler would deadlock.
#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/util/Delegate.h"

namespace engine {

template <class... Args> class SyncEvent {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler h) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    // Takes out the last equal handler.
    bool Remove(const Handler& h) {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == h) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    void Clear() {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        handlers_.clear();
    }
    size_t Count() const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        return handlers_.size();
    }
    void Raise(Args... args) const {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& h : snapshot) h(args...);
    }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<Handler> handlers_;
};

} // namespace engine
