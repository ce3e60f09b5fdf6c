#pragma once
// The steel weight screen 五金: weights per metre of round bar, tube and I-beam, and the total of
// a quantity of bars, recomputed as soon as an input changes.

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace qv::ui {
class NumberBox;
}

namespace qv::tools {

class SteelScreen : public QWidget {
    Q_OBJECT
public:
    explicit SteelScreen(QWidget* parent = nullptr);

private:
    void ComputeTotal();

    ui::NumberBox* m_bundles = nullptr; ///< A4
    ui::NumberBox* m_pieces = nullptr; ///< A5
    ui::NumberBox* m_length = nullptr; ///< A6
    QLineEdit* m_weight = nullptr; ///< B4
    QLineEdit* m_total = nullptr; ///< B5
};

} // namespace qv::tools
