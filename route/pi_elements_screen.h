#pragma once
// The PI conversion screen 交点线元: one curve in the intersection-point style turned into line
// elements, saved to 交点转线元.txt in the data folder.

#include "route/pi_elements.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace qv::project {
struct AppContext;
}
namespace qv::ui {
class NumberBox;
}

namespace qv::route {

class PiElementsScreen : public QWidget {
    Q_OBJECT
public:
    explicit PiElementsScreen(project::AppContext& context, QWidget* parent = nullptr);

private:
    void Convert();
    void Save();
    void ShowColumns(const PiColumns& columns);
    PiColumns ShownColumns() const;
    std::filesystem::path SavedFile() const;

    project::AppContext& m_context;
    ui::NumberBox* m_station = nullptr; // Text1
    ui::NumberBox* m_x = nullptr; // Text2
    ui::NumberBox* m_y = nullptr; // Text3
    ui::NumberBox* m_azimuth = nullptr; // Text4
    ui::NumberBox* m_tangent = nullptr; // Text5
    ui::NumberBox* m_spiral1 = nullptr; // Text6
    ui::NumberBox* m_length = nullptr; // Text7
    ui::NumberBox* m_spiral2 = nullptr; // Text8
    ui::NumberBox* m_parameter1 = nullptr; // Text9
    ui::NumberBox* m_radius = nullptr; // Text10
    ui::NumberBox* m_parameter2 = nullptr; // Text11
    QRadioButton* m_atIntersection = nullptr; // Option1
    QRadioButton* m_turnsRight = nullptr; // Option3
    QRadioButton* m_complete = nullptr; // Option5
    std::array<QLabel*, 4> m_titles {}; // Label20 … Label23
    std::array<std::array<QLineEdit*, kPiRows>, 4> m_columns {}; // Text12 … Text39
};

} // namespace qv::route
