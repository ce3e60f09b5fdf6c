/*
 * Builds the 曲参 calculator window from the kPlaces table. Each entry creates a number box named
 * "TextN", stores it in m_boxes under N, and places it in its group's frame. Input boxes recompute
 * their group on every text change, and Recompute writes the results of the spiral_params
 * functions into the group's output boxes. Box 15, the arc radius, is shared by both egg-curve
 * spirals, so a change there recomputes both. FillDefaults finds the input boxes by their object
 * names, so those names and the numbers in kPlaces must agree with kSpiralParamsInputs.
 */
#include "route/spiral_params_screen.h"

#include "route/spiral_params.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

// The groups recomputed together: the three complete-spiral relations, the incomplete spiral, and
// the egg-shaped curve's two spirals.
enum Group { kParameter, kRadius, kLength, kIncomplete, kFirstSpiral, kSecondSpiral };

// `number` is the N of the box's name "TextN", and `input` says whether editing the box triggers a
// recompute of `group`.
struct BoxPlace {
    int number;
    const char* label;
    Group group;
    bool input;
};

// Every box with its label and group, in the order the screen shows them.
constexpr BoxPlace kPlaces[] = {
    { 1, "曲线半径R：", kParameter, true },
    { 2, "完整曲线长Lo：", kParameter, true },
    { 3, "曲线参数A：", kParameter, false },
    { 4, "曲线参数A：", kRadius, true },
    { 5, "完整曲线长Lo：", kRadius, true },
    { 6, "曲线半径R：", kRadius, false },
    { 7, "曲线参数A：", kLength, true },
    { 8, "曲 线 半径R ：", kLength, true },
    { 9, "完整曲线长：", kLength, false },
    { 10, "半径R1(小)：", kIncomplete, true },
    { 11, "半径R2(大)：", kIncomplete, true },
    { 12, "曲线长度Ls：", kIncomplete, true },
    { 13, "曲线参数A：", kIncomplete, false },
    { 14, "完整曲线长Lo：", kIncomplete, false },
    { 16, "第一缓和曲线参数A1：", kFirstSpiral, true },
    { 17, "第一缓和曲线长度L1：", kFirstSpiral, true },
    { 18, "第一缓和起点半径R1：", kFirstSpiral, false },
    { 19, "第一缓和起点半径R2：", kFirstSpiral, false },
    { 20, "第二缓和曲线参数A2：", kSecondSpiral, true },
    { 21, "第二缓和曲线长度L2：", kSecondSpiral, true },
    { 22, "第二缓和终点半径R1：", kSecondSpiral, false },
    { 23, "第二缓和终点半径R2：", kSecondSpiral, false },
};
// Box 15 is not in kPlaces because it sits above both egg frames and feeds two groups; the
// constructor creates and connects it on its own.
constexpr int kArcRadiusBox = 15;

} // namespace

SpiralParamsScreen::SpiralParamsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("曲参"));
    setWindowTitle(QStringLiteral("Quorvane-缓和曲线参数计算"));

    // Creates the box, records it in m_boxes under its number and returns it; only box 23 accepts
    // a sign.
    const auto box = [this](int number) {
        const auto sign = number == 23 ? ui::NumberBox::Sign::Signed : ui::NumberBox::Sign::Unsigned;
        m_boxes[number] = ui::NamedNumberBox(QStringLiteral("Text%1").arg(number), sign);
        return m_boxes[number];
    };
    // Each call overwrites `grid` with its new frame's layout; the variable is not used after the
    // frames are built.
    const auto groupBox = [&](const QString& title, std::initializer_list<Group> groups, QGridLayout*& grid) {
        auto* frame = new QGroupBox(title);
        grid = new QGridLayout(frame);
        int row = 0;
        for (const Group group : groups) {
            // In the complete-spiral frame, each group has three boxes, giving rows 0 to 2, a gap
            // at 3, rows 4 to 6, a gap at 7 and rows 8 to 10.
            if (row > 0) // a gap between the relations of one frame
                grid->setRowMinimumHeight(row++, 10);
            std::vector<std::pair<QString, QWidget*>> rows;
            for (const BoxPlace& place : kPlaces) {
                if (place.group == group)
                    rows.emplace_back(QString::fromUtf8(place.label), box(place.number));
            }
            ui::AddLabelledRows(grid, rows, row);
            row += static_cast<int>(rows.size());
        }
        return frame;
    };
    QGridLayout* grid = nullptr;
    auto* complete = groupBox(QStringLiteral("完整缓和曲线参数计算"), { kParameter, kRadius, kLength }, grid);
    auto* incomplete = groupBox(QStringLiteral("不完整缓和曲线参数计算"), { kIncomplete }, grid);
    auto* egg = new QGroupBox(QStringLiteral("不完整缓和曲线(卵形)反算"));
    auto* eggLayout = new QVBoxLayout(egg);
    auto* arcRow = new QHBoxLayout;
    arcRow->addWidget(new QLabel(QStringLiteral("圆 曲 线  半  径 R：")));
    arcRow->addWidget(box(kArcRadiusBox));
    eggLayout->addLayout(arcRow);
    eggLayout->addWidget(groupBox(QStringLiteral("第一缓和曲线"), { kFirstSpiral }, grid));
    eggLayout->addWidget(groupBox(QStringLiteral("第二缓和曲线"), { kSecondSpiral }, grid));

    auto* defaults = ui::NamedButton(QStringLiteral("Command7"), QStringLiteral("默认数据(&S)"));
    auto* quit = ui::NamedButton(QStringLiteral("Command6"), QStringLiteral("退出(&Q)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(defaults);
    buttons->addWidget(quit);

    auto* left = new QVBoxLayout;
    left->addWidget(complete);
    left->addWidget(incomplete);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(egg);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Connections are made only after every box exists; output boxes are not connected, so writing
    // their text in Recompute starts no further recompute.
    for (const BoxPlace& place : kPlaces) {
        if (place.input)
            connect(m_boxes[place.number], &QLineEdit::textChanged, this,
                [this, group = place.group] { Recompute(group); });
    }
    connect(m_boxes[kArcRadiusBox], &QLineEdit::textChanged, this, [this] {
        Recompute(kFirstSpiral);
        Recompute(kSecondSpiral);
    });
    connect(defaults, &QPushButton::clicked, this, &SpiralParamsScreen::FillDefaults);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

std::string SpiralParamsScreen::TextOf(int box) const
{
    return m_boxes.at(box)->text().toStdString();
}

void SpiralParamsScreen::Show(int box, const std::string& text)
{
    m_boxes.at(box)->setText(QString::fromStdString(text));
}

void SpiralParamsScreen::Recompute(int group)
{
    switch (group) {
    case kParameter:
        Show(3, CompleteSpiralParameter(TextOf(1), TextOf(2)));
        break;
    case kRadius:
        Show(6, CompleteSpiralRadius(TextOf(4), TextOf(5)));
        break;
    case kLength:
        Show(9, CompleteSpiralLength(TextOf(7), TextOf(8)));
        break;
    case kIncomplete: {
        const TextPair result = IncompleteSpiral(TextOf(10), TextOf(11), TextOf(12));
        Show(13, result.first);
        Show(14, result.second);
        break;
    }
    case kFirstSpiral:
    case kSecondSpiral: {
        const bool first = group == kFirstSpiral;
        // The first spiral reads A and L from boxes 16 and 17 and writes 18 and 19; the second
        // reads 20 and 21 and writes 22 and 23.
        const TextPair radii = EggSpiralRadii(TextOf(kArcRadiusBox), TextOf(first ? 16 : 20), TextOf(first ? 17 : 21));
        Show(first ? 18 : 22, radii.first);
        Show(first ? 19 : 23, radii.second);
        break;
    }
    }
}

void SpiralParamsScreen::FillDefaults()
{
    // Each setText fires textChanged, so filling the inputs recomputes every group, and all output
    // boxes show the default results.
    for (std::size_t i = 0; i < kSpiralParamsInputs.size(); ++i)
        findChild<QLineEdit*>(QString::fromUtf8(kSpiralParamsInputs[i]))
            ->setText(QString::fromUtf8(kSpiralParamsDefaults[i]));
}

} // namespace qv::route
