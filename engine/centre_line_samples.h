#pragma once
// Points of the centre line every few metres, with a search for the one nearest to a given point.
// The inverse station uses them to tell whether the foot its walk found is the nearest one.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/alignment.h"

namespace qv::engine {

/// The centre line of an element table, sampled over its range (the first element's start station
/// to the last element's end station) as the point at a station computes it: each station on the
/// first element that holds it, a station in a gap on the all-zero element. Samples lie at most
/// `kCentreLineSampleSpacing` apart (farther only on ranges longer than `kMaxCentreLineSamples`
/// times that) and at every element start and end.
class CentreLineSamples {
public:
    CentreLineSamples() = default;
    explicit CentreLineSamples(std::span<const ElementRecord> elements);

    /// Station of a sample and its distance (m) from the point searched for.
    struct Nearest {
        double station = 0;
        double distance = 0;
    };

    /// The sample nearest to (x, y) among those closer than `limit` (m); nothing when none is.
    /// Of samples at equal distance, the one of the lowest station.
    std::optional<Nearest> NearestWithin(double x, double y, double limit) const;

    std::size_t Count() const { return m_samples.size(); }

private:
    struct Sample {
        double station;
        double x;
        double y;
    };
    // A run of consecutive samples and the box around them, so that a search skips whole runs.
    struct Run {
        double minX, maxX, minY, maxY;
        std::size_t begin, end;
    };

    void Add(double station, double x, double y);

    std::vector<Sample> m_samples;
    std::vector<Run> m_runs;
};

/// Largest distance (m) between neighbouring samples.
inline constexpr double kCentreLineSampleSpacing = 2;
/// Samples of one range at most (the spacing grows on longer ranges).
inline constexpr std::size_t kMaxCentreLineSamples = 250000;

} // namespace qv::engine
