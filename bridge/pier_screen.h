#pragma once
// The bridge substructure screen 桥梁: a bridge record's boxes, the pier computed at the current
// station, stepping from pier to pier, the record list and 平面展图保存数据.

#include "bridge/pier.h"

#include <QWidget>

#include <array>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::project {
struct AppContext;
}

namespace qv::bridge {

class PierScreen : public QWidget {
    Q_OBJECT
public:
    explicit PierScreen(project::AppContext& context, QWidget* parent = nullptr);

    /// The station of the pier shown (or of KQ before the first step).
    double CurrentStation() const { return m_current; }

private:
    BridgeTexts Texts() const;
    void Load(int index);
    void ListRecords();
    /// The current station becomes KQ's, shown in QZH with the prefix K.
    void StartAtFirstPier();
    void ApplyLocks();
    void ShowPier(const PierLayout& layout);
    void Step(bool forward);
    void SaveRecord();
    void DrawBridge();
    void Quit();

    project::AppContext& m_context;
    double m_current = 0;
    std::array<QLineEdit*, kBridgeBoxCount> m_boxes {};
    std::vector<QLineEdit*> m_pierBoxes; // in PierBoxNames() order
    QLineEdit* m_station = nullptr; // QZH
    QLineEdit* m_number = nullptr; // QXH
    QComboBox* m_records = nullptr; // Combo1
    QLabel* m_position = nullptr; // Label7
    QLabel* m_range = nullptr; // Label19
    QCheckBox* m_pileCap = nullptr; // Check1 承台
    QCheckBox* m_lock = nullptr; // Check2 锁定
    std::vector<QWidget*> m_busyControls;
};

} // namespace qv::bridge
