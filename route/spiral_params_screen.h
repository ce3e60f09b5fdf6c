#pragma once
// The spiral parameter calculator 曲参: A, R and Lo of complete spirals, incomplete spirals and the
// two spirals of an egg-shaped curve, recomputed while the user types.

#include <QWidget>

#include <map>

class QLineEdit;

namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class SpiralParamsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SpiralParamsScreen(QWidget* parent = nullptr);

private:
    std::map<int, ui::NumberBox*> m_boxes; // Text1 … Text23 by number
    void Recompute(int group);
    void FillDefaults();
    std::string TextOf(int box) const;
    void Show(int box, const std::string& text);
};

} // namespace qv::route
