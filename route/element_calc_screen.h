#pragma once
// The single-element calculator 单线元: the point at any station and offset of one line element
// typed in, chaining elements by copying the point into the start boxes.

#include "project/horizontal_curve_editor.h"

#include <QWidget>

#include <array>

class QLineEdit;

namespace qv::project {
struct AppContext;
}
namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class ElementCalcScreen : public QWidget {
    Q_OBJECT
public:
    explicit ElementCalcScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    void Calculate();
    void CopyToStart();
    void ClearElement();

    project::AppContext& m_context;
    /// KK1, KK2, XXX, YYY, MMM, BBB, CCC in the order of an element's fields.
    std::array<ui::NumberBox*, project::kElementBoxCount> m_element {};
    ui::NumberBox* m_station = nullptr; // PK
    ui::NumberBox* m_offset = nullptr; // PD
    QLineEdit* m_x = nullptr; // Text2
    QLineEdit* m_y = nullptr; // Text3
    QLineEdit* m_azimuth = nullptr; // Text4
};

} // namespace qv::route
