/*
 * Builds an axis-aligned box around the model space. It visits each entity's shape and widens one
 * optional box with chosen points, each mapped into model space. A top-level block reference walks
 * its block's entities with itself as the transform. A reference found inside a block is boxed by
 * a separate collector, and that box's corners then pass through the outer reference. Curves add
 * only bounding points, so the box holds everything but need not be tight, and references nested
 * past a fixed depth are dropped, which also ends cyclic blocks.
 */
#include "drawing/extents.h"

#include <algorithm>
#include <cmath>

namespace qv::drawing {

namespace {

/// Collects the points that bound entities, transformed into model space.
class ExtentsCollector {
public:
    explicit ExtentsCollector(const Document& document) : m_document(document) { }

    // Depth counts the references passed through: with the limit 16, levels 0 to 16 are read and
    // deeper ones add nothing. `reference` is null for the model space itself.
    void Add(const std::deque<Entity>& entities, const BlockReference* reference, int depth)
    {
        // Nested references deeper than this are taken to be cyclic.
        constexpr int kMaxDepth = 16;
        if (depth > kMaxDepth)
            return;
        for (const Entity& entity : entities) {
            std::visit([&](const auto& shape) { AddShape(shape, reference, depth); }, entity.shape);
        }
    }

    std::optional<Extents> Result() const { return m_extents; }

private:
    // A block point is shifted by the block origin (zero when the block is not found), scaled per
    // axis, turned about Z and moved to the insert point; Z is only scaled. With origin 0, scales
    // 2, rotation pi/2 and position (10, 0, 0), the point (1, 0, 0) maps to (10, 2, 0).
    void AddPoint(const Vertex& v, const BlockReference* reference)
    {
        Vertex p = v;
        if (reference) {
            const Block* block = m_document.FindBlock(reference->name);
            const Vertex origin = block ? block->Origin() : Vertex {};
            const double x = (v.x - origin.x) * reference->scaleX;
            const double y = (v.y - origin.y) * reference->scaleY;
            const double c = std::cos(reference->rotation);
            const double s = std::sin(reference->rotation);
            p = { reference->position.x + x * c - y * s, reference->position.y + x * s + y * c,
                reference->position.z + (v.z - origin.z) * reference->scaleZ };
        }
        if (!m_extents) {
            m_extents = Extents { p, p };
            return;
        }
        m_extents->min
            = { std::min(m_extents->min.x, p.x), std::min(m_extents->min.y, p.y), std::min(m_extents->min.z, p.z) };
        m_extents->max
            = { std::max(m_extents->max.x, p.x), std::max(m_extents->max.y, p.y), std::max(m_extents->max.z, p.z) };
    }

    // Takes the corners of the circle's square; any reference maps them to a parallelogram that
    // still holds the mapped circle.
    void AddRound(const Vertex& c, double r, const BlockReference* reference)
    {
        AddPoint({ c.x - r, c.y - r, c.z }, reference);
        AddPoint({ c.x + r, c.y + r, c.z }, reference);
        AddPoint({ c.x - r, c.y + r, c.z }, reference);
        AddPoint({ c.x + r, c.y - r, c.z }, reference);
    }

    /// The counterclockwise arc from `start` to `end`: its two ends and the points of the circle
    /// that lie furthest out along the model-space axes, where the sweep passes them.
    void AddSweep(const Vertex& c, double r, double start, double end, const BlockReference* reference)
    {
        // Only equal, positive X and Y scales keep the arc circular, with its angles shifted by
        // the rotation; any other reference uses the whole circle's square.
        const bool turnedUniformly = !reference || (reference->scaleX == reference->scaleY && reference->scaleX > 0);
        if (!turnedUniformly) {
            AddRound(c, r, reference);
            return;
        }
        constexpr double kFullTurn = 2 * M_PI;
        // The sweep lies in (0, 2pi]: equal angles give a full circle, and start 3pi/2 with end
        // pi/2 gives pi.
        double sweep = std::fmod(end - start, kFullTurn);
        if (sweep <= 0)
            sweep += kFullTurn;
        const auto at = [&](double a) { AddPoint({ c.x + r * std::cos(a), c.y + r * std::sin(a), c.z }, reference); };
        at(start);
        at(start + sweep);
        // The model-space axis directions, in the block's own angles when it is referenced turned.
        const double turn = reference ? reference->rotation : 0;
        for (int k = 0; k < 4; ++k) {
            // This is the block-space angle that lands on model axis direction k·pi/2, kept when
            // its counterclockwise distance from start is within the sweep. With start 0, sweep
            // pi/2 and no turn, k = 0 and 1 are kept and 2 and 3 are not.
            const double a = k * M_PI / 2 - turn;
            double past = std::fmod(a - start, kFullTurn);
            if (past < 0)
                past += kFullTurn;
            if (past <= sweep)
                at(a);
        }
    }

    void AddShape(const Point& s, const BlockReference* r, int) { AddPoint(s.position, r); }
    void AddShape(const Line& s, const BlockReference* r, int)
    {
        AddPoint(s.start, r);
        AddPoint(s.end, r);
    }
    void AddShape(const Circle& s, const BlockReference* r, int) { AddRound(s.centre, s.radius, r); }
    void AddShape(const Arc& s, const BlockReference* r, int)
    {
        AddSweep(s.centre, s.radius, s.startAngle, s.endAngle, r);
    }
    void AddShape(const Polyline& s, const BlockReference* r, int)
    {
        for (const auto& v : s.vertices)
            AddPoint({ v.x, v.y, 0 }, r);
    }
    void AddShape(const Text& s, const BlockReference* r, int)
    {
        AddPoint(s.position, r);
        AddPoint(s.alignmentPoint, r);
    }
    void AddShape(const Hatch& s, const BlockReference* r, int)
    {
        for (const HatchLoop& loop : s.loops)
            for (const HatchEdge& edge : loop.edges) {
                if (const auto* line = std::get_if<HatchLineEdge>(&edge)) {
                    AddPoint({ line->start.x, line->start.y, 0 }, r);
                    AddPoint({ line->end.x, line->end.y, 0 }, r);
                } else {
                    const auto& arc = std::get<HatchArcEdge>(edge);
                    const Vertex centre { arc.centre.x, arc.centre.y, 0 };
                    if (arc.counterclockwise)
                        AddSweep(centre, arc.radius, arc.startAngle, arc.endAngle, r);
                    else
                        AddRound(centre, arc.radius, r);
                }
            }
    }
    // An unknown block adds nothing. A nested reference is first boxed by its own collector; the
    // outer reference then maps that box's corners, so the result holds the inner box as turned.
    void AddShape(const BlockReference& s, const BlockReference* outer, int depth)
    {
        const Block* block = m_document.FindBlock(s.name);
        if (!block)
            return;
        if (!outer) {
            Add(block->Entities(), &s, depth + 1);
            return;
        }
        // A reference inside a block: compose it with the outer reference.
        ExtentsCollector inner(m_document);
        inner.Add(block->Entities(), &s, depth + 1);
        if (const std::optional<Extents> box = inner.Result()) {
            AddPoint(box->min, outer);
            AddPoint(box->max, outer);
            AddPoint({ box->min.x, box->max.y, box->min.z }, outer);
            AddPoint({ box->max.x, box->min.y, box->max.z }, outer);
        }
    }

    const Document& m_document;
    std::optional<Extents> m_extents;
};

} // namespace

std::optional<Extents> ModelSpaceExtents(const Document& document)
{
    ExtentsCollector collector(document);
    collector.Add(document.ModelSpace().Entities(), nullptr, 0);
    return collector.Result();
}

} // namespace qv::drawing
