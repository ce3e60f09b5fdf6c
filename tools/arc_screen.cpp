/*
 * Builds the arc screen from named number boxes, two radio buttons, six result boxes and a row of
 * buttons, and connects each button to the matching function of the arc tools with a request read
 * fresh from the boxes. Every button passes the returned calculation to Show, so the result boxes
 * and K2 follow the last action. The batch group K1–K4 stays hidden until the check box is ticked.
 * Controls carry object names so they can be found by name.
 */
#include "tools/arc_screen.h"

#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::tools {

ArcScreen::ArcScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    using ui::NamedNumberBox;
    // Every box takes a sign: the radius sign chooses the turn and a negative step runs downwards.
    constexpr auto kSigned = ui::NumberBox::Sign::Signed;
    setObjectName(QStringLiteral("圆弧"));
    setWindowTitle(QStringLiteral("圆弧上任意点坐标计算"));

    QLabel* heading = ui::HeadingLabel(QStringLiteral("圆弧上任意点坐标计算"));

    m_startX = NamedNumberBox(QStringLiteral("X1"), kSigned);
    m_startY = NamedNumberBox(QStringLiteral("Y1"), kSigned);
    m_endX = NamedNumberBox(QStringLiteral("X2"), kSigned);
    m_endY = NamedNumberBox(QStringLiteral("Y2"), kSigned);
    m_radius = NamedNumberBox(QStringLiteral("R"), kSigned);
    // L and D start at 0; the coordinates and R start empty, so the calculation refuses until they
    // are typed.
    m_length = NamedNumberBox(QStringLiteral("L"), kSigned, QStringLiteral("0"));
    m_offset = NamedNumberBox(QStringLiteral("D"), kSigned, QStringLiteral("0"));
    auto* inputs = new QFormLayout;
    inputs->addRow(QStringLiteral("起点X1："), m_startX);
    inputs->addRow(QStringLiteral("起点Y1："), m_startY);
    inputs->addRow(QStringLiteral("终点X2："), m_endX);
    inputs->addRow(QStringLiteral("终点Y2："), m_endY);
    inputs->addRow(QStringLiteral("半径R："), m_radius);
    inputs->addRow(QStringLiteral("长度L："), m_length);
    inputs->addRow(QStringLiteral("偏距D:"), m_offset);
    // Only the longer-arc button is kept as a member; the pair are siblings under this widget and
    // exclude each other, so its state alone decides the request.
    auto* minor = new QRadioButton(QStringLiteral("少半圆"));
    minor->setObjectName(QStringLiteral("Option1"));
    minor->setChecked(true);
    m_major = new QRadioButton(QStringLiteral("多半圆"));
    m_major->setObjectName(QStringLiteral("Option2"));
    auto* arcChoice = new QHBoxLayout;
    arcChoice->addWidget(minor);
    arcChoice->addWidget(m_major);
    inputs->addRow(arcChoice);
    auto* note = new QLabel(QStringLiteral("(R左负右正,L为距起点弧长度)"));
    inputs->addRow(note);

    auto* results = new QFormLayout;
    // This order must match A1 … A6 and the texts in Show.
    const char* resultLabels[] = { "弧总长：", "圆心X：", "圆心Y：", "坐标X：", "坐标Y：", "方位角" };
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        m_results[i] = ui::ResultBox(QStringLiteral("A%1").arg(i + 1));
        results->addRow(QString::fromUtf8(resultLabels[i]), m_results[i]);
    }

    QPushButton* calculate = ui::NamedButton(QStringLiteral("计算"));
    QPushButton* draw = ui::NamedButton(QStringLiteral("绘图"), QStringLiteral("绘制圆弧"));
    QPushButton* drawPoint = ui::NamedButton(QStringLiteral("绘点"), QStringLiteral("单点绘制"));
    QPushButton* table = ui::NamedButton(QStringLiteral("批量"), QStringLiteral("批量计算"));
    QPushButton* quit = ui::NamedButton(QStringLiteral("退出"));
    // Without a CAD connection both drawing buttons stay disabled, so their handlers never reach
    // through a null `cad`.
    draw->setEnabled(m_context.cad != nullptr);
    drawPoint->setEnabled(m_context.cad != nullptr);
    auto* batch = new QCheckBox(QStringLiteral("批量"));
    batch->setObjectName(QStringLiteral("Check1"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*> { calculate, draw, drawPoint, batch, table, quit })
        buttons->addWidget(control);

    // K1 starts at 0 and K3 and K4 at 5; K2 stays empty until a calculation fills it.
    m_first = NamedNumberBox(QStringLiteral("K1"), kSigned, QStringLiteral("0"));
    m_last = NamedNumberBox(QStringLiteral("K2"), kSigned);
    m_edge = NamedNumberBox(QStringLiteral("K3"), kSigned, QStringLiteral("5"));
    m_step = NamedNumberBox(QStringLiteral("K4"), kSigned, QStringLiteral("5"));
    auto* batchBoxes = new QGroupBox(QStringLiteral("批量计算"));
    auto* batchGrid = new QFormLayout(batchBoxes);
    batchGrid->addRow(QStringLiteral("起点桩号"), m_first);
    batchGrid->addRow(QStringLiteral("终点桩号"), m_last);
    batchGrid->addRow(QStringLiteral("左右边距"), m_edge);
    batchGrid->addRow(QStringLiteral("桩 间 距"), m_step);

    auto* columns = new QHBoxLayout;
    columns->addLayout(inputs);
    columns->addSpacing(16);
    columns->addLayout(results);
    auto* layout = new QVBoxLayout(this);
    // The fixed size lets the window grow and shrink as the batch group is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->addWidget(batchBoxes);
    batchBoxes->hide();

    // The handlers capture this service by reference.
    auto& user = m_context.services.user;
    connect(
        calculate, &QPushButton::clicked, this, [this, &user] { Show(CalculateArc(Request(), m_context.mxk, user)); });
    connect(draw, &QPushButton::clicked, this,
        [this, &user] { Show(RunArcDrawing(Request(), m_context.mxk, *m_context.cad, user)); });
    connect(drawPoint, &QPushButton::clicked, this,
        [this, &user] { Show(RunArcPointDrawing(Request(), m_context.mxk, *m_context.cad, user)); });
    connect(table, &QPushButton::clicked, this, [this, &user] {
        // K2 is not read: the table's end comes from the calculation itself.
        const ArcTableRequest batch { ui::FilledValue(m_first), ui::FilledValue(m_edge), ui::FilledValue(m_step) };
        // Only the solution is shown; the rows go to the saved workbook.
        Show(RunArcTable(Request(), batch, ui::ToFsPath(m_context.workspace.DataRoot()), m_context.mxk, user).solution);
    });
    connect(batch, &QCheckBox::toggled, batchBoxes, &QWidget::setVisible);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

// Reads every box at each click, so edits between clicks count; an empty box becomes nullopt.
ArcRequest ArcScreen::Request() const
{
    ArcRequest request;
    request.startX = ui::FilledValue(m_startX);
    request.startY = ui::FilledValue(m_startY);
    request.endX = ui::FilledValue(m_endX);
    request.endY = ui::FilledValue(m_endY);
    request.radiusM = ui::FilledValue(m_radius);
    request.lengthM = ui::FilledValue(m_length);
    request.offsetM = ui::FilledValue(m_offset);
    request.major = m_major->isChecked();
    return request;
}

void ArcScreen::Show(const std::optional<ArcSolution>& solution)
{
    if (!solution) {
        for (QLineEdit* box : m_results)
            box->clear();
        return;
    }
    // Pointers keep the order A1 … A6 without copying the texts.
    const std::array<const std::string*, 6> texts { &solution->lengthText, &solution->centreXText,
        &solution->centreYText, &solution->pointXText, &solution->pointYText, &solution->azimuthText };
    for (std::size_t i = 0; i < m_results.size(); ++i)
        m_results[i]->setText(QString::fromStdString(*texts[i]));
    // K2 is only written here; a refused calculation clears the results but leaves K2 as it was.
    m_last->setText(QString::fromStdString(solution->endStationText));
}

} // namespace qv::tools
