#pragma once
// The illustration beside the cap-beam and pile-cap boxes: the two blocks either side of the
// route centre line in plan, with a (centre line to the inner end), b (length along the pier axis)
// and c (width square to it) marked.

#include <QString>
#include <QWidget>

namespace qv::bridge {

class CapSketch final : public QWidget {
    Q_OBJECT
public:
    /// `title` names the part drawn (盖梁, 承台).
    explicit CapSketch(const QString& title, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace qv::bridge
