/*
 * Builds the 平交口 screen and ties its buttons to the crossing functions. Eleven number boxes from
 * kBoxes sit in three group boxes, followed by the Check1 box. Request reads the boxes by index
 * into a CrossingRequest, so kBoxes, m_boxes and the Text1–Text11 fields must keep the same order.
 * 计算绘图 passes that request, the workspace's data root, mxk, the CAD connection and the user port
 * to RunCrossing. 查看数据 calls ShowCrossingWorkbook, 举例 fills in the example values and 退出 closes
 * the widget.
 */
#include "earthwork/crossing_screen.h"

#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::earthwork {

namespace {

struct BoxSpec {
    const char* name;
    const char* label;
    const char* example; ///< what 举例 fills in; null: left as it is
};

constexpr std::array<BoxSpec, 11> kBoxes { {
    { "Text1", "交 叉 点 X", "2596.1252" },
    { "Text2", "交 叉 点 Y", "4578.2539" },
    { "Text3", "主线方位角", "349.581266" },
    { "Text4", "副线右夹角", "99.5350545" },
    { "Text5", "左前R1", "20" },
    { "Text6", "右前R2", "30" },
    { "Text7", "右后R3", "40" },
    { "Text8", "左后R4", "50" },
    { "Text9", "逐 桩 间 距", nullptr },
    { "Text10", "主线全宽 L1", "40" },
    { "Text11", "副线全宽 L2", "30" },
} };
// Only the boxes at index 0 and 1 (Text1, Text2) are made Signed; every later box is made
// Unsigned.
constexpr int kSignedBoxes = 2; // the crossing point's coordinates

} // namespace

CrossingScreen::CrossingScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("平交口"));
    setWindowTitle(QStringLiteral("Quorvane-平交口计算绘图"));

    std::array<QFormLayout*, 3> frames {};
    auto* frameRow = new QHBoxLayout;
    int frameIndex = 0;
    for (const char* caption : { "交点数据", "路口半径", "坐标路宽" }) {
        auto* frame = new QGroupBox(QString::fromUtf8(caption));
        frames[static_cast<std::size_t>(frameIndex++)] = new QFormLayout(frame);
        frameRow->addWidget(frame);
    }
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        const auto sign = i < kSignedBoxes ? ui::NumberBox::Sign::Signed : ui::NumberBox::Sign::Unsigned;
        m_boxes[i] = ui::NamedNumberBox(QString::fromUtf8(kBoxes[i].name), sign);
        // Indices 0–3 (the point and both angles) go to the first frame, 4–7 (the four radii) to
        // the second, and 8–10 (spacing and both widths) to the third, which also takes the Check1
        // box below them.
        const std::size_t frame = i < 4 ? 0 : (i < 8 ? 1 : 2);
        frames[frame]->addRow(QString::fromUtf8(kBoxes[i].label), m_boxes[i]);
    }
    m_boxes[2]->setToolTip(QStringLiteral("格式:D.MMSS"));
    m_boxes[3]->setToolTip(QStringLiteral("格式:D.MMSS"));
    // The spacing starts at 1, and since its example is null, 举例 never overwrites it.
    m_boxes[8]->setText(QStringLiteral("1"));
    m_listStations = new QCheckBox(QStringLiteral("计算逐桩坐标"));
    m_listStations->setObjectName(QStringLiteral("Check1"));
    m_listStations->setChecked(true);
    frames[2]->addRow(m_listStations);

    QLabel* heading = ui::HeadingLabel(QStringLiteral("平交十字路口计算绘图"));
    heading->setObjectName(QStringLiteral("Label1"));

    QPushButton* calculate = ui::NamedButton(QStringLiteral("计算绘图"));
    // CalculateAndDraw dereferences m_context.cad, so the button stays disabled when the context
    // has no CAD connection.
    calculate->setEnabled(m_context.cad != nullptr);
    QPushButton* view = ui::NamedButton(QStringLiteral("查看数据"));
    QPushButton* example = ui::NamedButton(QStringLiteral("举例"));
    QPushButton* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { calculate, view, example, quit })
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(frameRow);
    layout->addLayout(buttons);

    connect(calculate, &QPushButton::clicked, this, &CrossingScreen::CalculateAndDraw);
    // The data root is read at each click, so the table is looked for in the workspace that is
    // current at that moment.
    connect(view, &QPushButton::clicked, this,
        [this] { ShowCrossingWorkbook(ui::ToFsPath(m_context.workspace.DataRoot()), m_context.services.user); });
    connect(example, &QPushButton::clicked, this, &CrossingScreen::FillExample);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

CrossingRequest CrossingScreen::Request() const
{
    const auto value = [this](std::size_t i) { return ui::FilledValue(m_boxes[i]); };
    CrossingRequest request;
    request.crossX = value(0);
    request.crossY = value(1);
    request.mainAzimuthDms = value(2);
    request.sideAngleDms = value(3);
    request.radiiM = { value(4), value(5), value(6), value(7) };
    request.spacingM = value(8);
    request.mainWidthM = value(9);
    request.sideWidthM = value(10);
    request.listStations = m_listStations->isChecked();
    return request;
}

void CrossingScreen::CalculateAndDraw()
{
    // The outcome is dropped, because RunCrossing itself tells the user of each refusal and shows
    // the closing message.
    RunCrossing(Request(), ui::ToFsPath(m_context.workspace.DataRoot()), m_context.mxk, *m_context.cad,
        m_context.services.user);
}

void CrossingScreen::FillExample()
{
    // Text9 (the spacing) and the Check1 box are left as they are.
    for (std::size_t i = 0; i < kBoxes.size(); ++i)
        if (kBoxes[i].example)
            m_boxes[i]->setText(QString::fromUtf8(kBoxes[i].example));
}

} // namespace qv::earthwork
