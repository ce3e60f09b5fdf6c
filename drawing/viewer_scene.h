#pragma once
// The viewer's cached geometry: every entity of a document turned once into painter paths, texts
// and points with resolved colours and lineweights, sorted into a grid of tiles so that a paint
// only touches the tiles in view. Built by viewer_builder from a drawing document; painted by
// the viewer canvas. Positions given to the add functions are drawing coordinates (x east,
// y north); internally the scene keeps them relative to an origin with y pointing down, the
// painter's way, so that large survey coordinates lose no precision.

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace qv::drawing {

/// RGB of a CAD colour index 1–255 (7 gives white; the canvas turns it black on a light
/// background). Other indices give white.
QRgb AciToRgb(int index);

/// Horizontal text alignment: where the anchor point sits on the text line.
enum class ViewerHAlign { Left, Center, Right };
/// Vertical text alignment: baseline, bottom of the descenders, middle of the capitals, top.
enum class ViewerVAlign { Baseline, Bottom, Middle, Top };

/// One text as the scene draws it.
struct ViewerText {
    QString text;
    QPointF anchor; ///< drawing coordinates of the alignment point
    double height = 1; ///< capital height, drawing units
    double rotationRad = 0; ///< counterclockwise from drawing +x
    double widthFactor = 1;
    ViewerHAlign hAlign = ViewerHAlign::Left;
    ViewerVAlign vAlign = ViewerVAlign::Baseline;
    QString fontFamily; ///< the family the glyphs come from (already substituted)
    int colour = 7; ///< CAD colour index 1–255
};

/// How a view looks at the drawing.
struct ViewerView {
    QPointF centre; ///< drawing coordinates at the middle of the canvas
    double scale = 1; ///< pixels per drawing unit
    QSize size; ///< canvas size in pixels
};

/// Display settings read from the document when painting.
struct ViewerOptions {
    bool darkBackground = true;
    bool showLineweights = false; ///< the document's lineweight display
    int pointMode = 0; ///< PDMODE
    double pointSize = 0; ///< PDSIZE: > 0 drawing units, 0 = 5 % of the view height, < 0 = percent of it
    friend bool operator==(const ViewerOptions&, const ViewerOptions&) = default;
};

class ViewerScene {
public:
    ViewerScene();
    ~ViewerScene();
    ViewerScene(const ViewerScene&) = delete;
    ViewerScene& operator=(const ViewerScene&) = delete;

    void Clear();

    // Colour: CAD index 1–255; lineweight in hundredths of a millimetre (already resolved, >= 0).
    void AddPolyline(const std::vector<QPointF>& points, bool closed, int colour, int lineweight);
    /// Counterclockwise arc from startRad to endRad about centre.
    void AddArc(QPointF centre, double radius, double startRad, double endRad, int colour, int lineweight);
    void AddCircle(QPointF centre, double radius, int colour, int lineweight);
    /// A filled area bounded by closed point lists (arcs flattened by the caller), filled even-odd:
    /// solid, or with a diagonal line pattern for hatch patterns other than SOLID.
    void AddFill(const std::vector<std::vector<QPointF>>& loops, int colour, bool solid);
    void AddText(const ViewerText& text);
    void AddPoint(QPointF position, int colour);

    /// Sorts what was added into tiles; call after the last add and before painting.
    void Finish();

    /// Bounding rectangle of everything added, in drawing coordinates; empty when nothing is.
    QRectF Extents() const;
    std::size_t ItemCount() const;

    /// Paints the background and every tile that meets the view.
    void Paint(QPainter& painter, const ViewerView& view, const ViewerOptions& options) const;

    /// The view that shows all of the extents in a canvas of the given size, with a margin.
    static ViewerView ExtentsView(const QRectF& extents, QSize size);

private:
    struct Item;
    struct Tile;
    QPointF ToScene(QPointF drawing);
    void AddItem(Item item);

    std::optional<QPointF> m_origin;
    std::vector<Item> m_items;
    std::vector<Tile> m_tiles;
    QRectF m_sceneExtents; ///< scene coordinates
};

} // namespace qv::drawing
