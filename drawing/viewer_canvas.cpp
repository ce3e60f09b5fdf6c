/*
 * Keeps a view (a centre in drawing units, a scale in pixels per unit and the canvas size) and
 * paints the attached scene through it. Every way of navigating ends by rewriting m_view and
 * asking for a repaint. Pixels map to drawing points with y flipped around the canvas middle, so
 * panning, wheel zoom and window zoom each solve that mapping for a new centre. A pending fit
 * keeps the view tied to the scene extents across scene changes and resizes until a pan, wheel
 * zoom, window zoom or explicit view clears it, and the before-paint hook runs ahead of each paint
 * and each Render.
 */
#include "drawing/viewer_canvas.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace qv::drawing {

namespace {
// Zoom limits, pixels per drawing unit: from a continent to a fraction of a millimetre.
constexpr double kSmallestScale = 1e-7;
constexpr double kLargestScale = 1e6;
// One wheel notch (120 units) zooms by this factor.
constexpr double kWheelStep = 1.25;
} // namespace

ViewerCanvas::ViewerCanvas(QWidget* parent) : QWidget(parent)
{
    // Tracking without a pressed button lets mouseMoveEvent report cursor coordinates all the
    // time, not only while dragging.
    setMouseTracking(true);
    // The scene's Paint fills the whole view rectangle with the background, so the widget need not
    // be cleared first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::WheelFocus);
    setMinimumSize(200, 150);
    setCursor(Qt::CrossCursor);
}

void ViewerCanvas::SetScene(const ViewerScene* scene)
{
    m_scene = scene;
    // A scene handed in while the fit is still pending is fitted at once, so a newly loaded
    // drawing appears whole.
    if (m_fitPending)
        FitExtents();
    update();
}

void ViewerCanvas::SetOptions(const ViewerOptions& options)
{
    // The window sets the options before every paint: only a change asks for another one.
    if (options == m_options)
        return;
    m_options = options;
    update();
}

void ViewerCanvas::ZoomExtents()
{
    // The fit is kept (and redone when the canvas is resized) until the user moves the view.
    m_fitPending = true;
    FitExtents();
    update();
}

void ViewerCanvas::FitExtents()
{
    m_view.size = size();
    // With nothing to show, the view falls back to the drawing origin at one pixel per unit.
    if (!m_scene || m_scene->ItemCount() == 0) {
        m_view.centre = QPointF(0, 0);
        m_view.scale = 1;
    } else {
        m_view = ViewerScene::ExtentsView(m_scene->Extents(), size());
        // Tiny extents give a huge scale from ExtentsView, so clamping keeps the result within the
        // zoom limits.
        m_view.scale = std::clamp(m_view.scale, kSmallestScale, kLargestScale);
    }
}

void ViewerCanvas::ZoomCenter(QPointF centre, double viewHeight)
{
    m_view.size = size();
    m_view.centre = centre;
    // Example: a 600-pixel-high canvas showing 30 drawing units gives 20 pixels per unit. A
    // non-positive height or a zero-height canvas keeps the current scale and only recentres.
    if (viewHeight > 0 && height() > 0)
        m_view.scale = std::clamp(height() / viewHeight, kSmallestScale, kLargestScale);
    m_fitPending = false;
    update();
}

void ViewerCanvas::SetView(QPointF centre, double scale)
{
    m_view.size = size();
    m_view.centre = centre;
    m_view.scale = std::clamp(scale, kSmallestScale, kLargestScale);
    m_fitPending = false;
    update();
}

QPointF ViewerCanvas::ToDrawing(QPointF pixel) const
{
    // Pixels map to the drawing with y flipped. Example: on an 800 by 600 canvas at scale 2
    // centred on (100, 50), pixel (500, 200) gives (100 + 100/2, 50 − (−100)/2) = (150, 100).
    return QPointF(m_view.centre.x() + (pixel.x() - width() / 2.0) / m_view.scale,
        m_view.centre.y() - (pixel.y() - height() / 2.0) / m_view.scale);
}

QImage ViewerCanvas::Render()
{
    if (m_beforePaint)
        m_beforePaint();
    // Works on a copy of the view with the current size, so the canvas view and the pending fit
    // stay untouched, and the zoom window is not part of the image.
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    ViewerView view = m_view;
    view.size = size();
    if (m_scene) {
        m_scene->Paint(painter, view, m_options);
    } else {
        // Without a scene, an empty one still paints the background.
        ViewerScene empty;
        empty.Paint(painter, view, m_options);
    }
    return image;
}

void ViewerCanvas::paintEvent(QPaintEvent*)
{
    if (m_beforePaint)
        m_beforePaint();
    QElapsedTimer timer;
    timer.start();
    m_view.size = size();
    QPainter painter(this);
    if (m_scene) {
        m_scene->Paint(painter, m_view, m_options);
    } else {
        ViewerScene empty;
        empty.Paint(painter, m_view, m_options);
    }
    // The zoom window is drawn in widget pixels on top of the scene; Paint restores the painter
    // state, so no scene transform applies here.
    if (m_framing) {
        QPen pen(m_options.darkBackground ? Qt::white : Qt::black);
        pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(m_dragStart, m_frameEnd).normalized());
    }
    m_lastPaintMs = timer.nsecsElapsed() / 1e6;
    emit painted(m_lastPaintMs);
}

void ViewerCanvas::resizeEvent(QResizeEvent*)
{
    // While the fit is pending, a resize refits so the whole drawing stays in view; otherwise only
    // the size changes and the centre and scale stay.
    if (m_fitPending)
        FitExtents();
    m_view.size = size();
}

void ViewerCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
        m_dragging = true;
        m_dragStart = event->position();
        // The pan is computed from the press position and the centre at that moment, not step by
        // step, so rounding does not build up.
        m_dragCentre = m_view.centre;
        setCursor(Qt::ClosedHandCursor);
    } else if (event->button() == Qt::RightButton) {
        m_framing = true;
        m_dragStart = m_frameEnd = event->position();
    }
}

void ViewerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging) {
        const QPointF delta = event->position() - m_dragStart;
        // The centre moves opposite to the drag in x and with it in y, because screen y points
        // down. Example: at scale 4, a drag of (+40, +20) pixels moves the centre by (−10, +5)
        // units.
        m_view.centre
            = QPointF(m_dragCentre.x() - delta.x() / m_view.scale, m_dragCentre.y() + delta.y() / m_view.scale);
        m_fitPending = false;
        update();
    } else if (m_framing) {
        m_frameEnd = event->position();
        update();
    }
    // Emitted on every move, whether or not a button is held.
    emit cursorMoved(ToDrawing(event->position()));
}

void ViewerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::CrossCursor);
    }
    // Only the right button ends a zoom window; releasing another button while framing keeps it
    // going.
    if (m_framing && event->button() == Qt::RightButton) {
        m_framing = false;
        const QRectF frame = QRectF(m_dragStart, event->position()).normalized();
        if (frame.width() >= kSmallestFrame && frame.height() >= kSmallestFrame) {
            // The y flip swaps top and bottom, so the drawing rectangle has to be normalized
            // again.
            const QRectF drawing = QRectF(ToDrawing(frame.topLeft()), ToDrawing(frame.bottomRight())).normalized();
            const ViewerView fitted = ViewerScene::ExtentsView(drawing, size());
            // SetView clamps the fitted scale and clears the pending fit.
            SetView(fitted.centre, fitted.scale);
        }
        update();
    }
}

void ViewerCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click of the middle button (the wheel) shows everything, as CAD users expect.
    if (event->button() == Qt::MiddleButton)
        ZoomExtents();
}

void ViewerCanvas::wheelEvent(QWheelEvent* event)
{
    // A standard notch is 120 units. High-resolution wheels give fractions, and a purely
    // horizontal scroll gives zero and is ignored.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    // Keep the drawing point under the cursor where it is.
    const QPointF pixel = event->position();
    const QPointF anchor = ToDrawing(pixel);
    // Example: two notches up multiply the scale by 1.25² = 1.5625; negative notches zoom out.
    const double scale = std::clamp(m_view.scale * std::pow(kWheelStep, notches), kSmallestScale, kLargestScale);
    m_view.scale = scale;
    // The pixel mapping is solved for the centre so the anchor lands on the same pixel at the new
    // scale.
    m_view.centre
        = QPointF(anchor.x() - (pixel.x() - width() / 2.0) / scale, anchor.y() + (pixel.y() - height() / 2.0) / scale);
    m_fitPending = false;
    update();
    // Accepting keeps the wheel event from reaching the parent widget.
    event->accept();
}

} // namespace qv::drawing
