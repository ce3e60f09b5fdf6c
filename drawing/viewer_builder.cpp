/*
 * Turns a Document's model space into ViewerScene items: points, lines, circles, arcs, polylines,
 * texts, solid or patterned hatch fills, and block references expanded recursively into their
 * entities. A Builder walks each entity together with a Placement that carries the accumulated
 * transform, rotation and scale, plus the colour and layer a reference hands down to its "by
 * block" and layer "0" entities. Colour is resolved before the type dispatch, so an entity whose
 * colour resolves negative is dropped, and for a reference so is everything inside it. BuildScene
 * clears the scene and adds everything; AppendToScene adds entities from a given index on; both
 * end with the scene's Finish. OptionsOf reads the point and lineweight display variables.
 */
#include "drawing/viewer_builder.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace qv::drawing {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Lineweight of layers that have none, hundredths of a millimetre (the CAD default 0.25 mm).
constexpr int kDefaultLineweight = 25;
// Nested block references deeper than this are not expanded (a block that contains itself).
constexpr int kDeepestBlock = 16;
// Segments per full turn when an arc has to be turned into a polyline.
constexpr int kSegmentsPerTurn = 96;

/// Where a block's entities land: the block's transform into drawing coordinates, and what the
/// reference passes on to entities "by block" and on layer "0".
struct Placement {
    QTransform transform; ///< identity for the model space
    double rotation = 0; ///< radians added to angles
    double scale = 1; ///< length factor when the transform is a similarity
    bool similarity = true; ///< uniform scale, no mirror: circles stay circles
    int blockColour = 7; ///< colour of entities "by block"
    const Layer* blockLayer = nullptr; ///< layer of entities on layer "0" inside the block
    // Nesting level of the block being expanded; AddReference stops at kDeepestBlock, so a block
    // that contains itself expands 16 levels and then ends.
    int depth = 0;
};

// Holds references to the document it reads and the scene it writes, so both must outlive it;
// every Add call appends straight to the scene.
struct Builder {
    const Document& document;
    ViewerScene& scene;

    const Layer* LayerOf(const Entity& entity, const Placement& at) const
    {
        // At model-space level blockLayer is null and the entity's own layer is looked up; the
        // callers below treat a null layer as one with no colour or lineweight.
        if (at.blockLayer && entity.layer == "0")
            return at.blockLayer;
        return document.FindLayer(entity.layer);
    }

    /// Colour index 1–255, or 0 when the entity's layer is switched off (negative colour).
    int ColourOf(const Entity& entity, const Layer* layer, const Placement& at) const
    {
        int colour = entity.color;
        // Example: a line "by block" inside a reference placed on a layer of colour 3 takes
        // blockColour 3 and shows green; "by layer" with no layer found falls back to 7.
        if (colour == kColorByLayer)
            colour = layer ? layer->color : 7;
        else if (colour == kColorByBlock)
            colour = at.blockColour;
        // A negative colour, from the entity or its layer, means hidden; any other value outside 1
        // to 255 shows as 7.
        if (colour < 0)
            return 0;
        return colour >= 1 && colour <= 255 ? colour : 7;
    }

    static int LineweightOf(const Layer* layer)
    {
        // No layer, no lineweight set, or a negative lineweight all give the 25 default.
        return layer && layer->lineweight && *layer->lineweight >= 0 ? *layer->lineweight : kDefaultLineweight;
    }

    static QPointF Map(const Placement& at, double x, double y) { return at.transform.map(QPointF(x, y)); }

    // Points are computed in block coordinates and only then mapped, so under an unequal or
    // mirrored scale a circle comes out as the correctly distorted outline.
    void ArcAsPolyline(const Placement& at, double cx, double cy, double r, double start, double end, bool closed,
        int colour, int lineweight)
    {
        // Example: start 7π/4, end π/4 gives fmod −3π/2, raised to π/2; equal start and end give
        // 0, raised to a full turn.
        double sweep = closed ? kTwoPi : std::fmod(end - start, kTwoPi);
        if (!closed && sweep <= 0)
            sweep += kTwoPi;
        // A quarter sweep gives ceil(96 × 0.25) = 24 segments and 25 points; a tiny sweep still
        // gets 4 segments.
        const int n = std::max(4, static_cast<int>(std::ceil(kSegmentsPerTurn * sweep / kTwoPi)));
        std::vector<QPointF> points;
        points.reserve(static_cast<std::size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            const double a = start + sweep * i / n;
            points.push_back(Map(at, cx + r * std::cos(a), cy + r * std::sin(a)));
        }
        scene.AddPolyline(points, closed, colour, lineweight);
    }

    void Add(const Entity& entity, const Placement& at)
    {
        const Layer* layer = LayerOf(entity, at);
        const int colour = ColourOf(entity, layer, at);
        if (colour == 0)
            return;
        const int lineweight = LineweightOf(layer);

        // Entity types other than those tested here add nothing.
        if (const auto* p = entity.As<Point>()) {
            scene.AddPoint(Map(at, p->position.x, p->position.y), colour);
        } else if (const auto* l = entity.As<Line>()) {
            scene.AddPolyline(
                { Map(at, l->start.x, l->start.y), Map(at, l->end.x, l->end.y) }, false, colour, lineweight);
        } else if (const auto* c = entity.As<Circle>()) {
            if (at.similarity)
                scene.AddCircle(Map(at, c->centre.x, c->centre.y), c->radius * at.scale, colour, lineweight);
            else
                ArcAsPolyline(at, c->centre.x, c->centre.y, c->radius, 0, kTwoPi, true, colour, lineweight);
        } else if (const auto* a = entity.As<Arc>()) {
            // Adding the placement's rotation to both angles is enough only because a similarity
            // has no mirror; this is how a quarter arc in a block turned by π/2 lands in the
            // second quadrant.
            if (at.similarity)
                scene.AddArc(Map(at, a->centre.x, a->centre.y), a->radius * at.scale, a->startAngle + at.rotation,
                    a->endAngle + at.rotation, colour, lineweight);
            else
                ArcAsPolyline(
                    at, a->centre.x, a->centre.y, a->radius, a->startAngle, a->endAngle, false, colour, lineweight);
        } else if (const auto* pl = entity.As<Polyline>()) {
            std::vector<QPointF> points;
            points.reserve(pl->vertices.size());
            for (const auto& v : pl->vertices)
                points.push_back(Map(at, v.x, v.y));
            scene.AddPolyline(points, pl->closed, colour, lineweight);
        } else if (const auto* t = entity.As<Text>()) {
            AddText(*t, at, colour);
        } else if (const auto* ref = entity.As<BlockReference>()) {
            AddReference(*ref, layer, colour, at);
        } else if (const auto* h = entity.As<Hatch>()) {
            AddHatch(*h, at, colour);
        }
    }

    // Height uses the placement's scale even when the reference is not a similarity.
    void AddText(const Text& t, const Placement& at, int colour)
    {
        ViewerText v;
        v.text = QString::fromStdString(t.text);
        v.colour = colour;
        v.height = t.height * at.scale;
        v.rotationRad = t.rotation + at.rotation;
        // A zero or negative width factor shows as 1.
        v.widthFactor = t.widthFactor > 0 ? t.widthFactor : 1;
        const TextStyle* style = document.FindTextStyle(t.style);
        v.fontFamily = ViewerFontFamily(style ? style->typeface : std::string());

        // Left, Aligned and Fit anchor at the text's position; every other alignment anchors at
        // the alignment point and sets only the axes it names.
        Vertex anchor = t.alignmentPoint;
        switch (t.alignment) {
        case TextAlignment::Left:
        case TextAlignment::Aligned:
        case TextAlignment::Fit:
            anchor = t.position;
            break;
        case TextAlignment::Center:
            v.hAlign = ViewerHAlign::Center;
            break;
        case TextAlignment::Right:
            v.hAlign = ViewerHAlign::Right;
            break;
        case TextAlignment::Middle:
            v.hAlign = ViewerHAlign::Center;
            v.vAlign = ViewerVAlign::Middle;
            break;
        case TextAlignment::TopLeft:
            v.vAlign = ViewerVAlign::Top;
            break;
        case TextAlignment::TopCenter:
            v.hAlign = ViewerHAlign::Center;
            v.vAlign = ViewerVAlign::Top;
            break;
        case TextAlignment::TopRight:
            v.hAlign = ViewerHAlign::Right;
            v.vAlign = ViewerVAlign::Top;
            break;
        case TextAlignment::MiddleLeft:
            v.vAlign = ViewerVAlign::Middle;
            break;
        case TextAlignment::MiddleCenter:
            v.hAlign = ViewerHAlign::Center;
            v.vAlign = ViewerVAlign::Middle;
            break;
        case TextAlignment::MiddleRight:
            v.hAlign = ViewerHAlign::Right;
            v.vAlign = ViewerVAlign::Middle;
            break;
        case TextAlignment::BottomLeft:
            v.vAlign = ViewerVAlign::Bottom;
            break;
        case TextAlignment::BottomCenter:
            v.hAlign = ViewerHAlign::Center;
            v.vAlign = ViewerVAlign::Bottom;
            break;
        case TextAlignment::BottomRight:
            v.hAlign = ViewerHAlign::Right;
            v.vAlign = ViewerVAlign::Bottom;
            break;
        }
        v.anchor = Map(at, anchor.x, anchor.y);
        scene.AddText(v);
    }

    // Example: a block point (40, 0) under a reference at (100.5, 20) turned π/2 is first turned
    // to (0, 40) and then moved to (100.5, 60).
    void AddReference(const BlockReference& ref, const Layer* layer, int colour, const Placement& at)
    {
        const Block* block = document.FindBlock(ref.name);
        if (!block || at.depth >= kDeepestBlock)
            return;
        // Block coordinates: minus the block origin, scaled, turned, moved to the insertion point,
        // then on through the placement of the block holding the reference.
        QTransform local;
        local.translate(ref.position.x, ref.position.y);
        local.rotateRadians(ref.rotation);
        local.scale(ref.scaleX, ref.scaleY);
        local.translate(-block->Origin().x, -block->Origin().y);

        Placement inner;
        // In a Qt product the left factor applies first, so block points pass through the
        // reference's own transform before the placement of whatever holds it.
        inner.transform = local * at.transform;
        inner.rotation = at.rotation + ref.rotation;
        // Equal sizes within a relative 1e-12 and the same sign; 742 also requires positive
        // scales, so a reference with both scales negative falls back to polylines.
        const bool uniform = std::abs(std::abs(ref.scaleX) - std::abs(ref.scaleY)) <= 1e-12 * std::abs(ref.scaleX)
            && ref.scaleX * ref.scaleY > 0;
        inner.similarity = at.similarity && uniform && ref.scaleX > 0;
        inner.scale = at.scale * std::abs(ref.scaleY);
        // Nested references hand down their own resolved colour and layer, so "by block" follows
        // the innermost reference.
        inner.blockColour = colour;
        inner.blockLayer = layer;
        inner.depth = at.depth + 1;
        for (const Entity& e : block->Entities())
            Add(e, inner);
    }

    // Each loop becomes one polygon: the first line edge contributes its start, later line edges
    // only their end, and arc edges add all their sampled points including the start.
    void AddHatch(const Hatch& h, const Placement& at, int colour)
    {
        std::vector<std::vector<QPointF>> loops;
        for (const HatchLoop& loop : h.loops) {
            std::vector<QPointF> points;
            for (const HatchEdge& edge : loop.edges) {
                if (const auto* line = std::get_if<HatchLineEdge>(&edge)) {
                    if (points.empty())
                        points.push_back(Map(at, line->start.x, line->start.y));
                    points.push_back(Map(at, line->end.x, line->end.y));
                } else if (const auto* arc = std::get_if<HatchArcEdge>(&edge)) {
                    // Clockwise edges run from start to end the other way round.
                    double sweep
                        = arc->counterclockwise ? arc->endAngle - arc->startAngle : arc->startAngle - arc->endAngle;
                    // Example: a clockwise edge from π/2 to 3π/2 gives −π, raised to π, then walks
                    // with direction −1 through 0 down to −π/2, the right half of the circle.
                    sweep = std::fmod(sweep, kTwoPi);
                    if (sweep <= 0)
                        sweep += kTwoPi;
                    const double direction = arc->counterclockwise ? 1 : -1;
                    const int n = std::max(4, static_cast<int>(std::ceil(kSegmentsPerTurn * sweep / kTwoPi)));
                    for (int i = 0; i <= n; ++i) {
                        const double a = arc->startAngle + direction * sweep * i / n;
                        points.push_back(Map(
                            at, arc->centre.x + arc->radius * std::cos(a), arc->centre.y + arc->radius * std::sin(a)));
                    }
                }
            }
            // A loop with fewer than three points would enclose no area and is skipped, as is the
            // whole hatch when no loop is left.
            if (points.size() >= 3)
                loops.push_back(std::move(points));
        }
        if (!loops.empty())
            scene.AddFill(loops, colour, h.pattern == "SOLID");
    }
};

} // namespace

// The typeface argument is ignored; every text gets the same family.
QString ViewerFontFamily(const std::string&)
{
    // The machine's CJK face carries Latin letters and digits as well; CAD shape fonts ("txt")
    // and Windows faces ("宋体") have no file here.
    return QStringLiteral("WenQuanYi Micro Hei");
}

void BuildScene(const Document& document, ViewerScene& scene)
{
    scene.Clear();
    AppendToScene(document, 0, scene);
}

// Passing the count of entities already shown adds only those appended since; a first at or past
// the end adds nothing but still calls Finish.
void AppendToScene(const Document& document, std::size_t first, ViewerScene& scene)
{
    Builder builder { document, scene };
    const Placement modelSpace;
    const auto& entities = document.ModelSpace().Entities();
    for (std::size_t i = first; i < entities.size(); ++i)
        builder.Add(entities[i], modelSpace);
    scene.Finish();
}

ViewerOptions OptionsOf(const Document& document, bool darkBackground)
{
    // A variable stored as int or double is read as a number; a missing variable or any other type
    // gives the fallback.
    auto number = [&](std::string_view name, double fallback) {
        const auto value = document.GetVariable(name);
        if (!value)
            return fallback;
        if (const int* i = std::get_if<int>(&*value))
            return static_cast<double>(*i);
        if (const double* d = std::get_if<double>(&*value))
            return *d;
        return fallback;
    };
    ViewerOptions options;
    options.darkBackground = darkBackground;
    options.showLineweights = number("LWDISPLAY", 0) != 0;
    // A PDMODE stored as a double is truncated toward zero.
    options.pointMode = static_cast<int>(number("PDMODE", 0));
    options.pointSize = number("PDSIZE", 0);
    return options;
}

} // namespace qv::drawing
