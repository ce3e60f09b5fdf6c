/*
 * Puts a window around the horizontal-curve editor logic: seven labelled number boxes, an A
 * button, a list of stored records, and buttons that append to or open the parameter file. Box
 * texts pass through ElementTexts in ElementBox order, so index i means the same box in m_boxes,
 * in kBoxLayouts and in a record's fields. Adding an element validates the boxes, appends one
 * record to the workspace file, refills the boxes with the next element and reloads the record
 * list. Pressing A only rewrites the radius box that holds the marker.
 */
#include "project/horizontal_curve_editor_screen.h"

#include "project/app_context.h"
#include "project/editor_lines.h"
#include "project/parameter_list.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::project {

namespace {

const QString kFileName = QStringLiteral("平曲线参数.txt");
constexpr const char* kHint = "提示";
constexpr const char* kErrorTitle = "错误提示";

struct BoxLayout {
    const char* name;
    const char* caption;
    const char* tip;
};

// The rows are in ElementBox order, and the constructor pairs row i with m_boxes[i]. Reordering
// this table would change which box each record field fills.
const BoxLayout kBoxLayouts[kElementBoxCount] = {
    { "KK1", "起点桩号：", nullptr },
    { "KK2", "终点桩号：", nullptr },
    { "XXX", "起点坐标X", nullptr },
    { "YYY", "起点坐标Y", nullptr },
    { "MMM", "起点方位：", "格式:D.MMSS" },
    { "BBB", "起点半径：", "半径左负右正直线为0" },
    { "CCC", "终点半径：", "半径左负右正直线为0" },
};

} // namespace

HorizontalCurveEditorScreen::HorizontalCurveEditorScreen(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("平曲线"));
    setWindowTitle(QStringLiteral("平曲线参数编辑"));

    auto* boxes = new QGroupBox(QStringLiteral("线元要素"));
    auto* grid = new QGridLayout(boxes);
    for (std::size_t i = 0; i < kElementBoxCount; ++i) {
        const BoxLayout& box = kBoxLayouts[i];
        auto* label = new QLabel(QString::fromUtf8(box.caption));
        // Every box is created signed, because stations, coordinates, azimuths and left-turn radii
        // can all be negative.
        m_boxes[i] = ui::NamedNumberBox(QString::fromUtf8(box.name), ui::NumberBox::Sign::Signed);
        if (box.tip) {
            m_boxes[i]->setToolTip(QString::fromUtf8(box.tip));
            label->setToolTip(QString::fromUtf8(box.tip));
        }
        label->setBuddy(m_boxes[i]);
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(m_boxes[i], static_cast<int>(i), 1);
    }
    auto* aButton = new QPushButton(QStringLiteral("A"));
    aButton->setObjectName(QStringLiteral("参数A"));
    aButton->setToolTip(QStringLiteral("由缓和曲线参数A计算未知端半径"));
    aButton->setFixedWidth(36);
    // The button sits on the start-radius row and spans two rows, so it lies beside both radius
    // boxes that may hold an A marker.
    grid->addWidget(aButton, kStartRadius, 2, 2, 1);

    m_records = new ParameterList(
        kElementBoxCount, 40, QStringLiteral("Label8"),
        [this](const QStringList& fields) {
            // A record with fewer fields leaves the later boxes empty, because QStringList::value
            // returns an empty string past the end.
            for (std::size_t i = 0; i < kElementBoxCount; ++i)
                m_boxes[i]->setText(fields.value(static_cast<int>(i)));
        },
        this);

    auto* add = new QPushButton(QStringLiteral("添加计算(&A)"));
    add->setObjectName(QStringLiteral("添加计算"));
    ui::PressOnEnter(add, { m_boxes.begin(), m_boxes.end() });
    auto* view = new QPushButton(QStringLiteral("查看线元(&Z)"));
    view->setObjectName(QStringLiteral("查看线元"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(view);

    auto* note = new QLabel(QStringLiteral(
        "说明：方位角角度输入格式为D.MMSS；半径左负右正，直线半径输入0；不完整缓和曲线(卵形曲线)未知端半径输入参数0A，"
        "点击A按钮先计算未知半径再添加计算（如参数A=80输入080）"));
    note->setObjectName(QStringLiteral("Label10"));
    note->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_records->Row());
    layout->addWidget(boxes);
    layout->addLayout(buttons);
    layout->addWidget(note);
    setMinimumWidth(460);

    connect(aButton, &QPushButton::clicked, this, &HorizontalCurveEditorScreen::ComputeRadiusFromA);
    connect(add, &QPushButton::clicked, this, &HorizontalCurveEditorScreen::AddElement);
    // The file path is looked up again on each click, so the button opens whatever the workspace
    // currently names.
    connect(view, &QPushButton::clicked, this, [this] { m_context.services.user.EditTextFile(ui::ToFsPath(File())); });

    // This runs last, after m_boxes is filled, because choosing a loaded record writes into the
    // boxes through the callback above.
    m_records->Open(File());
}

QString HorizontalCurveEditorScreen::File() const
{
    return m_context.workspace.ParameterFile(kFileName);
}

ElementTexts HorizontalCurveEditorScreen::Boxes() const
{
    ElementTexts texts;
    for (std::size_t i = 0; i < kElementBoxCount; ++i)
        texts[i] = m_boxes[i]->text().toStdString();
    return texts;
}

void HorizontalCurveEditorScreen::SetBoxes(const ElementTexts& texts)
{
    for (std::size_t i = 0; i < kElementBoxCount; ++i)
        m_boxes[i]->setText(QString::fromStdString(texts[i]));
}

void HorizontalCurveEditorScreen::ComputeRadiusFromA()
{
    auto& user = m_context.services.user;
    const auto radius = SpiralRadiusFromA(Boxes());
    if (!radius) {
        user.Message(kErrorTitle, kSpiralDataMissingText);
        return;
    }
    // The computed radius overwrites the A marker in the same box, so ElementProblem no longer
    // refuses the element.
    m_boxes[radius->target]->setText(QString::fromStdString(radius->text));
    user.Message(kHint, radius->message);
}

void HorizontalCurveEditorScreen::AddElement()
{
    auto& user = m_context.services.user;
    const ElementTexts texts = Boxes();
    if (const char* problem = ElementProblem(texts)) {
        user.Message(kErrorTitle, problem);
        return;
    }
    // If the record cannot be written, the boxes are left untouched and the same texts can be
    // tried again.
    if (!AppendRecord(File(), { texts.begin(), texts.end() }, user))
        return;
    // The next element is built from `texts`, which were read before SetBoxes overwrites the
    // boxes.
    SetBoxes(PrepareNextElement(m_context.mxk, texts));
    user.Message(kHint, kElementAddedText);
    // The list is reloaded last, so it includes the record just appended.
    m_records->Reload(File());
}

} // namespace qv::project
