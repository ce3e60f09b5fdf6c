#pragma once
// Finding the element that holds a station in logarithmic time, with the answer of FindElement
// (the first element in table order whose start <= station <= end), whatever the table's order,
// overlaps or gaps.

#include "engine/alignment.h"

#include <span>
#include <vector>

namespace qv::engine {

class ElementIndex {
public:
    ElementIndex() = default;
    /// Indexes `elements`, which must outlive the index and stay unchanged.
    explicit ElementIndex(std::span<const ElementRecord> elements);

    /// The element FindElement gives for `station`, or nullptr in a gap or outside the table.
    const ElementRecord* Find(double station) const;

    /// Every distinct element start and end, ascending.
    const std::vector<double>& Ends() const { return m_ends; }

private:
    std::vector<double> m_ends;
    std::vector<const ElementRecord*> m_atEnd; ///< holder of each end station itself
    std::vector<const ElementRecord*> m_between; ///< holder of the stations between end i and end i + 1
};

} // namespace qv::engine
