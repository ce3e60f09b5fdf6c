/*
 * Draws the stored route as a plan in a CAD drawing. The centre line is drawn element by element:
 * straights as lines, arcs as arcs and spirals as one-metre polylines. The optional edges, station
 * labels, ten-metre marks with kilometre blocks and an element table block follow. RunPlanDrawing
 * refuses while another drawing runs and holds a busy mark. DrawPlan checks the element table,
 * refuses oversized routes before connecting, and then starts a new drawing for PlanDrawer.
 * Afterwards the drawing is saved, with a question before replacing a file. Survey X and Y become
 * drawing y and x throughout.
 */
#include "route/plan_drawing.h"

#include "drawing/plan_drawing_open.h"
#include "engine/station_ranges.h"
#include "engine/text.h"

#include <cmath>
#include <new>
#include <system_error>

namespace qv::route {

namespace {

using drawing::Vertex;
using engine::kHalfPi;
using engine::kPi;
using engine::kThreeHalfPi;
using engine::kTwoPi;

/// Layers and text styles of the standard set.
constexpr int kCentreLineLayer = 1;
constexpr int kLabelLayer = 3;
constexpr int kTableRuleLayer = 13;
constexpr int kTableTextLayer = 14;
constexpr int kLabelStyle = 1;
constexpr int kTableStyle = 2;
/// Colour indices of the centre line: straights by layer, arcs red, spirals blue.
constexpr int kStraightColour = drawing::kColorByLayer;
constexpr int kArcColour = 1;
constexpr int kSpiralColour = 5;

constexpr const char* kHint = "提示";
constexpr const char* kErrorTitle = "错误提示";

/// Characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(const std::string& text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). Each Chinese character
    // therefore counts once although it is three bytes.
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Seven comma-separated numbers, shown as the progress line for each element drawn.
std::string ElementText(const engine::ElementRecord& e)
{
    using engine::GeneralNumberText;
    return GeneralNumberText(e.startStation) + "," + GeneralNumberText(e.endStation) + "," + GeneralNumberText(e.startX)
        + "," + GeneralNumberText(e.startY) + "," + GeneralNumberText(e.startAzimuth) + ","
        + GeneralNumberText(e.startRadius) + "," + GeneralNumberText(e.endRadius);
}

/// The ten-metre marks from station `first` to station `last`, as StationMarks draws them.
double MarkCount(double first, double last)
{
    // For example, first = 120 and last = 1000 give 100 + (−12) + 1 = 89 marks, at 120, 130, …,
    // 1000.
    return engine::Int(last / 10) + engine::Int(-first / 10) + 1;
}

/// The vertices of a spiral from `ks` to `kz`, as SpiralVertices gives them.
double SpiralVertexCount(double ks, double kz)
{
    // For example, ks = 100 and kz = 160 give 62 vertices: the start, 101 to 160, and kz once
    // more.
    return engine::Int(kz) - engine::Int(ks) + 2;
}

/// One run of the drawing: the values every step shares.
class PlanDrawer {
public:
    // m_w is the offset of each edge from the centre line, m_l the label height, and m_m a third
    // of it, by which label texts are moved along the route.
    PlanDrawer(
        engine::Mxk& mxk, drawing::CadConnection& cad, const PlanDrawingOptions& options, engine::Progress& progress)
        : m_mxk(mxk), m_cad(cad), m_options(options), m_progress(progress), m_w(options.width),
          m_l(options.labelHeight), m_m(options.labelHeight / 3)
    {
    }

    // Needs a non-empty list, because front() and back() are read; DrawPlan makes sure of that.
    // Progress first counts elements, and StationMarks then starts its own pass.
    void Draw(const std::vector<engine::ElementRecord>& elements)
    {
        const double first = elements.front().startStation;
        const double last = elements.back().endStation;
        m_progress.Start(static_cast<std::int64_t>(elements.size()));
        m_cad.SetLayer(kLabelLayer);
        m_cad.SetTextStyle(kLabelStyle);
        if (m_options.labels)
            EndLabel(first);

        std::int64_t done = 0;
        for (const engine::ElementRecord& element : elements) {
            DrawElement(element);
            if (m_options.labels) {
                // The layer is set again because DrawElement switched to the centre-line layer.
                m_cad.SetLayer(kLabelLayer);
                EndLabel(element.endStation);
            }
            // The view is updated and zoomed after each element so the drawing grows on screen as
            // it is made.
            m_cad.Application()->Update();
            m_progress.Step(++done, ElementText(element));
            m_cad.Application()->ZoomExtents();
        }

        StationMarks(first, last);
        ElementTable(elements, first, last);
    }

private:
    /// Label at station s: a circle on the centre line, a line across the road, a leader out to
    /// the left and the station text along it.
    void EndLabel(double s)
    {
        const std::string text = engine::StationTextFixed(s, m_options.prefix);
        // The leader goes left, past the edge, by the text's character count times the label
        // height. For example, w = 7.5, nine characters and l = 3 give a reach of −34.5.
        const double reach = -m_w - static_cast<double>(CharacterCount(text)) * m_l;
        m_mxk.PointAtStation(s, reach, 90);
        const engine::CentrePoint c = m_mxk.centrePoint();
        const double a = m_mxk.pointResult().azimuthRad;
        m_cad.DrawCircleXY(c.x, c.y, 1);
        m_cad.DrawLineAcross(c.x, c.y, a + kHalfPi, m_w, m_w);
        LeaderAndText(text, reach);
    }

    /// The leader from the centre point out to the offset point of the last PointAtStation, and
    /// the text there, moved by m along the route.
    void LeaderAndText(const std::string& text, double reach)
    {
        // Reads the centre and offset points of the last PointAtStation, so it has to come
        // straight after that call.
        const engine::CentrePoint c = m_mxk.centrePoint();
        const engine::PointResult p = m_mxk.pointResult();
        const double a = p.azimuthRad;
        m_cad.DrawLinePolar(c.x, c.y, a + kHalfPi, reach);
        m_cad.DrawText(text, engine::PolarCoordinate(p.x, p.y, m_m, a, 1, m_quiet),
            engine::PolarCoordinate(p.x, p.y, m_m, a, 2, m_quiet), a, m_l);
    }

    void Edges(const drawing::Entity& centreLine)
    {
        // With zero width there are no edges, only the centre line.
        if (m_w == 0)
            return;
        drawing::Document& document = m_cad.ActiveDocument();
        document.Offset(centreLine, -m_w);
        document.Offset(centreLine, m_w);
    }

    void DrawElement(const engine::ElementRecord& e)
    {
        m_cad.SetLayer(kCentreLineLayer);
        drawing::Document& document = m_cad.ActiveDocument();
        drawing::Block& space = m_cad.ModelSpace();
        // Both radii zero gives a straight, equal nonzero radii an arc, and anything else a
        // spiral.
        if (e.startRadius == 0 && e.endRadius == 0) {
            // The end comes from the alignment at the end station; the start comes straight from
            // the record.
            m_mxk.PointAtStation(e.endStation, 0, 90);
            const engine::PointResult end = m_mxk.pointResult();
            drawing::Entity& line = space.AddLine(Vertex { e.startY, e.startX, 0 }, Vertex { end.y, end.x, 0 });
            document.SetColor(line, kStraightColour);
            Edges(line);
        } else if (e.startRadius == e.endRadius) {
            const double r = e.startRadius;
            const double a = engine::DmsToRadians(e.startAzimuth);
            const double length = e.endStation - e.startStation;
            // The centre is r to the right of the start's direction. A negative r, which is a left
            // turn, puts it on the left.
            const Vertex centre { e.startY + r * std::sin(a + kHalfPi), e.startX + r * std::cos(a + kHalfPi), 0 };
            // Right-hand arcs run clockwise on the drawing: from the end point back to the start.
            const double startAngle = r > 0 ? kPi - a - length / r : kTwoPi - a;
            const double endAngle = r > 0 ? kPi - a : kTwoPi - a - length / r;
            drawing::Entity& arc = space.AddArc(centre, std::abs(r), startAngle, endAngle);
            document.SetColor(arc, kArcColour);
            Edges(arc);
            if (m_options.labels)
                MiddleLabel((e.startStation + e.endStation) / 2);
        } else {
            // Spiral edges are separate polylines at each offset rather than offsets of the centre
            // polyline.
            DrawSpiral(e, 0);
            if (m_w != 0) {
                DrawSpiral(e, -m_w);
                DrawSpiral(e, m_w);
            }
        }
    }

    void DrawSpiral(const engine::ElementRecord& e, double offset)
    {
        drawing::Entity& polyline = m_cad.ModelSpace().AddLightWeightPolyline(SpiralVertices(m_mxk, e, offset));
        m_cad.ActiveDocument().SetColor(polyline, kSpiralColour);
    }

    // Arc middles get only the leader and text, with no circle and no line across.
    void MiddleLabel(double s)
    {
        const std::string text = engine::StationTextFixed(s, m_options.prefix);
        const double reach = -m_w - static_cast<double>(CharacterCount(text)) * m_l;
        m_mxk.PointAtStation(s, reach, 90);
        m_cad.SetLayer(kLabelLayer);
        LeaderAndText(text, reach);
    }

    // The block's insertion point is its base on the centre line. A line reaches out past the edge
    // to a circle of diameter t, and the left half of the circle is filled solid. For example, w =
    // 7.5 and t = 4 give a line to 16.5 and a circle centred at 14.5 with radius 2.
    void DefineKilometreBlock(double t)
    {
        drawing::Document& document = m_cad.ActiveDocument();
        drawing::Block& block = document.AddBlock(Vertex {}, kKilometreBlockName);
        const double base = m_w + 5;
        block.AddLine(Vertex { 0, 0, 0 }, Vertex { 0, base + t, 0 });
        block.AddCircle(Vertex { 0, base + t / 2, 0 }, t / 2);
        drawing::Entity& hatch = block.AddHatch(0, "SOLID", true);
        // The outer loop: the left half of the circle closed by the line through its centre.
        const drawing::Entity& arc = block.AddArc(Vertex { 0, base + t / 2, 0 }, t / 2, kHalfPi, kThreeHalfPi);
        const drawing::Entity& diameter = block.AddLine(Vertex { 0, base, 0 }, Vertex { 0, base + t, 0 });
        document.AppendOuterLoop(hatch, { &arc, &diameter });
        // The hatch is evaluated, and the drawing regenerated, only after its boundary loop is
        // attached.
        document.Evaluate(hatch);
        document.Regen();
    }

    void StationMarks(double first, double last)
    {
        m_cad.Application()->ZoomExtents();
        const double t = m_options.kilometreHeight;
        const double o = -engine::Int(-first / 10) * 10; // the first multiple of 10 at or above the start
        m_cad.SetLayer(kLabelLayer);
        m_cad.SetTextStyle(kLabelStyle);
        DefineKilometreBlock(t);
        // OversizedRouteMessage has already refused routes whose count passes kMaxStationMarks.
        const int count = static_cast<int>(MarkCount(first, last)); // within kMaxStationMarks
        m_progress.StartPass(count);
        for (int k = 0; k < count; ++k) {
            const double s = o + 10.0 * k;
            // Whole kilometres get the block and the kilometre text. Other hundreds get a 2 m tick
            // and their hundred digit. Remaining ten-metre marks get a 1 m tick only when ticks
            // are asked for.
            if (std::fmod(s, 1000) == 0) {
                m_mxk.PointAtStation(s, m_w + 4 + t, 90);
                const engine::CentrePoint c = m_mxk.centrePoint();
                const engine::PointResult p = m_mxk.pointResult();
                m_cad.PlaceBlock(c.x, c.y, p.azimuthRad, kKilometreBlockName);
                m_cad.DrawTextBottomCenter(KilometreText(s, m_options.prefix), p.x, p.y, p.azimuthRad, t);
            } else if (std::fmod(s, 100) == 0) {
                m_mxk.PointAtStation(s, 1, 90);
                const engine::CentrePoint c = m_mxk.centrePoint();
                const engine::PointResult p = m_mxk.pointResult();
                m_cad.DrawLinePolar(c.x, c.y, p.azimuthRad + kHalfPi, 2);
                m_cad.DrawTextBottomCenter(HundredDigit(s), p.x, p.y, p.azimuthRad, m_options.hundredHeight);
            } else if (m_options.ticks) {
                m_mxk.PointAtStation(s, 1, 90);
                const engine::CentrePoint c = m_mxk.centrePoint();
                m_cad.DrawLinePolar(c.x, c.y, m_mxk.pointResult().azimuthRad + kHalfPi, 1);
            }
            m_progress.Step(k + 1, engine::StationTextFixed(s, m_options.prefix));
        }
    }

    void ElementTable(const std::vector<engine::ElementRecord>& elements, double first, double last)
    {
        // Table coordinates are drawing (x, y); the table texts take them as survey (X = y, Y = x).
        constexpr double kRowHeight = 15;
        constexpr double kTableWidth = 310;
        const double rules[] = { 20, 60, 100, 140, 180, 230, 270, 310 };
        struct Column {
            double x;
            const char* header;
        };
        const Column columns[] = { { 10, "序号" }, { 40, "起点桩号" }, { 80, "终点桩号" }, { 120, "起点X坐标" },
            { 160, "起点Y坐标" }, { 205, "起点方位角" }, { 250, "起点半径" }, { 290, "终点半径" } };
        const double n = static_cast<double>(elements.size());

        drawing::Document& document = m_cad.ActiveDocument();
        m_cad.SetLayer(kTableRuleLayer);
        drawing::Block& block = document.AddBlock(Vertex {}, kElementTableBlockName);
        block.AddLine(Vertex { 105, 6, 0 }, Vertex { 205, 6, 0 });
        block.AddLine(Vertex { 105, 5, 0 }, Vertex { 205, 5, 0 });
        const drawing::Entity& top = block.AddLine(Vertex { 0, 0, 0 }, Vertex { kTableWidth, 0, 0 });
        for (int k = 1; k <= static_cast<int>(n) + 1; ++k)
            document.Offset(top, -kRowHeight * k);
        const drawing::Entity& left = block.AddLine(Vertex { 0, 0, 0 }, Vertex { 0, -kRowHeight * n - kRowHeight, 0 });
        for (double x : rules)
            document.Offset(left, x);

        m_cad.SetLayer(kTableTextLayer);
        m_cad.SetTextStyle(kTableStyle);
        m_cad.AddTableText("线元要素一览表", 15, 155, 0, 10);
        for (const Column& column : columns)
            m_cad.AddTableText(column.header, -7.5, column.x, 0, 4);
        int j = 0;
        for (const engine::ElementRecord& e : elements) {
            ++j;
            const double y = -7.5 - kRowHeight * j;
            const std::string cells[] = { engine::GeneralNumberText(j),
                engine::StationTextFixed(e.startStation, m_options.prefix),
                engine::StationTextFixed(e.endStation, m_options.prefix), *engine::RoundText(e.startX, 4, m_quiet),
                *engine::RoundText(e.startY, 4, m_quiet), engine::DmsToAngleText(e.startAzimuth),
                engine::GeneralNumberText(e.startRadius), engine::GeneralNumberText(e.endRadius) };
            for (std::size_t c = 0; c < std::size(columns); ++c)
                m_cad.AddTableText(cells[c], y, columns[c].x, 0, 4);
        }
        m_cad.Application()->ZoomExtents();

        // The table block is always defined, but it is placed only with the table option: 500 to
        // the right of the middle station, turned by −π/2.
        if (m_options.table) {
            m_mxk.PointAtStation((first + last) / 2, 500, 90);
            const engine::PointResult p = m_mxk.pointResult();
            m_cad.PlaceBlock(p.x, p.y, -kHalfPi, kElementTableBlockName);
            m_cad.Application()->ZoomExtents();
        }
    }

    engine::Mxk& m_mxk;
    drawing::CadConnection& m_cad;
    const PlanDrawingOptions& m_options;
    engine::Progress& m_progress;
    engine::NullUserPort m_quiet; ///< the selectors and places used here are always valid
    const double m_w;
    const double m_l;
    const double m_m;
};

} // namespace

// An empty list gives no message. A route whose marks pass the bound names the first element whose
// end already passes it. After that, each spiral longer than the vertex bound is named. Each test
// is written as !(count <= bound), so a count that is not a number also fails it.
std::optional<std::string> OversizedRouteMessage(
    const std::vector<engine::ElementRecord>& elements, const std::string& prefix)
{
    if (elements.empty())
        return std::nullopt;
    const double first = elements.front().startStation;
    const auto named = [&](std::size_t i) {
        const engine::ElementRecord& e = elements[i];
        return "第" + std::to_string(i + 1) + "个线元（" + engine::StationText(e.startStation, prefix) + "～"
            + engine::StationText(e.endStation, prefix) + "）";
    };
    // The marks run from the first station to the last: the element named is the first one whose
    // end takes them past the bound (the first element itself when its start is mistyped).
    if (!(MarkCount(first, elements.back().endStation) <= kMaxStationMarks))
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (!(MarkCount(first, elements[i].endStation) <= kMaxStationMarks))
                return named(i) + "使平面图的十米桩超过" + engine::GeneralNumberText(kMaxStationMarks)
                    + "个，请检查它的桩号！";
    // Only spirals (unequal radii) are checked, because only they become one-metre polylines. A
    // spiral from 1000 to 1300 needs 302 vertices.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (const engine::ElementRecord& e = elements[i];
            e.startRadius != e.endRadius && !(SpiralVertexCount(e.startStation, e.endStation) <= kMaxSpiralVertices))
            return named(i) + "是长于" + engine::GeneralNumberText(kMaxSpiralVertices)
                + "米的缓和曲线，请检查它的桩号！";
    return std::nullopt;
}

// Returns a flat list of drawing (y, x) pairs. At offset 0 the start comes from the record itself;
// at any other offset it comes from the alignment. After the start, points follow every whole
// metre after ks up to kz, and then kz itself.
std::vector<double> SpiralVertices(engine::Mxk& mxk, const engine::ElementRecord& element, double offset)
{
    const double ks = element.startStation;
    const double kz = element.endStation;
    std::vector<double> coordinates;
    // max guards against a negative count when the end station lies before the start.
    coordinates.reserve(static_cast<std::size_t>(std::max(0.0, 2 * SpiralVertexCount(ks, kz))));
    if (offset == 0) {
        coordinates.push_back(element.startY);
        coordinates.push_back(element.startX);
    } else {
        mxk.PointAtStation(ks, offset, 90);
        coordinates.push_back(mxk.pointResult().y);
        coordinates.push_back(mxk.pointResult().x);
    }
    auto add = [&](double s) {
        mxk.PointAtStation(s, offset, 90);
        coordinates.push_back(mxk.pointResult().y);
        coordinates.push_back(mxk.pointResult().x);
    };
    for (double s = engine::Int(ks) + 1; s <= kz; s += 1)
        add(s);
    add(kz);
    return coordinates;
}

// For example, −2000 gives a minus, the prefix and 2.
std::string KilometreText(double station, const std::string& prefix)
{
    const double a = std::abs(station);
    return (station < 0 ? "-" : "") + prefix + engine::GeneralNumberText(engine::Int(a / 1000));
}

// For example, 12345 leaves 345 after whole kilometres and gives the digit 3.
std::string HundredDigit(double station)
{
    const double a = std::abs(station);
    return engine::GeneralNumberText(engine::Int((a - engine::Int(a / 1000) * 1000) / 100));
}

// Shows the error message and returns nothing when no alignment range can be learned from mxk.
std::optional<std::string> PlanRangeLabel(engine::Mxk& mxk, const std::string& prefix, engine::UserPort& user)
{
    const std::optional<engine::StationRange> range = engine::LearnAlignmentRange(mxk);
    if (!range) {
        user.Message(kErrorTitle, kNoElementsMessage);
        return std::nullopt;
    }
    return "【平:" + engine::StationText(range->first, prefix) + "～" + engine::StationText(range->last, prefix) + "】";
}

PlanDrawingStatus DrawPlan(const PlanDrawingOptions& options, engine::Mxk& mxk, drawing::CadConnection& cad,
    engine::UserPort& user, engine::Progress& progress)
{
    const std::vector<engine::ElementRecord> elements = mxk.ElementTable();
    if (elements.empty()) {
        user.Message(kErrorTitle, kNoElementsMessage);
        return PlanDrawingStatus::NoElements;
    }
    // This check comes before the CAD connection, so a refused route never opens CAD.
    if (const std::optional<std::string> refusal = OversizedRouteMessage(elements, options.prefix)) {
        user.Message(kErrorTitle, *refusal);
        return PlanDrawingStatus::Oversized;
    }
    cad.ConnectCad();
    if (cad.Failed())
        return PlanDrawingStatus::NotConnected;
    // Only CAD errors and running out of memory are caught here and reported as Failed.
    try {
        // A new drawing each time: drawn again into the same one, the route, its marks and the
        // element table's cells would all be there twice.
        cad.NewDrawing();
        PlanDrawer(mxk, cad, options, progress).Draw(elements);
    } catch (const drawing::CadError& error) {
        user.Message(kErrorTitle, std::string(kPlanInterruptedText) + error.what());
        return PlanDrawingStatus::Failed;
    } catch (const std::bad_alloc&) {
        user.Message(kErrorTitle, std::string(kPlanInterruptedText) + std::string(kOutOfMemoryText));
        return PlanDrawingStatus::Failed;
    }
    return PlanDrawingStatus::Drawn;
}

// The busy mark is held for the whole run, through the save. Progress is finished only after a
// complete drawing.
PlanDrawingStatus RunPlanDrawing(const PlanDrawingOptions& options, const std::filesystem::path& planDrawing,
    engine::Mxk& mxk, drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress)
{
    if (drawing::RefuseWhileDrawing(cad, user))
        return PlanDrawingStatus::Refused;
    const drawing::CadBusyMark drawing(cad);
    const PlanDrawingStatus status = DrawPlan(options, mxk, cad, user, progress);
    if (status != PlanDrawingStatus::Drawn)
        return status;
    progress.Finish();

    std::error_code error;
    // When existence cannot be checked, exists is false, and the file is saved without asking.
    const bool exists = std::filesystem::exists(planDrawing, error);
    if (exists && !user.AskOkCancel("覆盖提示", kReplacePlanQuestion))
        return PlanDrawingStatus::NotSaved;
    try {
        cad.SaveAs(planDrawing);
    } catch (const drawing::CadError& e) {
        user.Message(kErrorTitle, std::string("平面图保存失败：") + e.what());
        return PlanDrawingStatus::NotSaved;
    } catch (const std::bad_alloc&) {
        user.Message(kErrorTitle, std::string("平面图保存失败：") + std::string(kOutOfMemoryText));
        return PlanDrawingStatus::NotSaved;
    }
    // The answer to this question does not change the returned status.
    if (!exists)
        user.AskOkCancel(kHint, kPlanSavedQuestion);
    return PlanDrawingStatus::Drawn;
}

// Refused while a drawing runs, like RunPlanDrawing; otherwise the busy mark is held while the
// drawing is opened.
void ViewPlanDrawing(const std::filesystem::path& planDrawing, drawing::CadConnection& cad, engine::UserPort& user)
{
    if (drawing::RefuseWhileDrawing(cad, user))
        return;
    const drawing::CadBusyMark drawing(cad);
    drawing::OpenPlanDrawing(cad, planDrawing, user, kNoPlanToViewQuestion);
}

} // namespace qv::route
