/*
 * Holds the viewer's drawable items and paints them. The Add methods convert drawing coordinates
 * into a scene space whose origin is the first point converted and whose y points down, record
 * each item with its bounds and grow the scene extents. Finish must run after the adds, and again
 * after any later ones: it sorts items into a grid of tiles and merges strokes of one colour and
 * lineweight, and fills of one colour and style, into shared paths. Paint draws only those tiles,
 * culled against the visible area, with fills first, then strokes, texts and point markers.
 * Colours come from a 256-entry index table built once.
 */
#include "drawing/viewer_scene.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qv::drawing {

namespace {

// Reference pixel size the glyph outlines are made at before being scaled to a text's height.
constexpr double kGlyphPixelSize = 100;
// Texts smaller than this on screen are left out: they would be a smudge.
constexpr double kSmallestTextPixels = 1.5;
// Items per tile the grid aims at, and the most tiles along one side.
constexpr double kItemsPerTile = 64;
constexpr int kMostTilesPerSide = 48;

std::array<QRgb, 256> MakeAciTable()
{
    // Every entry starts white before the fixed, hue and grey ranges overwrite it.
    std::array<QRgb, 256> table {};
    table.fill(qRgb(255, 255, 255));
    const QRgb fixed[10] = { qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 255, 0), qRgb(0, 255, 255),
        qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(255, 255, 255), qRgb(128, 128, 128), qRgb(192, 192, 192) };
    for (int i = 0; i < 10; ++i)
        table[i] = fixed[i];
    // 10–249: 24 hues 15 degrees apart; per hue five brightness steps, each at full and at half
    // saturation.
    const double values[5] = { 1.0, 0.65, 0.5, 0.3, 0.15 };
    for (int i = 10; i < 250; ++i) {
        // Example: index 23 has hue (23/10 − 1)·15 = 15 degrees and step (23 % 10)/2 = 1, so v =
        // 0.65·255, and as an odd index it takes half saturation.
        const double hue = (i / 10 - 1) * 15.0;
        const int step = (i % 10) / 2;
        const double saturation = (i % 2 == 0) ? 1.0 : 0.5;
        const double v = values[step] * 255.0;
        const double low = v * (1 - saturation);
        // Each component is brightest within 60 degrees of its peak hue and falls linearly to the
        // lowest level 120 degrees away (red peaks at 0, green at 120, blue at 240).
        auto channel = [&](double peak) {
            // d is the distance between hue and peak, folded into 0–180 degrees. Adding 540 keeps
            // the fmod argument positive, because hue − peak stays between −240 and 345.
            const double d = std::abs(std::fmod(hue - peak + 540.0, 360.0) - 180.0);
            const double f = d <= 60 ? 1.0 : d <= 120 ? (120 - d) / 60 : 0.0;
            // The channel runs from low at f = 0 to v at f = 1 and is truncated to an int.
            return static_cast<int>(low + (v - low) * f);
        };
        table[i] = qRgb(channel(0), channel(120), channel(240));
    }
    // Entries 250–255 are a grey ramp.
    const int greys[6] = { 51, 80, 105, 130, 190, 255 };
    for (int i = 0; i < 6; ++i)
        table[250 + i] = qRgb(greys[i], greys[i], greys[i]);
    return table;
}

QRgb CanvasColour(int index, bool darkBackground)
{
    // Colour 7 is white in the table, so on a light background it turns black to stay visible.
    if (index == 7 && !darkBackground)
        return qRgb(0, 0, 0);
    return AciToRgb(index);
}

/// Screen width of a lineweight: up to 0.25 mm one pixel, thicker lines in proportion.
double LineweightPixels(int lineweight, bool show)
{
    // Example: a lineweight of 50 draws 2 pixels wide. Any value up to 25, negative ones included,
    // draws 1 pixel, as does every lineweight when display is off.
    if (!show || lineweight <= 25)
        return 1.0;
    return lineweight / 25.0;
}

struct FontEntry {
    QFont font;
    double capHeight = 1;
    double ascent = 1;
    double descent = 0;
};

const FontEntry& FontFor(const QString& family)
{
    // Each family's font and metrics are built once and reused by AddText and Paint for the rest
    // of the run.
    static QHash<QString, FontEntry> cache;
    auto it = cache.find(family);
    if (it == cache.end()) {
        FontEntry entry;
        entry.font = QFont(family);
        // Glyphs are measured and outlined at the 100-pixel reference size and then scaled to the
        // text height by AddText's transform.
        entry.font.setPixelSize(static_cast<int>(kGlyphPixelSize));
        entry.font.setHintingPreference(QFont::PreferNoHinting);
        entry.font.setKerning(false);
        const QFontMetricsF metrics(entry.font);
        // A font that reports no cap height is given 0.7 of the pixel size, so the divisor in
        // AddText is never zero.
        entry.capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : 0.7 * kGlyphPixelSize;
        entry.ascent = metrics.ascent();
        entry.descent = metrics.descent();
        it = cache.insert(family, entry);
    }
    return *it;
}

/// Union and overlap that, unlike QRectF's, keep zero-width boxes (a horizontal line, a point).
QRectF Unite(const QRectF& a, const QRectF& b, bool aIsEmpty)
{
    // The first box replaces the empty start value; otherwise QRectF() would pull the union out to
    // (0, 0).
    if (aIsEmpty)
        return b;
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
        QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

/// An entity with a coordinate that is not a finite number cannot be placed; it is not shown.
bool Finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
bool Finite(double v)
{
    return std::isfinite(v);
}
bool AllFinite(const std::vector<QPointF>& points)
{
    return std::all_of(points.begin(), points.end(), [](QPointF p) { return Finite(p); });
}

bool Overlaps(const QRectF& a, const QRectF& b)
{
    // Every edge is inclusive, so a zero-width box that touches the other box still counts as
    // overlapping.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

QRgb AciToRgb(int index)
{
    // The table is built on the first call; indices outside 1–255 come back white.
    static const std::array<QRgb, 256> table = MakeAciTable();
    if (index < 1 || index > 255)
        return qRgb(255, 255, 255);
    return table[static_cast<std::size_t>(index)];
}

// One added entity in scene coordinates. Its bounds feed the extents, its tile placement and text
// culling.
struct ViewerScene::Item {
    enum class Kind { Stroke, Fill, Text, Point };
    Kind kind = Kind::Stroke;
    QPainterPath path; ///< scene coordinates (strokes and fills)
    QRectF bounds; ///< scene coordinates
    int colour = 7;
    int lineweight = 0;
    bool solid = true;
    QPointF point; ///< points
    // Texts: the text, its placement in scene coordinates and its outline, made when first painted
    // (a cache, hence mutable).
    std::shared_ptr<ViewerText> text;
    QTransform textTransform; ///< glyph coordinates to scene coordinates
    mutable std::shared_ptr<QPainterPath> glyphs;
};

// A grid cell after Finish. Strokes and fills are merged by style into single paths, so Paint sets
// one pen or brush per style per tile; texts and points stay as single items.
struct ViewerScene::Tile {
    struct Stroke {
        int colour;
        int lineweight;
        QPainterPath path;
    };
    struct Fill {
        int colour;
        bool solid;
        QPainterPath path;
    };
    QRectF bounds;
    // Marks cells that received at least one item; Finish keeps only those.
    bool used = false;
    std::vector<Stroke> strokes;
    std::vector<Fill> fills;
    std::vector<const Item*> texts;
    std::vector<const Item*> points;
};

ViewerScene::ViewerScene() = default;
ViewerScene::~ViewerScene() = default;

void ViewerScene::Clear()
{
    // Resetting the origin makes the next converted point the new origin.
    m_origin.reset();
    m_items.clear();
    m_tiles.clear();
    m_sceneExtents = QRectF();
}

QPointF ViewerScene::ToScene(QPointF drawing)
{
    // The first point converted becomes the origin, and every later point is stored relative to it
    // with y negated. Example: with origin (1000, 500), drawing point (1010, 490) becomes scene
    // point (10, 10).
    if (!m_origin)
        m_origin = drawing;
    return QPointF(drawing.x() - m_origin->x(), m_origin->y() - drawing.y());
}

void ViewerScene::AddItem(Item item)
{
    // The first item replaces the empty extents instead of being united with (0, 0).
    m_sceneExtents = Unite(m_sceneExtents, item.bounds, m_items.empty());
    m_items.push_back(std::move(item));
}

void ViewerScene::AddPolyline(const std::vector<QPointF>& points, bool closed, int colour, int lineweight)
{
    // A bad polyline is dropped whole before ToScene runs, so it can never set the origin.
    if (points.empty() || !AllFinite(points))
        return;
    Item item;
    item.kind = Item::Kind::Stroke;
    item.colour = colour;
    item.lineweight = lineweight;
    item.path.moveTo(ToScene(points.front()));
    for (std::size_t i = 1; i < points.size(); ++i)
        item.path.lineTo(ToScene(points[i]));
    if (closed)
        item.path.closeSubpath();
    // For straight segments the control points are the vertices, so this box is exact.
    item.bounds = item.path.controlPointRect();
    AddItem(std::move(item));
}

void ViewerScene::AddArc(QPointF centre, double radius, double startRad, double endRad, int colour, int lineweight)
{
    if (!Finite(centre) || !Finite(radius) || !Finite(startRad) || !Finite(endRad))
        return;
    constexpr double kTwoPi = 2 * std::numbers::pi;
    // fmod keeps the sign of its first argument, so a negative difference is moved up a full turn,
    // and equal angles give a full circle. Example: a start of 350° and an end of 10° differ by
    // −340°, which becomes a sweep of 20°.
    double sweep = std::fmod(endRad - startRad, kTwoPi);
    if (sweep <= 0)
        sweep += kTwoPi;
    const QPointF c = ToScene(centre);
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    Item item;
    item.kind = Item::Kind::Stroke;
    item.colour = colour;
    item.lineweight = lineweight;
    // Scene y points down, so a counterclockwise drawing arc is Qt's positive sweep.
    item.path.arcMoveTo(box, startRad * 180 / std::numbers::pi);
    item.path.arcTo(box, startRad * 180 / std::numbers::pi, sweep * 180 / std::numbers::pi);
    // An arc's curve control points reach outside the curve, so the tighter bounding rectangle is
    // used.
    item.bounds = item.path.boundingRect();
    AddItem(std::move(item));
}

void ViewerScene::AddCircle(QPointF centre, double radius, int colour, int lineweight)
{
    if (!Finite(centre) || !Finite(radius))
        return;
    const QPointF c = ToScene(centre);
    Item item;
    item.kind = Item::Kind::Stroke;
    item.colour = colour;
    item.lineweight = lineweight;
    item.path.addEllipse(c, radius, radius);
    item.bounds = item.path.controlPointRect();
    AddItem(std::move(item));
}

void ViewerScene::AddFill(const std::vector<std::vector<QPointF>>& loops, int colour, bool solid)
{
    Item item;
    item.kind = Item::Kind::Fill;
    item.colour = colour;
    item.solid = solid;
    // With odd-even filling, a loop inside another loop becomes a hole.
    item.path.setFillRule(Qt::OddEvenFill);
    for (const auto& loop : loops) {
        // Short or non-finite loops are skipped one at a time. If no loop remains, the path is
        // empty and nothing is added.
        if (loop.size() < 3 || !AllFinite(loop))
            continue;
        item.path.moveTo(ToScene(loop.front()));
        for (std::size_t i = 1; i < loop.size(); ++i)
            item.path.lineTo(ToScene(loop[i]));
        item.path.closeSubpath();
    }
    if (item.path.isEmpty())
        return;
    item.bounds = item.path.controlPointRect();
    AddItem(std::move(item));
}

void ViewerScene::AddText(const ViewerText& text)
{
    // Empty text, a non-positive or NaN height, or any non-finite anchor, rotation or width factor
    // adds nothing.
    if (text.text.isEmpty() || !(text.height > 0) || !Finite(text.height) || !Finite(text.anchor)
        || !Finite(text.rotationRad) || !Finite(text.widthFactor))
        return;
    const FontEntry& font = FontFor(text.fontFamily);
    // The advance is measured at the reference size, so it is in glyph units.
    const double advance = QFontMetricsF(font.font).horizontalAdvance(text.text);
    // k turns glyph units into drawing units so that the font's cap height equals the text height.
    // Example: a cap height of 70 and a text height of 3.5 give k = 0.05.
    const double k = text.height / font.capHeight;

    // Alignment offsets are in glyph units. Centred text moves left by half its advance, and
    // right-aligned text by all of it.
    double dx = 0;
    if (text.hAlign == ViewerHAlign::Center)
        dx = -advance / 2;
    else if (text.hAlign == ViewerHAlign::Right)
        dx = -advance;
    double dy = 0; // glyph coordinates point down from the baseline
    // dy puts the line named by the alignment on the anchor. Bottom places the descender line
    // (glyph y = descent) there, Middle the point half a cap height above the baseline, and Top
    // the cap line.
    switch (text.vAlign) {
    case ViewerVAlign::Baseline:
        dy = 0;
        break;
    case ViewerVAlign::Bottom:
        dy = -font.descent;
        break;
    case ViewerVAlign::Middle:
        dy = font.capHeight / 2;
        break;
    case ViewerVAlign::Top:
        dy = font.capHeight;
        break;
    }

    Item item;
    item.kind = Item::Kind::Text;
    item.colour = text.colour;
    item.text = std::make_shared<ViewerText>(text);
    const QPointF anchor = ToScene(text.anchor);
    // A glyph point is transformed from the last step to the first: shifted by the alignment,
    // scaled by k with the width factor on x, rotated (negated because scene y points down), then
    // moved to the anchor.
    QTransform t;
    t.translate(anchor.x(), anchor.y());
    t.rotateRadians(-text.rotationRad);
    t.scale(k * text.widthFactor, k);
    t.translate(dx, dy);
    item.textTransform = t;
    // The bounds cover ascent plus descent over the full advance. Mapped through the transform, a
    // rotated text gets the box around its rotated rectangle.
    item.bounds = t.mapRect(QRectF(0, -font.ascent, advance, font.ascent + font.descent));
    AddItem(std::move(item));
}

void ViewerScene::AddPoint(QPointF position, int colour)
{
    if (!Finite(position))
        return;
    Item item;
    item.kind = Item::Kind::Point;
    item.colour = colour;
    item.point = ToScene(position);
    // A zero-size box still counts for the extents and for culling, because Unite and Overlaps
    // keep it.
    item.bounds = QRectF(item.point, QSizeF(0, 0));
    AddItem(std::move(item));
}

void ViewerScene::Finish()
{
    m_tiles.clear();
    if (m_items.empty())
        return;
    // The grid aims at about 64 items per tile. Example: 100000 items give sqrt(1562.5), that is
    // 39 tiles a side; 500000 give 88, clamped to 48; fewer than 256 items give a single tile.
    const int side = std::clamp(static_cast<int>(std::sqrt(m_items.size() / kItemsPerTile)), 1, kMostTilesPerSide);
    const QRectF e = m_sceneExtents;
    // Extents with no width or no height, such as items all on one line, still give a positive
    // cell size.
    const double cellW = std::max(e.width(), 1e-9) / side;
    const double cellH = std::max(e.height(), 1e-9) / side;
    std::vector<Tile> grid(static_cast<std::size_t>(side * side));
    for (const Item& item : m_items) {
        // Each item goes to the one tile that holds its bounds centre. The tile bounds grow to
        // cover the whole item, so tiles may overlap, and culling by tile bounds still finds items
        // that reach into neighbouring cells.
        const QPointF c = item.bounds.center();
        const int col = std::clamp(static_cast<int>((c.x() - e.left()) / cellW), 0, side - 1);
        const int row = std::clamp(static_cast<int>((c.y() - e.top()) / cellH), 0, side - 1);
        Tile& tile = grid[static_cast<std::size_t>(row * side + col)];
        tile.bounds = Unite(tile.bounds, item.bounds, !tile.used);
        tile.used = true;
        switch (item.kind) {
        case Item::Kind::Stroke: {
            // Strokes with the same colour and lineweight in a tile share one path.
            auto it = std::find_if(tile.strokes.begin(), tile.strokes.end(),
                [&](const Tile::Stroke& s) { return s.colour == item.colour && s.lineweight == item.lineweight; });
            if (it == tile.strokes.end())
                it = tile.strokes.insert(tile.strokes.end(), Tile::Stroke { item.colour, item.lineweight, {} });
            it->path.addPath(item.path);
            break;
        }
        case Item::Kind::Fill: {
            auto it = std::find_if(tile.fills.begin(), tile.fills.end(),
                [&](const Tile::Fill& f) { return f.colour == item.colour && f.solid == item.solid; });
            if (it == tile.fills.end()) {
                it = tile.fills.insert(tile.fills.end(), Tile::Fill { item.colour, item.solid, {} });
                it->path.setFillRule(Qt::OddEvenFill);
            }
            it->path.addPath(item.path);
            break;
        }
        case Item::Kind::Text:
            // Texts and points are held as pointers into m_items, which Paint reads through.
            tile.texts.push_back(&item);
            break;
        case Item::Kind::Point:
            tile.points.push_back(&item);
            break;
        }
    }
    // Empty cells are dropped, so Paint only tests tiles that hold something.
    for (Tile& tile : grid)
        if (tile.used)
            m_tiles.push_back(std::move(tile));
}

QRectF ViewerScene::Extents() const
{
    // Converts back to drawing coordinates. Because of the y flip, the scene bottom gives the
    // drawing's lowest y.
    if (!m_origin || m_items.empty())
        return QRectF();
    const QRectF& e = m_sceneExtents;
    return QRectF(QPointF(e.left() + m_origin->x(), m_origin->y() - e.bottom()),
        QPointF(e.right() + m_origin->x(), m_origin->y() - e.top()));
}

std::size_t ViewerScene::ItemCount() const
{
    return m_items.size();
}

ViewerView ViewerScene::ExtentsView(const QRectF& extents, QSize size)
{
    ViewerView view;
    view.size = size;
    view.centre = extents.center();
    // Negative sizes count as zero.
    const double w = std::max(extents.width(), 0.0);
    const double h = std::max(extents.height(), 0.0);
    // The extents fill 94% of the tighter side. Example: extents of 200 by 100 on an 800 by 600
    // canvas give 0.94·min(4, 6) = 3.76 pixels per unit.
    constexpr double kMargin = 0.94;
    // A single point has no size and is shown at scale 1; a horizontal or vertical line is fitted
    // along its one dimension.
    if (w <= 0 && h <= 0)
        view.scale = 1;
    else if (w <= 0)
        view.scale = kMargin * size.height() / h;
    else if (h <= 0)
        view.scale = kMargin * size.width() / w;
    else
        view.scale = kMargin * std::min(size.width() / w, size.height() / h);
    return view;
}

void ViewerScene::Paint(QPainter& painter, const ViewerView& view, const ViewerOptions& options) const
{
    const QColor background = options.darkBackground ? QColor(33, 40, 48) : QColor(255, 255, 255);
    painter.save();
    painter.resetTransform();
    // The background is filled before the emptiness check, so an empty scene still clears the
    // canvas.
    painter.fillRect(QRect(QPoint(0, 0), view.size), background);
    if (m_tiles.empty() || !m_origin) {
        painter.restore();
        return;
    }

    // Scene to screen: centre of the view in the middle of the canvas, y already points down.
    QTransform toScreen;
    // Scene point s maps to pixel (W/2 + scale·(s.x + origin.x − centre.x), H/2 + scale·(s.y +
    // centre.y − origin.y)). Since scene y is origin.y − drawing y, this is the inverse of
    // ViewerCanvas's pixel-to-drawing mapping.
    toScreen.translate(view.size.width() / 2.0, view.size.height() / 2.0);
    toScreen.scale(view.scale, view.scale);
    toScreen.translate(m_origin->x() - view.centre.x(), view.centre.y() - m_origin->y());
    const QRectF visible = toScreen.inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(view.size)));
    // Widen by a few pixels so thick lines and point markers at the border are not cut off.
    const double slack = 8 / view.scale;
    const QRectF cull = visible.adjusted(-slack, -slack, slack, slack);

    std::vector<const Tile*> tiles;
    for (const Tile& tile : m_tiles)
        if (Overlaps(tile.bounds, cull))
            tiles.push_back(&tile);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(toScreen);

    // Fills first, then lines, then texts, then points on top.
    painter.setPen(Qt::NoPen);
    for (const Tile* tile : tiles)
        for (const Tile::Fill& fill : tile->fills) {
            const QColor colour = CanvasColour(fill.colour, options.darkBackground);
            if (fill.solid) {
                painter.setBrush(colour);
            } else {
                QBrush brush(colour, Qt::BDiagPattern);
                // The brush transform cancels the painter's scene transform, so the hatch pattern
                // keeps its pixel spacing at any zoom.
                brush.setTransform(toScreen.inverted());
                painter.setBrush(brush);
            }
            painter.drawPath(fill.path);
        }

    painter.setBrush(Qt::NoBrush);
    for (const Tile* tile : tiles)
        for (const Tile::Stroke& stroke : tile->strokes) {
            QPen pen(QColor(CanvasColour(stroke.colour, options.darkBackground)));
            // A cosmetic pen's width is in pixels, unaffected by the scene scale.
            pen.setCosmetic(true);
            pen.setWidthF(LineweightPixels(stroke.lineweight, options.showLineweights));
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawPath(stroke.path);
        }

    painter.setPen(Qt::NoPen);
    for (const Tile* tile : tiles)
        for (const Item* item : tile->texts) {
            // Tile culling alone would keep every text of a visible tile, so each text is also
            // checked against its own bounds and skipped when under 1.5 pixels high.
            if (item->text->height * view.scale < kSmallestTextPixels || !Overlaps(item->bounds, cull))
                continue;
            // The outline is made once per item at the glyph origin and reference size;
            // textTransform places it on each paint.
            if (!item->glyphs) {
                item->glyphs = std::make_shared<QPainterPath>();
                item->glyphs->addText(0, 0, FontFor(item->text->fontFamily).font, item->text->text);
            }
            // With QTransform, the left operand applies first: glyph to scene, then scene to
            // screen.
            painter.setTransform(item->textTransform * toScreen);
            painter.setBrush(QColor(CanvasColour(item->colour, options.darkBackground)));
            painter.drawPath(*item->glyphs);
        }

    // Point markers are drawn in screen pixels so that they stay crisp.
    painter.resetTransform();
    const int mode = options.pointMode;
    // The low three bits choose the marker shape, bit 32 adds a circle and bit 64 adds a square.
    const int shape = mode & 7;
    double sizePx;
    // A positive size is in drawing units, zero means 5% of the canvas height, and a negative size
    // is a percentage of it. Example: −10 on a 600-pixel canvas gives 60 pixels, so r = 30.
    if (options.pointSize > 0)
        sizePx = options.pointSize * view.scale;
    else if (options.pointSize == 0)
        sizePx = 0.05 * view.size.height();
    else
        sizePx = -options.pointSize / 100 * view.size.height();
    const double r = sizePx / 2;
    for (const Tile* tile : tiles)
        for (const Item* item : tile->points) {
            const QPointF p = toScreen.map(item->point);
            // A marker whose box, widened by 2 pixels, misses the canvas is skipped.
            if (!QRectF(QPointF(0, 0), QSizeF(view.size)).adjusted(-r - 2, -r - 2, r + 2, r + 2).contains(p))
                continue;
            QPen pen(QColor(CanvasColour(item->colour, options.darkBackground)));
            pen.setCosmetic(true);
            pen.setWidthF(1);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            switch (shape) {
            case 0:
                painter.drawPoint(p);
                break;
            case 2:
                painter.drawLine(QPointF(p.x() - r, p.y()), QPointF(p.x() + r, p.y()));
                painter.drawLine(QPointF(p.x(), p.y() - r), QPointF(p.x(), p.y() + r));
                break;
            case 3:
                painter.drawLine(QPointF(p.x() - r, p.y() - r), QPointF(p.x() + r, p.y() + r));
                painter.drawLine(QPointF(p.x() - r, p.y() + r), QPointF(p.x() + r, p.y() - r));
                break;
            case 4:
                // A tick of length r pointing up the screen.
                painter.drawLine(p, QPointF(p.x(), p.y() - r));
                break;
            default:
                break; // 1: nothing
            }
            if (mode & 32)
                painter.drawEllipse(p, r, r);
            if (mode & 64)
                painter.drawRect(QRectF(p.x() - r, p.y() - r, 2 * r, 2 * r));
        }
    painter.restore();
}

} // namespace qv::drawing
