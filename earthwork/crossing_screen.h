#pragma once
// The at-grade crossing screen 平交口: the crossing's data, its drawing and its station table.

#include "earthwork/crossing.h"
#include "ui/number_box.h"

#include <QWidget>

#include <array>

class QCheckBox;

namespace qv::project {
struct AppContext;
}

namespace qv::earthwork {

class CrossingScreen : public QWidget {
    Q_OBJECT
public:
    explicit CrossingScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    CrossingRequest Request() const;
    void CalculateAndDraw();
    void FillExample();

    project::AppContext& m_context;
    std::array<ui::NumberBox*, 11> m_boxes {}; ///< Text1 … Text11
    QCheckBox* m_listStations = nullptr;
};

} // namespace qv::earthwork
