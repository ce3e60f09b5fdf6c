#include "engine/element_index.h"

#include <algorithm>
#include <numeric>

namespace qv::engine {
namespace {

// The next slot at or after `i` that no element has taken yet (slots are taken once, in table
// order, so the first element holding a slot keeps it).
class FreeSlots {
public:
    explicit FreeSlots(std::size_t count) : m_next(count + 1) { std::iota(m_next.begin(), m_next.end(), 0); }
    std::size_t From(std::size_t i)
    {
        while (m_next[i] != i) {
            m_next[i] = m_next[m_next[i]];
            i = m_next[i];
        }
        return i;
    }
    void Take(std::size_t i) { m_next[i] = i + 1; }

private:
    std::vector<std::size_t> m_next;
};

} // namespace

ElementIndex::ElementIndex(std::span<const ElementRecord> elements)
{
    for (const ElementRecord& e : elements) {
        if (e.startStation <= e.endStation) {
            m_ends.push_back(e.startStation);
            m_ends.push_back(e.endStation);
        }
    }
    std::sort(m_ends.begin(), m_ends.end());
    m_ends.erase(std::unique(m_ends.begin(), m_ends.end()), m_ends.end());
    m_atEnd.assign(m_ends.size(), nullptr);
    m_between.assign(m_ends.empty() ? 0 : m_ends.size() - 1, nullptr);

    // Every end is a slot boundary, so an element holds whole slots: ends first..last and the
    // stretches between them.
    FreeSlots freeEnds(m_atEnd.size());
    FreeSlots freeBetween(m_between.size());
    for (const ElementRecord& e : elements) {
        if (!(e.startStation <= e.endStation))
            continue;
        const auto first
            = static_cast<std::size_t>(std::lower_bound(m_ends.begin(), m_ends.end(), e.startStation) - m_ends.begin());
        const auto last
            = static_cast<std::size_t>(std::lower_bound(m_ends.begin(), m_ends.end(), e.endStation) - m_ends.begin());
        for (std::size_t i = freeEnds.From(first); i <= last; i = freeEnds.From(i)) {
            m_atEnd[i] = &e;
            freeEnds.Take(i);
        }
        for (std::size_t i = freeBetween.From(first); i < last; i = freeBetween.From(i)) {
            m_between[i] = &e;
            freeBetween.Take(i);
        }
    }
}

const ElementRecord* ElementIndex::Find(double station) const
{
    const auto above = std::upper_bound(m_ends.begin(), m_ends.end(), station);
    if (above == m_ends.begin())
        return nullptr;
    const auto i = static_cast<std::size_t>(above - m_ends.begin()) - 1;
    if (m_ends[i] == station)
        return m_atEnd[i];
    return i < m_between.size() ? m_between[i] : nullptr;
}

} // namespace qv::engine
