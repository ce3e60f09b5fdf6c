/*
 * Builds the Qt window for the PI conversion: eleven signed input boxes, three pairs of radio
 * options, buttons, and a four-by-seven grid of result boxes under titles. Convert copies the box
 * texts and options into a PiElementsRequest, runs RunPiElements and puts its columns on screen.
 * Save reads the columns back from the screen, not from the last result, so hand edits and cleared
 * boxes are what RunPiElementsSave sees. Widgets get the TextN, OptionN and LabelN object names
 * given in the header.
 */
#include "route/pi_elements_screen.h"

#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace qv::route {

namespace {

ui::NumberBox* SignedBox(int number)
{
    // Each input box is named TextN after its number and accepts signed values.
    return ui::NamedNumberBox(QStringLiteral("Text%1").arg(number), ui::NumberBox::Sign::Signed);
}

// Two named options of which one is chosen, side by side in a frame.
QGroupBox* OptionPair(QRadioButton* first, QRadioButton* second)
{
    auto* frame = new QGroupBox;
    auto* row = new QHBoxLayout(frame);
    row->addWidget(first);
    row->addWidget(second);
    // The group is parented to the frame, so it goes with the frame. The first option starts
    // checked, which matches the true defaults of PiElementsRequest.
    auto* group = new QButtonGroup(frame);
    group->addButton(first);
    group->addButton(second);
    first->setChecked(true);
    return frame;
}

QRadioButton* Option(int number, const QString& caption)
{
    auto* option = new QRadioButton(caption);
    option->setObjectName(QStringLiteral("Option%1").arg(number));
    return option;
}

std::string Text(const QLineEdit* box)
{
    return box->text().toStdString();
}

} // namespace

// Input, option and output widgets are all created before the layouts and connections. The
// visibility lambdas and button handlers use these members.
PiElementsScreen::PiElementsScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("交点线元"));
    setWindowTitle(QStringLiteral("交点要素转换成线元要素"));

    // Text numbers follow the boxes: A1 is Text9 and R is Text10, although the rows below list R
    // before A1.
    m_station = SignedBox(1);
    m_x = SignedBox(2);
    m_y = SignedBox(3);
    m_azimuth = SignedBox(4);
    m_tangent = SignedBox(5);
    m_spiral1 = SignedBox(6);
    m_length = SignedBox(7);
    m_spiral2 = SignedBox(8);
    m_parameter1 = SignedBox(9);
    m_radius = SignedBox(10);
    m_parameter2 = SignedBox(11);

    auto* inputs = new QGroupBox(QStringLiteral("交点要素"));
    auto* inputGrid = new QGridLayout(inputs);
    const std::vector<std::pair<QString, QWidget*>> rows = { { QStringLiteral("桩    号 K"), m_station },
        { QStringLiteral("坐    标 X"), m_x }, { QStringLiteral("坐    标 Y"), m_y },
        { QStringLiteral("ZH(ZY)方位"), m_azimuth }, { QStringLiteral("切线长  T1"), m_tangent },
        { QStringLiteral("第一缓 Ls1"), m_spiral1 }, { QStringLiteral("曲 线 长 L"), m_length },
        { QStringLiteral("第二缓 Ls2"), m_spiral2 }, { QStringLiteral("圆曲半径 R"), m_radius },
        { QStringLiteral("曲线参数A1"), m_parameter1 }, { QStringLiteral("曲线参数A2"), m_parameter2 } };
    const std::vector<QLabel*> labels = ui::AddLabelledRows(inputGrid, rows);
    // AddLabelledRows returns one label per row in row order. This map lets the visibility lambdas
    // hide a box together with its label.
    std::map<QWidget*, QLabel*> labelOf;
    for (std::size_t i = 0; i < rows.size(); ++i)
        labelOf[rows[i].second] = labels[i];

    m_atIntersection = Option(1, QStringLiteral("交点坐标"));
    auto* atTangentPoint = Option(2, QStringLiteral("ZH(ZY)坐标"));
    m_turnsRight = Option(3, QStringLiteral("线路右转"));
    auto* turnsLeft = Option(4, QStringLiteral("线路左转"));
    m_complete = Option(5, QStringLiteral("完整曲线"));
    auto* incomplete = Option(6, QStringLiteral("不完整曲线"));
    auto* options = new QVBoxLayout;
    options->addWidget(OptionPair(m_atIntersection, atTangentPoint));
    options->addWidget(OptionPair(m_turnsRight, turnsLeft));
    options->addWidget(OptionPair(m_complete, incomplete));
    options->addStretch();

    auto* outputs = new QGroupBox(QStringLiteral("线元要素"));
    auto* outputGrid = new QGridLayout(outputs);
    const QString rowLabels[kPiRows]
        = { QStringLiteral("起点桩号"), QStringLiteral("终点桩号"), QStringLiteral("起点X"), QStringLiteral("起点Y"),
              QStringLiteral("起点方位角"), QStringLiteral("起点半径"), QStringLiteral("终点半径") };
    for (std::size_t r = 0; r < kPiRows; ++r)
        outputGrid->addWidget(new QLabel(rowLabels[r]), static_cast<int>(r) + 1, 0);
    for (std::size_t c = 0; c < m_columns.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        m_titles[c] = ui::NamedLabel(QStringLiteral("Label%1").arg(20 + column - 1));
        m_titles[c]->setAlignment(Qt::AlignCenter);
        outputGrid->addWidget(m_titles[c], 0, column);
        for (std::size_t r = 0; r < kPiRows; ++r) {
            // Box numbers run down each column: column c, row r is Text(12 + 7c + r). The third
            // column's Y row is 12 + 14 + 3 = 29, and the last box is 12 + 21 + 6 = 39.
            const int number = 12 + static_cast<int>(c * kPiRows + r);
            m_columns[c][r] = ui::ResultBox(QStringLiteral("Text%1").arg(number));
            m_columns[c][r]->setMinimumWidth(120);
            outputGrid->addWidget(m_columns[c][r], static_cast<int>(r) + 1, column);
        }
    }

    auto* convert = ui::NamedButton(QStringLiteral("计算转换"));
    auto* save = ui::NamedButton(QStringLiteral("保存"));
    auto* view = ui::NamedButton(QStringLiteral("查看"));
    auto* clear = ui::NamedButton(QStringLiteral("清空"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { convert, save, view, clear, quit })
        buttons->addWidget(button);
    buttons->addStretch();

    auto* heading = ui::HeadingLabel(QStringLiteral("交点数据要素转换成线元要素"));

    auto* top = new QHBoxLayout;
    top->addWidget(inputs);
    top->addLayout(options);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(outputs);

    // T1 is visible only while Option1 is checked. toggled fires both when it is checked and when
    // it is unchecked, so one slot covers both states.
    const auto showTangent = [this, label = labelOf[m_tangent]](bool shown) {
        m_tangent->setVisible(shown);
        label->setVisible(shown);
    };
    const auto showParameters = [this, a1 = labelOf[m_parameter1], a2 = labelOf[m_parameter2]](bool shown) {
        for (QWidget* widget : std::initializer_list<QWidget*> { m_parameter1, m_parameter2, a1, a2 })
            widget->setVisible(shown);
    };
    // The complete curve is the default, so A1 and A2 start hidden. T1 starts visible because
    // Option1 starts checked.
    showParameters(false);
    connect(m_atIntersection, &QRadioButton::toggled, this, showTangent);
    connect(incomplete, &QRadioButton::toggled, this, showParameters);
    connect(convert, &QPushButton::clicked, this, &PiElementsScreen::Convert);
    connect(save, &QPushButton::clicked, this, &PiElementsScreen::Save);
    // Opens the data file in the user's text editor. The path is worked out again on each click.
    connect(view, &QPushButton::clicked, this, [this] { m_context.services.user.EditTextFile(SavedFile()); });
    // Only the result boxes are emptied; the column titles keep their text. A Save afterwards
    // finds the second column's start empty and shows the missing-data message.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (const auto& column : m_columns)
            for (QLineEdit* box : column)
                box->clear();
    });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

// Built from the workspace's data root on each call, so a changed data root is picked up.
std::filesystem::path PiElementsScreen::SavedFile() const
{
    return ui::ToFsPath(m_context.workspace.DataRoot()) / kPiElementsFileName;
}

// Hidden boxes are read too. RunPiElements ignores T1 unless the intersection option is chosen,
// and A1 and A2 unless the curve is incomplete.
void PiElementsScreen::Convert()
{
    PiElementsRequest request;
    request.givenAtIntersection = m_atIntersection->isChecked();
    request.turnsRight = m_turnsRight->isChecked();
    request.completeCurve = m_complete->isChecked();
    request.station = Text(m_station);
    request.x = Text(m_x);
    request.y = Text(m_y);
    request.azimuth = Text(m_azimuth);
    request.tangent = Text(m_tangent);
    request.spiral1 = Text(m_spiral1);
    request.length = Text(m_length);
    request.spiral2 = Text(m_spiral2);
    request.radius = Text(m_radius);
    request.parameter1 = Text(m_parameter1);
    request.parameter2 = Text(m_parameter2);
    // A failed check returns empty columns, so any earlier results and titles are cleared from the
    // screen.
    ShowColumns(RunPiElements(request, m_context.mxk, m_context.services.user).columns);
}

// The success flag is not used; RunPiElementsSave and AppendToDataFile report to the user
// themselves.
void PiElementsScreen::Save()
{
    RunPiElementsSave(ShownColumns(), SavedFile(), m_context.services.user);
}

void PiElementsScreen::ShowColumns(const PiColumns& columns)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        m_titles[c]->setText(QString::fromStdString(columns[c].title));
        for (std::size_t r = 0; r < kPiRows; ++r)
            m_columns[c][r]->setText(QString::fromStdString(columns[c].boxes[r]));
    }
}

PiColumns PiElementsScreen::ShownColumns() const
{
    PiColumns shown;
    for (std::size_t c = 0; c < shown.size(); ++c) {
        shown[c].title = m_titles[c]->text().toStdString();
        for (std::size_t r = 0; r < kPiRows; ++r)
            shown[c].boxes[r] = Text(m_columns[c][r]);
    }
    return shown;
}

} // namespace qv::route
