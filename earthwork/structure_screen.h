#pragma once
// The structures screen 结构: a culvert or passage with its wing walls at a station of the route,
// the project's list of structures, the coordinate table, the plan drawing, and the slope tool.

#include "earthwork/structure.h"

#include "ui/number_box.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::project {
struct AppContext;
}

namespace qv::earthwork {

class StructureScreen : public QWidget {
    Q_OBJECT
public:
    explicit StructureScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    StructureInputs Inputs() const;
    void ShowInputs(const StructureInputs& inputs);
    StructureMode Mode() const;
    void SelectMode(StructureMode mode);
    void ReloadRecords(bool chooseLast);
    void LoadRecord(int index);
    void Calculate();
    /// The boxes after a computation; a computation that did not run to its end is forgotten.
    void ShowCalculation(const StructureCalculation& calculation);
    void AddRecord();
    void Save();
    void DrawPlan();
    void UpdateSlope();
    void AskToQuit();
    std::filesystem::path RecordFile() const;

    project::AppContext& m_context;
    /// The last computation that ran to its end: 保存 names its table after it.
    std::optional<StructureCalculation> m_last;

    ui::NumberBox* m_station = nullptr; // PK
    ui::NumberBox* m_skew = nullptr; // PJ
    ui::NumberBox* m_leftEnd = nullptr; // PJJ
    ui::NumberBox* m_rightEnd = nullptr; // PJJJ
    ui::NumberBox* m_turn = nullptr; // PJJJJ
    ui::NumberBox* m_leftWingLine = nullptr; // PJ1
    ui::NumberBox* m_rightWingLine = nullptr; // PJ2
    ui::NumberBox* m_left = nullptr; // A1
    ui::NumberBox* m_right = nullptr; // B1
    ui::NumberBox* m_leftWing = nullptr; // c1
    ui::NumberBox* m_rightWing = nullptr; // d1
    ui::NumberBox* m_width = nullptr; // E1
    QRadioButton* m_square = nullptr; // ZZ
    QRadioButton* m_skewCut = nullptr; // XZ
    QRadioButton* m_doubleSkew = nullptr; // XX
    std::array<QWidget*, 8> m_extraAngles {}; // PJJ, PJJJ, PJ1, PJ2 and their labels
    QLineEdit* m_x0 = nullptr;
    QLineEdit* m_y0 = nullptr;
    QLineEdit* m_z0 = nullptr;
    QLineEdit* m_azimuth = nullptr; // TX
    std::array<QLineEdit*, 24> m_points {}; // in table order: X1, Y1, X5, Y5, … BX6, BY6
    QComboBox* m_records = nullptr; // Combo1
    QLabel* m_position = nullptr; // Label7
    QLabel* m_range = nullptr; // Label19
    ui::NumberBox* m_height = nullptr; // Text1
    ui::NumberBox* m_ratio = nullptr; // Text2
    ui::NumberBox* m_slopeAngle = nullptr; // Text3
    QLineEdit* m_run = nullptr; // Text4
};

} // namespace qv::earthwork
