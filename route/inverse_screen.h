#pragma once
// The inverse-station screen 反算: station and offset of typed or measured points, and the batch
// table 批量反算k.csv of a measured-point file.

#include "route/inverse.h"

#include "ui/number_box.h"
#include "ui/project_screen.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv::project {
struct AppContext;
}

namespace qv::route {

class InverseScreen : public QWidget, public ui::ProjectScreen {
    Q_OBJECT
public:
    explicit InverseScreen(project::AppContext& context, QWidget* parent = nullptr);

    /// Clears the results and the last run's labels; the typed point, the decimals and the loaded
    /// point file stay for the new project.
    void ProjectChanged() override;

    /// The points of the last file opened, in file order.
    const std::vector<MeasuredPoint>& Points() const { return m_points; }
    /// The button that plots the points into the plan drawing, enabled when the context has a CAD
    /// application to draw into.
    QPushButton* PlotPointsButton() const { return m_plotPoints; }

private:
    void ReadDecimals();
    void InverseTyped();
    void OpenPointFile();
    void ShowLine(int index);
    void RunBatchInverse();
    void PlotPointsIntoPlan();

    project::AppContext& m_context;
    int m_decimals = 3;
    std::vector<MeasuredPoint> m_points;

    ui::NumberBox* m_x = nullptr; // UU
    ui::NumberBox* m_y = nullptr; // VV
    QLineEdit* m_station = nullptr; // KK
    QLineEdit* m_offset = nullptr; // DD
    ui::NumberBox* m_decimalsBox = nullptr; // Text1
    QComboBox* m_lines = nullptr; // Combo1
    QLabel* m_position = nullptr; // Label5
    QProgressBar* m_progress = nullptr; // ProgressBar1
    QLabel* m_percent = nullptr; // Label6
    QLabel* m_count = nullptr; // Label7
    QLabel* m_current = nullptr; // Label8
    QPushButton* m_plotPoints = nullptr; // 展点
    std::vector<QWidget*> m_busyControls; // disabled while a batch runs
};

} // namespace qv::route
