#pragma once
// The bearing-pad and pile-group screen 支座桩基: a record's boxes, the record list and 平面展图,
// which draws the pads and piles of every pier into the plan drawing.

#include "bridge/pad_pile.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv::project {
struct AppContext;
}

namespace qv::bridge {

class PadPileScreen : public QWidget {
    Q_OBJECT
public:
    explicit PadPileScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    PadPileTexts Texts() const;
    void ListRecords();
    void Load(int index);
    void ApplyLock();
    void SaveRecord();
    void Draw();
    void Quit();

    project::AppContext& m_context;
    std::array<QLineEdit*, kPadPileBoxCount> m_boxes {};
    QLineEdit* m_station = nullptr; // QZH
    QLineEdit* m_number = nullptr; // QXH
    QLineEdit* m_position = nullptr; // DZH
    QLabel* m_positionCaption = nullptr; // DZ
    QComboBox* m_records = nullptr; // Combo1
    QLabel* m_recordPosition = nullptr; // Label7
    QLabel* m_range = nullptr; // Label19
    QCheckBox* m_lock = nullptr; // Check1 锁定数据
    QCheckBox* m_pads = nullptr; // Check2 支座垫石
    QCheckBox* m_piles = nullptr; // Check3 群桩基础
    std::vector<QWidget*> m_busyControls;
};

} // namespace qv::bridge
