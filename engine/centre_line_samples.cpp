/*
 * Samples the centre line at every distinct element end within the range and at even steps between
 * ends. It groups the samples into runs of 16 with bounding boxes, so that NearestWithin can skip
 * every run whose box is already farther away than the best sample found. Within a stretch, spiral
 * samples are chained by single Simpson panels instead of each being integrated from the element
 * start.
 */
#include "engine/centre_line_samples.h"

#include "engine/element_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::engine {

namespace {

// Samples per run of the search.
constexpr std::size_t kRunLength = 16;

double Curvature(double radius)
{
    return radius == 0 ? 0.0 : 1.0 / radius;
}

bool IsSpiral(const ElementRecord& e)
{
    // Straights and arcs both have equal radii, so only a spiral differs.
    return e.startRadius != e.endRadius;
}

} // namespace

CentreLineSamples::CentreLineSamples(std::span<const ElementRecord> elements)
{
    if (elements.empty())
        return;
    const double first = elements.front().startStation;
    const double last = elements.back().endStation;
    // A NaN or infinite range also fails these tests and leaves the object with no samples.
    if (!(first <= last) || !std::isfinite(last - first))
        return;
    // Example: a 1,000,000 m range gives a spacing of 1e6 / 250000 = 4 m; a 1,000 m range keeps 2
    // m.
    const double spacing = std::max(kCentreLineSampleSpacing, (last - first) / double(kMaxCentreLineSamples));
    const ElementIndex index(elements);
    const auto elementAt = [&](double station) -> const ElementRecord& {
        const ElementRecord* e = index.Find(station);
        // A gap always yields the same kGapElement object, so the address comparisons below treat
        // neighbouring gap stations as the same element.
        return e != nullptr ? *e : kGapElement;
    };
    const auto pointAt = [&](double station, const ElementRecord& e) {
        const ElementGeometry g = ComputeElementPoint(station, 0, 0, e, DmsToRadians(e.startAzimuth));
        Add(station, g.centreX, g.centreY);
    };

    // Between two neighbouring element ends the same element holds every station.
    std::vector<double> marks { first, last };
    for (const ElementRecord& e : elements) {
        for (double s : { e.startStation, e.endStation }) {
            if (first < s && s < last)
                marks.push_back(s);
        }
    }
    std::sort(marks.begin(), marks.end());
    // Removes duplicate ends so that no stretch has zero length.
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());

    for (std::size_t i = 0; i < marks.size(); ++i) {
        const double a = marks[i];
        pointAt(a, elementAt(a));
        if (i + 1 == marks.size())
            break;
        const double b = marks[i + 1];
        // Example: a = 100, b = 105 and spacing 2 give n = 3, with interior samples at about
        // 101.67 and 103.33; a and b themselves come from the marks.
        const long n = static_cast<long>(std::ceil((b - a) / spacing));
        // The midpoint is used because the element at an end station may be the earlier neighbour
        // that ends there.
        const ElementRecord& e = elementAt(a + (b - a) / 2);
        // Where the elements do not join, the stations just after a and just before b lie on e.
        if (&elementAt(a) != &e)
            pointAt(a, e);
        if (!IsSpiral(e)) {
            for (long k = 1; k < n; ++k)
                pointAt(a + (b - a) * k / n, e);
        } else {
            // A spiral point costs an integration from the element start, so the samples follow
            // one another: Simpson's rule from each sample to the next.
            const double azimuth = DmsToRadians(e.startAzimuth);
            const double k0 = Curvature(e.startRadius);
            // The element holding the midpoint spans at least [a, b], so this length is positive.
            const double c = (Curvature(e.endRadius) - k0) / std::abs(e.endStation - e.startStation) / 2;
            const auto theta = [&](double l) { return azimuth + k0 * l + c * l * l; };
            double previous = 0;
            for (long k = 1; k < n; ++k) {
                const double station = a + (b - a) * k / n;
                const double h = station - e.startStation;
                // The first interior sample is integrated from the element start and anchors the
                // chain; each later one adds one panel from the previous h to this h.
                if (k == 1) {
                    pointAt(station, e);
                } else {
                    // Each pass appends one sample, so the last sample is the one at the previous
                    // station.
                    const Sample& p = m_samples.back();
                    const double mid = theta((previous + h) / 2);
                    // This is a one-panel Simpson step of (h − previous)/2 with the factor step/3.
                    const double dl = (h - previous) / 6;
                    Add(station, p.x + dl * (std::cos(theta(previous)) + 4 * std::cos(mid) + std::cos(theta(h))),
                        p.y + dl * (std::sin(theta(previous)) + 4 * std::sin(mid) + std::sin(theta(h))));
                }
                previous = h;
            }
        }
        if (&elementAt(b) != &e)
            pointAt(b, e);
    }

    // Example: 40 samples give the runs [0,16), [16,32) and [32,40).
    for (std::size_t begin = 0; begin < m_samples.size(); begin += kRunLength) {
        Run run { m_samples[begin].x, m_samples[begin].x, m_samples[begin].y, m_samples[begin].y, begin,
            std::min(begin + kRunLength, m_samples.size()) };
        for (std::size_t i = begin; i < run.end; ++i) {
            run.minX = std::min(run.minX, m_samples[i].x);
            run.maxX = std::max(run.maxX, m_samples[i].x);
            run.minY = std::min(run.minY, m_samples[i].y);
            run.maxY = std::max(run.maxY, m_samples[i].y);
        }
        m_runs.push_back(run);
    }
}

void CentreLineSamples::Add(double station, double x, double y)
{
    m_samples.push_back({ station, x, y });
}

std::optional<CentreLineSamples::Nearest> CentreLineSamples::NearestWithin(double x, double y, double limit) const
{
    // Squared distances are compared, starting at limit², so only samples strictly closer than the
    // limit count; a limit of 0 or less finds nothing.
    double best = limit > 0 ? limit * limit : 0;
    const Sample* nearest = nullptr;
    for (const Run& run : m_runs) {
        // Per-axis distance from the point to the run's box, which is 0 when the point lies inside
        // it.
        const double outX = std::max({ run.minX - x, 0.0, x - run.maxX });
        const double outY = std::max({ run.minY - y, 0.0, y - run.maxY });
        // When the box cannot beat the best distance, the whole run is skipped; a NaN comparison
        // is skipped as well.
        if (!(outX * outX + outY * outY < best))
            continue;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const double dx = m_samples[i].x - x;
            const double dy = m_samples[i].y - y;
            const double d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier sample on a tie, and samples are stored in
            // nondecreasing station order.
            if (d < best) {
                best = d;
                nearest = &m_samples[i];
            }
        }
    }
    if (nearest == nullptr)
        return std::nullopt;
    return Nearest { nearest->station, std::sqrt(best) };
}

} // namespace qv::engine
