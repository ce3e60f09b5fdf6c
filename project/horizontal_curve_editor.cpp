/*
 * Checks and fills the seven box texts of one horizontal line element, with no window involved. A
 * radius box may hold a spiral parameter A, marked by a leading zero. SpiralRadiusFromA turns that
 * marker into a radius, and ElementProblem refuses to append the element while a marker is still
 * left. After an element is stored, PrepareNextElement asks the engine for the element's end point
 * and builds the next element's start from it.
 */
#include "project/horizontal_curve_editor.h"

#include "engine/alignment.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "files/number_reading.h"

#include <cmath>

namespace qv::project {

namespace {

constexpr double kLargestRadius = 1000000; // beyond this a radius counts as a straight
constexpr int kRadiusDecimals = 6;

double Value(const std::string& text)
{
    return files::LeadingNumber(text);
}

std::string RadiusText(double radius)
{
    return engine::RoundedNumberText(radius, kRadiusDecimals);
}

} // namespace

bool IsAMarker(std::string_view text)
{
    // A nonzero value is required as well as the leading "0", so a plain "0" that stands for a
    // straight is not taken as a marker.
    return !text.empty() && text.front() == '0' && files::LeadingNumber(text) != 0;
}

std::optional<SpiralRadius> SpiralRadiusFromA(const ElementTexts& boxes)
{
    const double length = std::fabs(Value(boxes[kEndStation]) - Value(boxes[kStartStation]));
    SpiralRadius result;
    double a = 0;
    double r = 0;
    // The start radius box is tried first: a marker there is replaced using the end radius. The
    // end box becomes the target only when the start box holds no marker.
    if (IsAMarker(boxes[kStartRadius]) && !boxes[kEndRadius].empty()) {
        a = Value(boxes[kStartRadius]);
        r = Value(boxes[kEndRadius]);
        result.target = kStartRadius;
    } else if (IsAMarker(boxes[kEndRadius]) && !boxes[kStartRadius].empty()) {
        a = Value(boxes[kEndRadius]);
        r = Value(boxes[kStartRadius]);
        result.target = kEndRadius;
    } else {
        return std::nullopt;
    }
    // Without a length the spiral is not given: neither formula has a value.
    if (length == 0)
        return std::nullopt;

    if (r != 0) {
        result.text = RadiusText(engine::SpiralRadiusFromParameter(a, r, length, kLargestRadius));
        result.message = kLargeRadiusDoneText;
    } else {
        // From a straight the radius is A²/L. For example, "080" with stations 1000 to 1040 gives
        // 6400 / 40 = 160.
        result.text = RadiusText(a * a / length);
        result.message = kSmallRadiusDoneText;
    }
    return result;
}

bool ElementIncomplete(const ElementTexts& boxes)
{
    for (const auto& text : boxes)
        if (text.empty())
            return true;
    // Values are compared as well as texts, so "100" and "100.0" count as an element with no
    // length.
    return boxes[kStartStation] == boxes[kEndStation] || Value(boxes[kStartStation]) == Value(boxes[kEndStation]);
}

const char* ElementProblem(const ElementTexts& boxes)
{
    if (ElementIncomplete(boxes))
        return kElementMissingText;
    if (IsAMarker(boxes[kStartRadius]) || IsAMarker(boxes[kEndRadius]))
        return kAMarkerLeftText;
    return nullptr;
}

ElementTexts PrepareNextElement(engine::Mxk& mxk, const ElementTexts& boxes)
{
    const double end = Value(boxes[kEndStation]);
    mxk.ElementPoint(end, 0, 90, Value(boxes[kStartStation]), end, Value(boxes[kStartX]), Value(boxes[kStartY]),
        Value(boxes[kStartAzimuth]), Value(boxes[kStartRadius]), Value(boxes[kEndRadius]));
    // The point is the engine's latest result, so it is read right after ElementPoint and before
    // any other call on mxk.
    const auto& point = mxk.pointResult();
    ElementTexts next;
    next[kStartStation] = engine::GeneralNumberText(end);
    next[kStartX] = engine::RoundTo(point.x, 4);
    next[kStartY] = engine::RoundTo(point.y, 4);
    next[kStartAzimuth] = engine::GeneralNumberText(point.azimuthDms);
    // End station and end radius stay empty strings, so ElementIncomplete flags the next element
    // until both are typed.
    next[kStartRadius] = engine::GeneralNumberText(Value(boxes[kEndRadius]));
    return next;
}

} // namespace qv::project
