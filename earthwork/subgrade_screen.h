#pragma once
// The subgrade and pavement screen 路基: the design cross-section of one station at a time over a
// fixed schematic, stepping along the road, the side-stake and break-point tables and the
// cross-section drawing of a station range.

#include "earthwork/subgrade.h"
#include "ui/number_box.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv::project {
struct AppContext;
}

namespace qv::earthwork {

class SubgradeScreen : public QWidget {
    Q_OBJECT
public:
    explicit SubgradeScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    QWidget* BuildPicture();
    void Open();
    void ShowSection(double station);
    void Step(bool forward);
    SubgradeTableRequest TableRequest() const;
    SubgradeRange Range() const;
    void WriteTable(bool sideStakes);
    void DrawSections();
    void AskToQuit();
    std::string Prefix() const;

    project::AppContext& m_context;
    engine::CommonRange m_range;

    ui::NumberBox* m_station = nullptr; // PD
    ui::NumberBox* m_stepSize = nullptr; // PDJ
    ui::NumberBox* m_first = nullptr; // PQ
    ui::NumberBox* m_last = nullptr; // PZ
    ui::NumberBox* m_batchStep = nullptr; // PJJ
    ui::NumberBox* m_layer = nullptr; // PH
    std::array<ui::NumberBox*, 9> m_offsets {}; // LZ4 … LY4
    QLabel* m_stationLabel = nullptr; // PK
    std::array<QLabel*, 7> m_elevations {}; // BZ1 … BZ7
    std::array<QLabel*, 8> m_widths {}; // BL1 … BL8
    std::array<QLabel*, 2> m_slopes {}; // BI1, BI2
    QLabel* m_rangeLabel = nullptr; // Label1
    QProgressBar* m_progress = nullptr; // ProgressBar1
    QLabel* m_percent = nullptr; // Label20
    QLabel* m_count = nullptr; // Label21
    QLabel* m_current = nullptr; // Label22
    QPushButton* m_drawSections = nullptr; // 绘横断面图
    std::vector<QWidget*> m_busyControls; // disabled while a batch runs
};

} // namespace qv::earthwork
