/*
 * Draws one schematic cross-section per station of a range into a new CAD drawing and saves it.
 * RunSectionDrawing walks the range, reads the left and right half sections from mxk at each
 * station, and hands them to SectionDrawer. The drawer places section k at SectionOrigin(k), draws
 * the line through the nine SectionPoints, and adds elevation marks, elevations, slope arrows and
 * texts. After every tenth section, and after a last partial column, the column's frame is drawn;
 * Save then asks before replacing a file. Each drawing step runs through Skipping, so a CAD
 * failure drops only that step.
 */
#include "earthwork/section_drawing.h"

#include "engine/text.h"

#include <cmath>
#include <functional>
#include <system_error>

namespace qv::earthwork {

namespace {

using engine::RoundHalfEven;
using engine::RoundTo;

/// Layers and text style of the standard set.
constexpr int kLabelLayer = 3;
constexpr int kAxisLayer = 6;
constexpr int kSectionLayer = 10;
constexpr int kGroundLayer = 2;
constexpr int kFrameLayer = 11;
constexpr int kLabelStyle = 1;
constexpr int kTextColour = 3;
constexpr double kTextHeight = 0.5;
/// The side slopes: 7.5 m out and 5 m down, labelled 1:1.5 along them.
constexpr double kToeOut = 7.5;
constexpr double kToeDown = 5;
constexpr double kSideSlopeRotation = 0.56409342;
constexpr const char* kSideSlopeText = "1:1.5";
constexpr int kSectionsPerColumn = 10;

SheetPoint Midpoint(SheetPoint a, SheetPoint b)
{
    return { (a.x + b.x) / 2, (a.y + b.y) / 2 };
}

/// The arrow of slope c about the band's midpoint `m`, its shaft pointing `dir` (1 right, −1 left)
/// and downhill, C a single barb at its tip. The text stands at C shifted by `leftwardShift` for an
/// arrow pointing left, by −2.5 for one pointing right.
SlopeArrow Arrow(SheetPoint m, int dir, double c, double leftwardShift)
{
    // A lies 1.5 behind the midpoint, and B lies 3 ahead of A, lowered by 0.03·|c|. With m = (10,
    // 20), dir = 1 and c = 2: A = (8.5, 20.2), B = (11.5, 20.14), tip C = (11.0, 20.44), and the
    // text goes at (8.5, 20.44).
    const SheetPoint a { m.x - 1.5 * dir, m.y + 0.2 };
    const SheetPoint b { a.x + 3 * dir, a.y - 0.03 * std::abs(c) };
    const SheetPoint tip { b.x - 0.5 * dir, b.y + 0.3 };
    return { { a.x, a.y, b.x, b.y, tip.x, tip.y }, { tip.x + (dir > 0 ? -2.5 : leftwardShift), tip.y } };
}

/// One run of the drawing: the connection and the texts every section adds.
class SectionDrawer {
public:
    explicit SectionDrawer(drawing::CadConnection& cad) : m_cad(cad) { }

    void Section(std::int64_t k, double station, const std::string& prefix, const engine::SectionResult& left,
        const engine::SectionResult& right)
    {
        const SheetPoint origin = SectionOrigin(k);
        const std::array<SheetPoint, 9> p = SectionPoints(origin, left, right);
        // The label layer stays current for every text, elevation mark and slope arrow up to the
        // section polyline; the ground line and the centre line each set their own layer first.
        m_cad.SetLayer(kLabelLayer);
        m_cad.SetTextStyle(kLabelStyle);
        // The station stands 6.5 below the origin, which is 1.5 below the toes.
        Text(engine::StationText(station, prefix), origin.x - 2.3, origin.y - 6.5);

        Mark(p[1], 1);
        Text(RoundTo(left.edge3, 3), p[1].x, p[1].y + 1.8);
        Text(RoundTo(left.edge2, 3), p[2].x, p[2].y - 0.6);
        Mark(p[3], -1);
        Text(RoundTo(left.edge1, 3), p[3].x - 3, p[3].y + 1.8);
        Slope(LeftSlopeArrow(p[2], p[3], left.slope2), left.slope2);
        Text(kSideSlopeText, p[1].x - 3.95, p[1].y - 2.37, kSideSlopeRotation);

        Mark(p[5], 1);
        Text(RoundTo(right.edge1, 3), p[5].x, p[5].y + 1.8);
        Text(RoundTo(right.edge2, 3), p[6].x - 3, p[6].y - 0.6);
        Mark(p[7], -1);
        Text(RoundTo(right.edge3, 3), p[7].x - 3, p[7].y + 1.8);
        Slope(RightSlopeArrow(p[5], p[6], right.slope2), right.slope2);
        Text(kSideSlopeText, p[7].x + 2.7, p[7].y - 1.57, -kSideSlopeRotation);

        m_cad.SetLayer(kSectionLayer);
        std::vector<double> line;
        for (const SheetPoint& point : p)
            line.insert(line.end(), { point.x, point.y });
        m_cad.DrawPolyline(line);
        m_cad.SetLayer(kGroundLayer);
        m_cad.DrawPolyline({ p[0].x - 2, origin.y - kToeDown, p[8].x + 2, origin.y - kToeDown });
        m_cad.SetLayer(kAxisLayer);
        m_cad.DrawPolyline({ origin.x, origin.y, origin.x, origin.y - kToeDown });
        // Zooms after every section, so the view follows the drawing as it grows.
        m_cad.Application()->ZoomExtents();
    }

    void Frame(std::int64_t g)
    {
        m_cad.SetLayer(kFrameLayer);
        m_cad.DrawPolyline(FrameVertices(g));
    }

private:
    void Text(const std::string& text, double x, double y, std::optional<double> rotation = std::nullopt)
    {
        drawing::Entity& entity = m_cad.ModelSpace().AddText(text, drawing::Vertex { x, y, 0 }, kTextHeight);
        drawing::Document& document = m_cad.ActiveDocument();
        // Every text gets colour 3, rotated or not; only the 1:1.5 labels pass a rotation.
        document.SetColor(entity, kTextColour);
        if (rotation)
            document.SetRotation(entity, *rotation);
    }

    void Mark(SheetPoint at, int d) { m_cad.DrawPolyline(ElevationMark(at, d)); }

    void Slope(const std::optional<SlopeArrow>& arrow, double c)
    {
        // A zero slope has no arrow, so it gets no percentage text either.
        if (!arrow)
            return;
        m_cad.DrawPolyline(arrow->vertices);
        Text(RoundTo(c, 2) + "%", arrow->text.x, arrow->text.y);
    }

    drawing::CadConnection& m_cad;
};

/// Saves the drawing at `path`: a new file at once (then told so), an existing one only when the
/// user agrees to replace it.
/// Runs one drawing step; a drawing call that fails leaves the rest of that step out and the run goes on.
void Skipping(const std::function<void()>& step)
{
    // Only CadError is swallowed; any other exception leaves RunSectionDrawing.
    try {
        step();
    } catch (const drawing::CadError&) {
    }
}

SectionDrawingOutcome::End Save(drawing::CadConnection& cad, const std::filesystem::path& path, engine::UserPort& user)
{
    std::error_code error;
    // With the error_code overload, a status that cannot be read counts as absent, and the save
    // goes ahead without asking. Because symlink_status is used, a link counts as existing even
    // when its target is missing.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, error));
    if (exists && !user.AskOkCancel(kOverwriteTitle, kSectionsExistText))
        return SectionDrawingOutcome::End::NotSaved;
    try {
        cad.SaveAs(path);
    } catch (const drawing::CadError& failure) {
        user.Message(kSubgradeErrorTitle, std::string("横断面图保存失败：") + failure.what());
        return SectionDrawingOutcome::End::NotSaved;
    }
    // Only a new file gets the saved note, and the answer to it is ignored; a replaced file gets
    // no note.
    if (!exists)
        user.AskOkCancel(engine::kHintTitle, kSectionsSavedText);
    return SectionDrawingOutcome::End::Saved;
}

} // namespace

std::filesystem::path SectionDrawingPath(const std::filesystem::path& resultFolder, const std::string& project)
{
    return resultFolder / ("横断面图【" + project + "】.dxf");
}

SheetPoint SectionOrigin(std::int64_t k)
{
    // Sections fill columns of ten. k = 23 gives g = 3, r = 3 and origin (300, 30); k = 10 gives g
    // = 1, r = 10 and origin (100, 100). k starts at 1.
    const std::int64_t g = (k - 1) / kSectionsPerColumn + 1;
    const std::int64_t r = (k - 1) % kSectionsPerColumn + 1;
    return { 100.0 * static_cast<double>(g), 10.0 * static_cast<double>(r) };
}

std::array<SheetPoint, 9> SectionPoints(
    SheetPoint origin, const engine::SectionResult& left, const engine::SectionResult& right)
{
    // Heights are taken relative to each side's own centre elevation, so the centre point lands on
    // the origin. With origin (100, 30), width1 3.5, edge1 12.345 and a centre at 12.0, the left
    // side's P3 is (96.5, 30.345).
    const auto at = [&](double offset, double elevation, double centre) {
        return SheetPoint { RoundHalfEven(origin.x + offset, 3), RoundHalfEven(origin.y + elevation - centre, 3) };
    };
    const double hl = left.centreElevation;
    const double hr = right.centreElevation;
    std::array<SheetPoint, 9> p {};
    p[1] = at(-left.totalWidth, left.edge3, hl);
    p[2] = at(-left.width1 - left.width2, left.edge2, hl);
    p[3] = at(-left.width1, left.edge1, hl);
    p[4] = origin;
    p[5] = at(right.width1, right.edge1, hr);
    p[6] = at(right.width1 + right.width2, right.edge2, hr);
    p[7] = at(right.totalWidth, right.edge3, hr);
    // The toes are built from the rounded edge points and always sit 5 below the origin, whatever
    // the edge heights.
    p[0] = { p[1].x - kToeOut, origin.y - kToeDown };
    p[8] = { p[7].x + kToeOut, origin.y - kToeDown };
    return p;
}

std::vector<double> ElevationMark(SheetPoint at, int d)
{
    const double x = at.x;
    const double y = at.y;
    // From the foot of the stem, the path goes left, down to the point, up to the right and back,
    // forming a small triangle whose tip is `at`. It then rises 1 to the shelf, which runs 3 in
    // direction d.
    return { x, y + 0.7, x - 0.4, y + 0.7, x, y, x + 0.4, y + 0.7, x, y + 0.7, x, y + 1.7, x + 3.0 * d, y + 1.7 };
}

std::optional<SlopeArrow> LeftSlopeArrow(SheetPoint outer, SheetPoint inner, double c)
{
    if (c == 0)
        return std::nullopt;
    // On the left a negative slope points left, and on the right a negative slope points right, so
    // a negative slope points outward on both sides.
    return Arrow(Midpoint(outer, inner), c < 0 ? -1 : 1, c, 0);
}

std::optional<SlopeArrow> RightSlopeArrow(SheetPoint inner, SheetPoint outer, double c)
{
    if (c == 0)
        return std::nullopt;
    return Arrow(Midpoint(inner, outer), c < 0 ? 1 : -1, c, 0.5);
}

std::vector<double> FrameVertices(std::int64_t g)
{
    // For g = 1 the frame spans x 70 to 150 and y 0 to 110, around origins (100, 10) … (100, 100);
    // the fifth vertex closes the outline.
    const double left = 100.0 * static_cast<double>(g) - 30;
    const double right = 100.0 * static_cast<double>(g) + 50;
    return { left, 0, right, 0, right, 110, left, 110, left, 0 };
}

SectionDrawingOutcome RunSectionDrawing(const SectionDrawingRequest& request, engine::Mxk& mxk,
    drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress)
{
    SectionDrawingOutcome outcome;
    const std::optional<engine::StationSteps> steps = WalkRange(request.range, user);
    // The outcome keeps its default End::Refused, and nothing is connected or drawn.
    if (!steps)
        return outcome;
    cad.ConnectCad();
    if (cad.Failed()) {
        outcome.end = SectionDrawingOutcome::End::NotConnected;
        return outcome;
    }
    cad.NewDrawing();

    SectionDrawer drawer(cad);
    progress.Start(steps->count);
    for (std::int64_t i = 0; i < steps->count; ++i) {
        const double s = steps->At(i);
        const HalfSection left = ReadHalfSection(mxk, s, true);
        const HalfSection right = ReadHalfSection(mxk, s, false);
        // A short table on either side stops the run at once: no frame is drawn for the current
        // column and nothing is saved.
        if (left.cover == engine::SectionCover::TableShort || right.cover == engine::SectionCover::TableShort) {
            progress.Finish();
            outcome.end = SectionDrawingOutcome::End::Stopped;
            return outcome;
        }
        // A station without a whole cross-section or outside the profile ends the range before it.
        if (!left.Defined() || !right.Defined() || right.profileOut)
            break;
        // k also counts sections whose drawing step failed, so origins and numbering never skip.
        const std::int64_t k = outcome.sections + 1;
        Skipping([&] { drawer.Section(k, s, request.prefix, left.result, right.result); });
        outcome.sections = k;
        progress.Step(k, engine::StationText(s, request.prefix));
        if (k % kSectionsPerColumn == 0)
            Skipping([&] { drawer.Frame(k / kSectionsPerColumn); });
    }
    // With zero sections, 0 % 10 is 0, so no frame is drawn, yet Save still runs.
    if (outcome.sections % kSectionsPerColumn != 0)
        Skipping([&] { drawer.Frame(outcome.sections / kSectionsPerColumn + 1); });
    progress.Finish();
    outcome.end = Save(cad, request.drawingPath, user);
    return outcome;
}

} // namespace qv::earthwork
