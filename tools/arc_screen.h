#pragma once
// The arc coordinates screen 圆弧: an arc from start point, end point and radius; its length,
// centre and any point on it; the arc or one point drawn; a batch table of points in a workbook.

#include "tools/arc.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace qv::project {
struct AppContext;
}
namespace qv::ui {
class NumberBox;
}

namespace qv::tools {

class ArcScreen : public QWidget {
    Q_OBJECT
public:
    explicit ArcScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    ArcRequest Request() const;
    /// Shows the calculation in the result boxes and K2, or clears the results when it refused.
    void Show(const std::optional<ArcSolution>& solution);

    project::AppContext& m_context;
    ui::NumberBox* m_startX = nullptr;
    ui::NumberBox* m_startY = nullptr;
    ui::NumberBox* m_endX = nullptr;
    ui::NumberBox* m_endY = nullptr;
    ui::NumberBox* m_radius = nullptr;
    ui::NumberBox* m_length = nullptr;
    ui::NumberBox* m_offset = nullptr;
    QRadioButton* m_major = nullptr;
    std::array<QLineEdit*, 6> m_results {}; ///< A1 … A6
    ui::NumberBox* m_first = nullptr; ///< K1
    ui::NumberBox* m_last = nullptr; ///< K2
    ui::NumberBox* m_edge = nullptr; ///< K3
    ui::NumberBox* m_step = nullptr; ///< K4
};

} // namespace qv::tools
