/*
 * Copies the element texts, refuses an incomplete element, turns a parameter A in one radius box
 * into a radius, then builds an engine::ElementRecord from the texts and asks ElementPoint for the
 * point at the wanted station and offset. The outcome carries the radius texts back either way,
 * the point texts only when computed.
 */
#include "route/element_calc.h"

#include "engine/alignment.h"
#include "engine/mxk.h"
#include "engine/text.h"

#include <cmath>

namespace qv::route {

namespace {

using project::ElementTexts;

constexpr int kRadiusDecimals = 6;

// A radius box holding the parameter A, the other box the radius: the first takes the computed radius.
void ConvertParameter(std::string& parameterBox, const std::string& radiusBox, double lengthM)
{
    // A is read from the marker box, R from the other box; the result goes back as text with 6
    // decimals.
    const double radius = engine::SpiralRadiusFromParameter(
        engine::NumericValue(parameterBox), engine::NumericValue(radiusBox), lengthM, kElementCalcLargestRadius);
    parameterBox = engine::RoundedNumberText(radius, kRadiusDecimals);
}

} // namespace

ElementCalcOutcome RunElementCalc(const ElementCalcRequest& request, engine::Mxk& mxk, engine::UserPort& user)
{
    using namespace project;
    ElementTexts element = request.element;
    ElementCalcOutcome outcome;
    // Starting from the typed radii makes a refused press write the same texts back.
    outcome.startRadius = element[kStartRadius];
    outcome.endRadius = element[kEndRadius];
    // The check comes first: a refused press must leave a parameter A in its box, to be read as A again.
    if (ElementIncomplete(element)) {
        user.Message("错误提示", kElementMissingText);
        return outcome;
    }
    // The absolute difference gives the same length for a descending element.
    const double length
        = std::fabs(engine::NumericValue(element[kEndStation]) - engine::NumericValue(element[kStartStation]));
    std::string& start = element[kStartRadius];
    std::string& end = element[kEndRadius];
    // Only one box is converted, the start box first, and only when the other box does not also
    // start with "0"; e.g. BBB 034.50 with CCC 300 converts BBB.
    if (IsAMarker(start) && !end.starts_with('0'))
        ConvertParameter(start, end, length);
    else if (IsAMarker(end) && !start.starts_with('0'))
        ConvertParameter(end, start, length);
    outcome.startRadius = start;
    outcome.endRadius = end;

    engine::ElementRecord record;
    record.startStation = engine::NumericValue(element[kStartStation]);
    record.endStation = engine::NumericValue(element[kEndStation]);
    record.startX = engine::NumericValue(element[kStartX]);
    record.startY = engine::NumericValue(element[kStartY]);
    record.startAzimuth = engine::NumericValue(element[kStartAzimuth]);
    record.startRadius = engine::NumericValue(start);
    record.endRadius = engine::NumericValue(end);
    mxk.ElementPoint(engine::NumericValue(request.station), engine::NumericValue(request.offset), 90, record);
    const engine::PointResult& point = mxk.pointResult();
    outcome.x = engine::RoundTo(point.x, 4);
    outcome.y = engine::RoundTo(point.y, 4);
    outcome.azimuth = point.azimuthText;
    outcome.computed = true;
    user.Message(engine::kHintTitle, kElementCalcDoneText);
    return outcome;
}

std::string NextStartAzimuth(const std::string& azimuthText)
{
    return engine::AngleTextToDmsText(azimuthText);
}

} // namespace qv::route
