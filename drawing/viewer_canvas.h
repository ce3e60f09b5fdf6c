#pragma once
// The drawing area of the viewer window: paints a ViewerScene, pans with the left or middle button
// dragged, zooms around the cursor with the wheel, zooms to a window dragged with the right button,
// and zooms to extents (double click of the middle button) or to a centre on request.

#include "drawing/viewer_scene.h"

#include <QWidget>

#include <functional>

namespace qv::drawing {

class ViewerCanvas : public QWidget {
    // Zoom windows smaller than this (pixels) are taken as a stray click.
    static constexpr double kSmallestFrame = 4;
    Q_OBJECT
public:
    explicit ViewerCanvas(QWidget* parent = nullptr);

    /// The scene to paint (not owned; may be null). Call again after the scene was rebuilt.
    void SetScene(const ViewerScene* scene);
    void SetOptions(const ViewerOptions& options);
    /// Called before every paint, to bring the scene up to date.
    void SetBeforePaint(std::function<void()> prepare) { m_beforePaint = std::move(prepare); }
    const ViewerOptions& options() const { return m_options; }

    /// Shows the scene's whole extents.
    void ZoomExtents();
    /// Centres the view on a drawing point; height is the height of the view in drawing units.
    void ZoomCenter(QPointF centre, double height);

    const ViewerView& view() const { return m_view; }
    void SetView(QPointF centre, double scale);

    /// Milliseconds the last paint took (for the status bar and for measuring).
    double lastPaintMs() const { return m_lastPaintMs; }

    /// Renders the scene as the canvas shows it into an image of the canvas size.
    QImage Render();

signals:
    /// The drawing coordinates under the mouse.
    void cursorMoved(QPointF drawing);
    void painted(double milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointF ToDrawing(QPointF pixel) const;
    void FitExtents();

    const ViewerScene* m_scene = nullptr;
    std::function<void()> m_beforePaint;
    ViewerOptions m_options;
    ViewerView m_view;
    bool m_fitPending = true; ///< the view follows the extents until the user moves it
    bool m_dragging = false;
    bool m_framing = false; ///< a zoom window is being dragged
    QPointF m_frameEnd;
    QPointF m_dragStart;
    QPointF m_dragCentre;
    double m_lastPaintMs = 0;
};

} // namespace qv::drawing
