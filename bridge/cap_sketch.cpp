/*
 * Paints a fixed schematic of a cap in plan, sized to the widget. It draws a dash-dot cross for
 * the route centre line, two filled blocks mirrored about it, arrowed dimension lines labelled a,
 * b and c, and the title at the top left. Every size is a fraction of the current width or height,
 * so the sketch stretches with the widget and shows no real dimensions.
 */
#include "bridge/cap_sketch.h"

#include <QPainter>
#include <QPainterPath>

namespace qv::bridge {

namespace {

/// A dimension line from `from` to `to` with arrowheads at both ends and `label` beside its middle.
void Dimension(QPainter& painter, QPointF from, QPointF to, const QString& label, QPointF labelShift)
{
    // The line is drawn first, so a zero-length span still draws, but it gets no arrowheads or
    // label because of the early return that avoids dividing by zero.
    painter.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    constexpr double kHead = 5;
    // Each head is a filled triangle kHead long and kHead wide with its tip on the end point. From
    // `from` it runs back along +unit, from `to` along −unit, so both heads point outward.
    for (const auto& [tip, back] : { std::pair { from, unit }, std::pair { to, -unit } }) {
        QPainterPath head(tip);
        head.lineTo(tip + back * kHead + normal * kHead / 2);
        head.lineTo(tip + back * kHead - normal * kHead / 2);
        head.closeSubpath();
        painter.fillPath(head, painter.pen().color());
    }
    // The label is centred in a 20 by 16 box at the midpoint moved by labelShift.
    painter.drawText(QRectF((from + to) / 2 + labelShift - QPointF(10, 8), QSizeF(20, 16)), Qt::AlignCenter, label);
}

} // namespace

CapSketch::CapSketch(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setMinimumSize(220, 110);
}

QSize CapSketch::sizeHint() const
{
    return { 260, 120 };
}

void CapSketch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const double w = width();
    const double h = height();
    const double mid = w / 2;
    // At the hinted width of 260, mid is 130, the gap is 15.6 and the length is 78, so the right
    // block spans 145.6 to 223.6 and the left block mirrors it.
    const double gap = w * 0.06; // a
    const double length = w * 0.3; // b
    const double top = h * 0.35;
    const double bottom = h * 0.65; // c = bottom − top

    // The route centre line, dash-dot, running up the middle.
    QPen axis(palette().color(QPalette::Mid), 1, Qt::DashDotLine);
    painter.setPen(axis);
    painter.drawLine(QPointF(mid, 4), QPointF(mid, h - 4));
    painter.drawLine(
        QPointF(mid - gap - length - 8, (top + bottom) / 2), QPointF(mid + gap + length + 8, (top + bottom) / 2));

    const QColor ink = palette().color(QPalette::Text);
    painter.setPen(QPen(ink, 1.5));
    const QColor fill(150, 180, 220, 90);
    for (const double sign : { -1.0, 1.0 }) {
        const double inner = mid + sign * gap;
        const double outer = mid + sign * (gap + length);
        // min and max keep the rectangle's corners ordered for either sign.
        const QRectF block(QPointF(std::min(inner, outer), top), QPointF(std::max(inner, outer), bottom));
        painter.fillRect(block, fill);
        painter.drawRect(block);
    }

    painter.setPen(QPen(ink, 1));
    // Dimensions a and b run below the blocks from the centre line outward; c stands just right of
    // the right block.
    const double below = bottom + h * 0.12;
    Dimension(painter, QPointF(mid, below), QPointF(mid + gap, below), QStringLiteral("a"), QPointF(0, 10));
    Dimension(
        painter, QPointF(mid + gap, below), QPointF(mid + gap + length, below), QStringLiteral("b"), QPointF(0, 10));
    const double right = mid + gap + length + w * 0.05;
    Dimension(painter, QPointF(right, top), QPointF(right, bottom), QStringLiteral("c"), QPointF(10, 0));
    painter.drawText(QRectF(4, 2, w / 3, 18), Qt::AlignLeft | Qt::AlignVCenter, m_title);
}

} // namespace qv::bridge
