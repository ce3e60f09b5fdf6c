/*
 * Rounds survey coordinates for drawing and hands them to the connection as one flat polyline
 * list.
 */
#include "drawing/survey_lines.h"

#include "engine/text.h"

#include <vector>

namespace qv::drawing {

namespace {
constexpr int kDrawingDecimals = 4;
}

double DrawingCoordinate(double v)
{
    // Adding 0 turns a -0 (a tiny negative rounded away) into 0.
    return engine::RoundHalfEven(v, kDrawingDecimals) + 0.0;
}

Entity* DrawSurveyPolyline(CadConnection& cad, std::initializer_list<SurveyPoint> points)
{
    std::vector<double> coordinates;
    coordinates.reserve(2 * points.size());
    for (const SurveyPoint& p : points) {
        // East (Y) goes first as drawing X and north (X) second as drawing Y, so the point x 100,
        // y 50 yields 50, 100.
        coordinates.push_back(DrawingCoordinate(p.y));
        coordinates.push_back(DrawingCoordinate(p.x));
    }
    return cad.DrawPolyline(coordinates);
}

} // namespace qv::drawing
