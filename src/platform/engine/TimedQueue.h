#pragma once
// Items waiting for a time: what the phone-side stand-ins hand back later (host answers, ad
// events). Taken out when due, soonest first; items due at the same time come out in the order
// they were put in, so equal delays answer in call order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace pellora {

template <typename T>
class TimedQueue {
public:
    void Push(double due, T item) { m_Entries.push_back({due, ++m_Sequence, std::move(item)}); }

    // Whether an item due at `due` is due at `now`: within a nanosecond, so a delay summed from
    // frame times is not missed by rounding (and a NaN due time is due at once).
    static bool IsDue(double due, double now) { return !(due > now + 1e-9); }

    // Removes and returns the items due at `now`.
    std::vector<T> TakeDue(double now) {
        auto split = std::stable_partition(m_Entries.begin(), m_Entries.end(),
                                           [now](const Entry& e) { return !IsDue(e.due, now); });
        std::vector<Entry> due(std::make_move_iterator(split), std::make_move_iterator(m_Entries.end()));
        m_Entries.erase(split, m_Entries.end());
        std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        std::vector<T> items;
        items.reserve(due.size());
        for (auto& e : due) items.push_back(std::move(e.item));
        return items;
    }

    // The soonest due time; infinity when empty. Nothing is due at `now` unless IsDue of it.
    double earliestDue() const {
        double earliest = std::numeric_limits<double>::infinity();
        for (const Entry& e : m_Entries) {
            if (std::isnan(e.due)) return -std::numeric_limits<double>::infinity();  // TakeDue: due at once
            earliest = std::min(earliest, e.due);
        }
        return earliest;
    }

    std::size_t size() const { return m_Entries.size(); }
    void Clear() { m_Entries.clear(); }

private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        T item;
    };
    std::vector<Entry> m_Entries;
    std::uint64_t m_Sequence = 0;
};

}  // namespace pellora
