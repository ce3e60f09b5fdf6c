/*
 * Hosts the solver window: seven input boxes, four result boxes and eight buttons, each button
 * handing the box texts to a route function. Inputs and ShowInputs move the seven input texts
 * between the boxes and a SpiralInputs, and the other handlers go through them. Messages go to the
 * context's user port, file paths are built in the workspace data folder by DataFile, and date
 * stamps come from the context clock through Now. The screen keeps no state beyond its boxes, so a
 * saved result is exactly what the boxes show.
 */
#include "route/spiral_solve_screen.h"

#include "project/app_context.h"
#include "ui/clock.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

// All eleven boxes, result boxes included, are made as signed number boxes.
ui::NumberBox* SignedBox(const char* name)
{
    return ui::NamedNumberBox(QString::fromUtf8(name), ui::NumberBox::Sign::Signed);
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

SpiralSolveScreen::SpiralSolveScreen(project::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("揪心"));
    setWindowTitle(QStringLiteral("揪心曲线计算"));

    m_x1 = SignedBox("X1");
    m_y1 = SignedBox("Y1");
    m_r1 = SignedBox("R1");
    m_x2 = SignedBox("X2");
    m_y2 = SignedBox("Y2");
    m_r2 = SignedBox("R2");
    m_length = SignedBox("L");
    m_parameter = SignedBox("A");
    m_turn = SignedBox("O");
    m_startAzimuth = SignedBox("Q1");
    m_endAzimuth = SignedBox("Q2");

    auto* known = new QGroupBox(QStringLiteral("已知数据"));
    auto* knownGrid = new QGridLayout(known);
    ui::AddLabelledRows(knownGrid,
        { { QStringLiteral("起点X1："), m_x1 }, { QStringLiteral("起点Y1："), m_y1 },
            { QStringLiteral("起点R1："), m_r1 }, { QStringLiteral("曲线长:"), m_length } });
    ui::AddLabelledRows(knownGrid,
        { { QStringLiteral("终点X2："), m_x2 }, { QStringLiteral("终点Y2："), m_y2 },
            { QStringLiteral("终点R2："), m_r2 } },
        0, 2);
    // The note sits at row 3, spanning columns 2 and 3.
    knownGrid->addWidget(new QLabel(QStringLiteral("(直线和圆的曲线长可以不输入)")), 3, 2, 1, 2);

    auto* results = new QGroupBox(QStringLiteral("计算结果"));
    auto* resultGrid = new QGridLayout(results);
    ui::AddLabelledRows(
        resultGrid, { { QStringLiteral("曲线参数A："), m_parameter }, { QStringLiteral("曲线总转角"), m_turn } });
    ui::AddLabelledRows(resultGrid,
        { { QStringLiteral("起点方位角F1："), m_startAzimuth }, { QStringLiteral("终点方位角F2："), m_endAzimuth } }, 0,
        2);

    auto* solve = ui::NamedButton(QStringLiteral("计算结果"));
    auto* saveData = ui::NamedButton(QStringLiteral("保存数据"));
    auto* load = ui::NamedButton(QStringLiteral("导入数据"));
    auto* saveResult = ui::NamedButton(QStringLiteral("保存结果"));
    auto* example = ui::NamedButton(QStringLiteral("数据举例"));
    auto* clear = ui::NamedButton(QStringLiteral("数据清除"));
    auto* help = ui::NamedButton(QStringLiteral("帮助"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* buttons = new QGridLayout;
    int i = 0;
    // Index i places the buttons in two rows of four: 计算结果 to 保存结果 on row 0, and 数据举例 to 退出 on row
    // 1.
    for (QPushButton* button : { solve, saveData, load, saveResult, example, clear, help, quit }) {
        buttons->addWidget(button, i / 4, i % 4);
        ++i;
    }
    ui::PressOnEnter(solve, { m_x1, m_y1, m_r1, m_x2, m_y2, m_r2, m_length });

    auto* heading = ui::HeadingLabel(QStringLiteral("让人揪心的回旋曲线要素计算"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(known);
    layout->addWidget(results);
    layout->addLayout(buttons);

    connect(solve, &QPushButton::clicked, this, &SpiralSolveScreen::Solve);
    connect(saveData, &QPushButton::clicked, this,
        [this] { RunSpiralSaveData(Inputs(), DataFile(kSpiralDataFileName), Now(), m_context.services.user); });
    connect(load, &QPushButton::clicked, this, [this] {
        // The boxes change only when a record was loaded; on failure the messages have been shown
        // and the typed inputs stay.
        if (const auto loaded = RunSpiralLoad(DataFile(kSpiralDataFileName), m_context.services.user))
            ShowInputs(*loaded);
    });
    connect(saveResult, &QPushButton::clicked, this, &SpiralSolveScreen::SaveResult);
    connect(example, &QPushButton::clicked, this, [this] { ShowInputs(kSpiralExample); });
    connect(clear, &QPushButton::clicked, this, [this] {
        // An empty SpiralInputs clears the seven input boxes, and the loop then clears the four
        // result boxes.
        ShowInputs({});
        for (ui::NumberBox* box : { m_parameter, m_turn, m_startAzimuth, m_endAzimuth })
            box->clear();
    });
    // The help text is shown as a message with an empty title.
    connect(help, &QPushButton::clicked, this, [this] { m_context.services.user.Message({}, SpiralHelpText(Now())); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

SpiralInputs SpiralSolveScreen::Inputs() const
{
    // Raw box texts are passed on unvalidated; RunSpiralSolve does the checks.
    return { m_x1->text().toStdString(), m_y1->text().toStdString(), m_r1->text().toStdString(),
        m_x2->text().toStdString(), m_y2->text().toStdString(), m_r2->text().toStdString(),
        m_length->text().toStdString() };
}

void SpiralSolveScreen::ShowInputs(const SpiralInputs& inputs)
{
    m_x1->setText(Q(inputs.x1));
    m_y1->setText(Q(inputs.y1));
    m_r1->setText(Q(inputs.r1));
    m_x2->setText(Q(inputs.x2));
    m_y2->setText(Q(inputs.y2));
    m_r2->setText(Q(inputs.r2));
    m_length->setText(Q(inputs.length));
}

void SpiralSolveScreen::Solve()
{
    // All five result boxes are written back, L included: a corrected length replaces the typed
    // one, and a refused solve empties A, O, Q1 and Q2.
    const SpiralResults boxes = RunSpiralSolve(Inputs(), m_context.mxk, m_context.services.user).boxes;
    m_length->setText(Q(boxes.length));
    m_parameter->setText(Q(boxes.parameter));
    m_turn->setText(Q(boxes.turn));
    m_startAzimuth->setText(Q(boxes.startAzimuth));
    m_endAzimuth->setText(Q(boxes.endAzimuth));
}

void SpiralSolveScreen::SaveResult()
{
    // The result is read back from the boxes rather than recomputed, so a blank or stale result is
    // saved as shown.
    const SpiralResults shown { m_length->text().toStdString(), m_parameter->text().toStdString(),
        m_turn->text().toStdString(), m_startAzimuth->text().toStdString(), m_endAzimuth->text().toStdString() };
    RunSpiralSaveResult(Inputs(), shown, DataFile(kSpiralResultFileName), Now(), m_context.services.user);
}

std::filesystem::path SpiralSolveScreen::DataFile(const char* name) const
{
    // Both the input data file and the result file live in the workspace data root.
    return ui::ToFsPath(m_context.workspace.DataRoot()) / name;
}

std::string SpiralSolveScreen::Now() const
{
    // Date, time and weekday from the context clock, used for save stamps and the help heading.
    return ui::DateTimeWeekdayText(m_context.services.clock.Now());
}

} // namespace qv::route
