#pragma once
// The arc chord-height screen 弧弦高: two of the five elements of an arc in, the other three and
// both areas out, recomputed as the inputs change.

#include "tools/chord_height.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qv::ui {
class NumberBox;
}

namespace qv::tools {

class ChordHeightScreen : public QWidget {
    Q_OBJECT
public:
    explicit ChordHeightScreen(QWidget* parent = nullptr);

private:
    ChordHeightMode Mode() const;
    void ShowCaptions();
    void Compute();

    std::array<QRadioButton*, 5> m_options {};
    std::array<QLabel*, 5> m_labels {}; ///< A1 … A5
    ui::NumberBox* m_first = nullptr; ///< B1
    ui::NumberBox* m_second = nullptr; ///< B2
    std::array<QLineEdit*, 5> m_outputs {}; ///< B3 … B7
};

} // namespace qv::tools
