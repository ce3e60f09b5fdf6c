#pragma once
// Lines between survey points as the arc and intersection drawings hand them over: every
// coordinate rounded to 4 decimals, vertices in drawing order (Y, X).

#include "drawing/cad_connection.h"

#include <initializer_list>

namespace qv::drawing {

/// A point in survey coordinates (m): X north, Y east.
struct SurveyPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const SurveyPoint&, const SurveyPoint&) = default;
};

/// A coordinate as handed to the drawing: rounded half to even to 4 decimals (0.1 mm).
double DrawingCoordinate(double v);

/// A polyline through `points`, each rounded by DrawingCoordinate.
Entity* DrawSurveyPolyline(CadConnection& cad, std::initializer_list<SurveyPoint> points);

} // namespace qv::drawing
