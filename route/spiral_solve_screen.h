#pragma once
// The spiral solver 揪心: one element's parameter A, total turn and end tangent azimuths from its
// end points and radii, with its inputs saved and loaded and a report saved in the data folder.

#include "route/spiral_solve.h"

#include <QWidget>

class QLineEdit;

namespace qv::project {
struct AppContext;
}
namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class SpiralSolveScreen : public QWidget {
    Q_OBJECT
public:
    explicit SpiralSolveScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    SpiralInputs Inputs() const;
    void ShowInputs(const SpiralInputs& inputs);
    void Solve();
    void SaveResult();
    std::filesystem::path DataFile(const char* name) const;
    std::string Now() const;

    project::AppContext& m_context;
    ui::NumberBox* m_x1 = nullptr;
    ui::NumberBox* m_y1 = nullptr;
    ui::NumberBox* m_r1 = nullptr;
    ui::NumberBox* m_x2 = nullptr;
    ui::NumberBox* m_y2 = nullptr;
    ui::NumberBox* m_r2 = nullptr;
    ui::NumberBox* m_length = nullptr; // L
    ui::NumberBox* m_parameter = nullptr; // A
    ui::NumberBox* m_turn = nullptr; // O
    ui::NumberBox* m_startAzimuth = nullptr; // Q1
    ui::NumberBox* m_endAzimuth = nullptr; // Q2
};

} // namespace qv::route
