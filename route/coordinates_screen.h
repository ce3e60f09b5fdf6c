#pragma once
// The coordinate screen 正反: point B from point A, distance and azimuth (坐标正算), and distance and
// azimuth from A to B (坐标反算).

#include <QWidget>

class QLineEdit;

namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class CoordinatesScreen : public QWidget {
    Q_OBJECT
public:
    explicit CoordinatesScreen(QWidget* parent = nullptr);

private:
    void Forward();
    void Inverse();

    ui::NumberBox* m_forwardX1 = nullptr; // Text1
    ui::NumberBox* m_forwardY1 = nullptr; // Text2
    ui::NumberBox* m_distance = nullptr; // Text3
    ui::NumberBox* m_azimuth = nullptr; // Text4
    QLineEdit* m_forwardX2 = nullptr; // Text5
    QLineEdit* m_forwardY2 = nullptr; // Text6
    ui::NumberBox* m_inverseX1 = nullptr; // Text7
    ui::NumberBox* m_inverseY1 = nullptr; // Text8
    ui::NumberBox* m_inverseX2 = nullptr; // Text9
    ui::NumberBox* m_inverseY2 = nullptr; // Text10
    QLineEdit* m_inverseDistance = nullptr; // Text11
    QLineEdit* m_inverseAzimuth = nullptr; // Text12
};

} // namespace qv::route
