#pragma once
// The stand-alone structure calculator 结构构: the four corners of a skewed barrel from a typed
// centre point and road tangent, and their table in the data folder.

#include "earthwork/structure_calculator.h"

#include "ui/number_box.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QRadioButton;

namespace qv::project {
struct AppContext;
}

namespace qv::earthwork {

class StructureCalculatorScreen : public QWidget {
    Q_OBJECT
public:
    explicit StructureCalculatorScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    void Calculate();
    void Save();
    void AskToQuit();
    std::filesystem::path TablePath() const;

    project::AppContext& m_context;
    std::array<ui::NumberBox*, 8> m_inputs {}; // X0, Y0, TX, PJ, A1, B1, c1, d1
    QRadioButton* m_skewCut = nullptr; // XZ
    QRadioButton* m_square = nullptr; // ZZ
    std::array<QLineEdit*, 8> m_corners {}; // X1, Y1, X2, Y2, X3, Y3, X4, Y4
};

} // namespace qv::earthwork
