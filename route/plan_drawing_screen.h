#pragma once
// The screen 平面图 (线路平面图): draws the current project's route in plan into the CAD
// application, saves it as the project's plan drawing, opens it again and shows its folder.

#include "drawing/cad_connection.h"
#include "project/app_context.h"
#include "route/plan_drawing.h"
#include "ui/project_screen.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;

namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class PlanDrawingScreen : public QWidget, public ui::ProjectScreen {
    Q_OBJECT
public:
    /// Draws through `context.cad`; without one the drawing buttons stay disabled.
    explicit PlanDrawingScreen(project::AppContext& context, QWidget* parent = nullptr);

    /// Shows the new project's range and clears the last run's labels; the width, the choices and
    /// the text heights stay.
    void ProjectChanged() override;

    /// The options the boxes hold now.
    PlanDrawingOptions Options() const;

    // Button handlers.
    void Draw();
    void ViewPlan();
    void ViewFolder();

private:
    void ShowRange();

    project::AppContext& m_context;
    ui::NumberBox* m_width = nullptr; // LK
    QCheckBox* m_ticks = nullptr;
    QCheckBox* m_labels = nullptr;
    QCheckBox* m_table = nullptr;
    QComboBox* m_labelHeight = nullptr;
    QComboBox* m_kilometreHeight = nullptr;
    QComboBox* m_hundredHeight = nullptr;
    QLabel* m_range = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_current = nullptr;
    std::vector<QWidget*> m_busyControls; // disabled while the plan is drawn
};

} // namespace qv::route
