#pragma once
// Small generic records and helpers shared by the subsystems.
#include <functional>
#include <stdexcept>
#include <vector>

namespace game {

// A plain pair. It has no equality of its own: keyed containers compare pairs by identity
// (hold them by pointer).
template <class T1, class T2> struct MPair {
    T1 First;
    T2 Second;
    int position = 0;
    MPair(T1 first, T2 second) : First(std::move(first)), Second(std::move(second)) {}
};

template <class T1, class T2, class T3> struct MTrine {
    T1 First;
    T2 Second;
    T3 Third;
    MTrine(T1 first, T2 second, T3 third) : First(std::move(first)), Second(std::move(second)), Third(std::move(third)) {}
};

struct IListExtension {
    // Index of `value` in the ascending `list`, or the complement of its insertion point.
    // `compare` returns <0, 0, >0; without one the type's ordering is used.
    template <class T>
    static int BinarySearchIndexOf(const std::vector<T>* list, const T& value,
                                   std::function<int(const T&, const T&)> compare = {}) {
        if (!list) throw std::invalid_argument("list");
        if (!compare) compare = [](const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); };
        int lo = 0, hi = static_cast<int>(list->size()) - 1;
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            int c = compare(value, (*list)[static_cast<size_t>(mid)]);
            if (c == 0) return mid;
            if (c < 0) hi = mid - 1;
            else lo = mid + 1;
        }
        return ~lo;
    }
};

} // namespace game
