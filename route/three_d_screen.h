#pragma once
// The 3D calculation screen 三维: coordinates, elevation or both for one station, stepping through
// the common range, and the batch table 批量坐标k [a--b].csv.

#include "route/three_d.h"

#include "ui/number_box.h"
#include "ui/project_screen.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qv::project {
struct AppContext;
}
namespace qv::ui {
class BatchProgress;
}

namespace qv::route {

class ThreeDScreen : public QWidget, public ui::ProjectScreen {
    Q_OBJECT
public:
    explicit ThreeDScreen(project::AppContext& context, QWidget* parent = nullptr);

    /// Learns the new project's range and proposes its batch range in the range boxes the user
    /// left as proposed; clears the results and the last run's labels; keeps the other boxes.
    void ProjectChanged() override;

    /// The batch drawing button, enabled when the context has a CAD application to draw into.
    QPushButton* BatchDrawingButton() const { return m_batchDrawing; }

private:
    void LearnRange();
    ThreeDMode Mode() const;
    void SwitchMode();
    void CalculateSingleAt(double station);
    void Step(bool forward);
    void RunBatchCalculation();
    void DrawBatch();
    /// The end labels of a batch run: its stations, start and end time and the elapsed seconds.
    void ShowRunEnd(const ui::BatchProgress& progress, double first, double last);
    void AskToQuit();

    project::AppContext& m_context;
    engine::CommonRange m_range;
    QString m_proposedFirst; // the batch range proposed last, as written into Text1 and Text2
    QString m_proposedLast;

    ui::NumberBox* m_station = nullptr; // PPP
    ui::NumberBox* m_offset = nullptr; // DDD
    ui::NumberBox* m_skew = nullptr; // ZJJ
    ui::NumberBox* m_stepSize = nullptr; // PP
    QLineEdit* m_x = nullptr; // XX
    QLineEdit* m_y = nullptr; // YY
    QLineEdit* m_z = nullptr; // ZZ
    QLineEdit* m_azimuth = nullptr; // MM
    ui::NumberBox* m_first = nullptr; // Text1
    ui::NumberBox* m_last = nullptr; // Text2
    ui::NumberBox* m_batchOffset = nullptr; // Text3
    ui::NumberBox* m_batchStep = nullptr; // Text4
    QRadioButton* m_coordinates = nullptr; // Option1
    QRadioButton* m_elevation = nullptr; // Option2
    QRadioButton* m_threeD = nullptr; // Option3
    QCheckBox* m_labelStations = nullptr; // Check1
    QLabel* m_rangeLabel = nullptr; // Label13
    QProgressBar* m_progress = nullptr; // ProgressBar1
    QLabel* m_percent = nullptr; // Label15
    QLabel* m_count = nullptr; // Label16
    QLabel* m_span = nullptr; // Label17
    QLabel* m_started = nullptr; // Label18
    QLabel* m_ended = nullptr; // Label19
    QLabel* m_elapsed = nullptr; // Label20
    QPushButton* m_batchDrawing = nullptr;
    std::vector<QWidget*> m_busyControls; // disabled while a batch runs
};

} // namespace qv::route
