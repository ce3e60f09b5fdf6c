/*
 * Builds the 平面图 screen, reads its boxes into PlanDrawingOptions and hands them, with the
 * workspace's plan drawing path, to RunPlanDrawing and ViewPlanDrawing. The constructor lays out
 * the width box, three check boxes, three text-height lists, the progress widgets and three
 * buttons, then fills the range label. ProjectChanged clears the last run's progress labels and
 * refreshes that label. Draw disables the busy controls and drives a WindowProgress bound to the
 * bar and labels for the whole run. Without a CAD connection the two drawing buttons stay
 * disabled, and both handlers check the connection again.
 */
#include "route/plan_drawing_screen.h"

#include "engine/text.h"
#include "ui/fs_path.h"
#include "ui/number_box.h"
#include "ui/screen_widgets.h"
#include "ui/window_progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

// Adds every whole number from `from` to `to` inclusive as text and selects `chosen`; for example,
// 1 to 6 with 4 gives six items with "4" current. The list is not editable, so a `chosen` outside
// the range matches no item and the first item stays current.
QComboBox* SizeChoices(QWidget* parent, const QString& name, int from, int to, int chosen)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int v = from; v <= to; ++v)
        box->addItem(QString::number(v));
    box->setCurrentText(QString::number(chosen));
    return box;
}

QLabel* NamedLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

// QString::fromStdString reads the bytes as UTF-8, which is how the range label arrives.
QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

PlanDrawingScreen::PlanDrawingScreen(project::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("平面图"));
    setWindowTitle(QStringLiteral("线路平面图"));

    m_width = new ui::NumberBox(ui::NumberBox::Sign::Unsigned, this);
    m_width->setObjectName(QStringLiteral("LK"));
    m_ticks = new QCheckBox(QStringLiteral("十米桩"), this);
    m_ticks->setObjectName(QStringLiteral("Check1"));
    m_labels = new QCheckBox(QStringLiteral("特殊桩"), this);
    m_labels->setObjectName(QStringLiteral("Check2"));
    m_table = new QCheckBox(QStringLiteral("线元表"), this);
    m_table->setObjectName(QStringLiteral("Check3"));
    // The preselected 4, 5 and 3 and the checked boxes below match the defaults of
    // PlanDrawingOptions, so a fresh screen draws what a default options value would.
    m_labelHeight = SizeChoices(this, QStringLiteral("ZT1"), 1, 6, 4);
    m_kilometreHeight = SizeChoices(this, QStringLiteral("ZT2"), 3, 7, 5);
    m_hundredHeight = SizeChoices(this, QStringLiteral("ZT3"), 2, 5, 3);
    m_range = NamedLabel(this, QStringLiteral("Label19"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false); // the percentage label beside it tells
    m_bar->setValue(0);
    m_percent = NamedLabel(this, QStringLiteral("Label2"));
    m_count = NamedLabel(this, QStringLiteral("Label3"));
    m_current = NamedLabel(this, QStringLiteral("Label4"));
    m_current->setWordWrap(true);
    ui::ReserveWidth(m_percent, QStringLiteral("100.0%"));
    ui::ReserveWidth(m_count, QStringLiteral("10000/10000"));
    for (QCheckBox* box : { m_ticks, m_labels, m_table })
        box->setChecked(true);

    auto* draw = new QPushButton(QStringLiteral("平面图绘制"), this);
    draw->setObjectName(QStringLiteral("平面图绘制"));
    auto* view = new QPushButton(QStringLiteral("查看平面图"), this);
    view->setObjectName(QStringLiteral("查看平面图"));
    auto* folder = new QPushButton(QStringLiteral("查看文件夹"), this);
    folder->setObjectName(QStringLiteral("查看文件夹"));
    connect(draw, &QPushButton::clicked, this, &PlanDrawingScreen::Draw);
    connect(view, &QPushButton::clicked, this, &PlanDrawingScreen::ViewPlan);
    connect(folder, &QPushButton::clicked, this, &PlanDrawingScreen::ViewFolder);
    // The folder button stays enabled because opening the result folder needs no CAD application.
    draw->setEnabled(m_context.cad != nullptr);
    view->setEnabled(m_context.cad != nullptr);

    auto* widthRow = new QHBoxLayout;
    widthRow->addWidget(new QLabel(QStringLiteral("单幅路宽:"), this));
    widthRow->addWidget(m_width, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_ticks);
    checks->addWidget(m_labels);
    checks->addWidget(m_table);
    checks->addStretch();
    auto* sizes = new QGroupBox(QStringLiteral("字体大小"), this);
    auto* sizeGrid = new QGridLayout(sizes);
    sizeGrid->addWidget(new QLabel(QStringLiteral("特殊桩"), sizes), 0, 0);
    sizeGrid->addWidget(m_labelHeight, 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("公里标"), sizes), 0, 2);
    sizeGrid->addWidget(m_kilometreHeight, 0, 3);
    sizeGrid->addWidget(new QLabel(QStringLiteral("百米桩"), sizes), 0, 4);
    sizeGrid->addWidget(m_hundredHeight, 0, 5);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_bar, 1);
    progressRow->addWidget(m_percent);
    progressRow->addWidget(m_count);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(draw);
    buttons->addWidget(view);
    buttons->addWidget(folder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_range);
    layout->addLayout(widthRow);
    layout->addLayout(checks);
    layout->addWidget(sizes);
    layout->addLayout(progressRow);
    layout->addWidget(m_current);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // The size group box is listed instead of its three lists, so disabling it disables them too;
    // the folder button is left out and stays usable during a run.
    m_busyControls = { m_width, m_ticks, m_labels, m_table, sizes, draw, view };
    ShowRange();
}

void PlanDrawingScreen::ShowRange()
{
    // PlanRangeLabel tells the user itself when the project has no line element, so that message
    // appears at construction and on every project change; the label is then emptied.
    const auto label
        = PlanRangeLabel(m_context.mxk, m_context.workspace.StationPrefix().toStdString(), m_context.services.user);
    m_range->setText(Utf8(label.value_or(std::string())));
}

void PlanDrawingScreen::ProjectChanged()
{
    // This is the same widget list Draw gives WindowProgress, so everything the last run showed is
    // cleared.
    ui::ClearProgress({ m_bar, m_percent, m_count, m_current, m_current });
    ShowRange();
}

PlanDrawingOptions PlanDrawingScreen::Options() const
{
    // The lists hold only whole-number texts, so parsing them cannot fail.
    auto number = [](const QString& text) { return engine::NumericValue(text.toStdString()); };
    PlanDrawingOptions options;
    options.width = m_width->value();
    options.ticks = m_ticks->isChecked();
    options.labels = m_labels->isChecked();
    options.table = m_table->isChecked();
    options.labelHeight = number(m_labelHeight->currentText());
    options.kilometreHeight = number(m_kilometreHeight->currentText());
    options.hundredHeight = number(m_hundredHeight->currentText());
    // The prefix comes from the workspace, not from a box, so each run takes the prefix current
    // when the button is clicked.
    options.prefix = m_context.workspace.StationPrefix().toStdString();
    return options;
}

void PlanDrawingScreen::Draw()
{
    // Draw is public, so it checks the connection even though its button is disabled without one.
    if (!m_context.cad)
        return;
    // The progress lets the window handle events: no second run and no re-open meanwhile.
    const ui::DisabledWhileBusy busy(m_busyControls);
    // Declared after `busy`, the progress is destroyed first, so its widgets are finished with
    // before the controls are enabled again.
    ui::WindowProgress progress({ m_bar, m_percent, m_count, m_current, m_current }, m_context.services,
        { 1, 2, QStringLiteral("平面绘图用时:") });
    // The returned status is ignored: RunPlanDrawing has already told the user about every
    // outcome.
    try {
        RunPlanDrawing(Options(), ui::ToFsPath(m_context.workspace.PlanDrawingPath()), m_context.mxk, *m_context.cad,
            m_context.services.user, progress);
    } catch (const std::exception&) { // drawing errors are told inside; what escapes is memory running out
        m_context.services.user.Message("错误提示", std::string(kPlanInterruptedText) + std::string(kOutOfMemoryText));
    }
}

void PlanDrawingScreen::ViewPlan()
{
    if (m_context.cad)
        ViewPlanDrawing(ui::ToFsPath(m_context.workspace.PlanDrawingPath()), *m_context.cad, m_context.services.user);
}

void PlanDrawingScreen::ViewFolder()
{
    m_context.services.user.OpenFolder(m_context.workspace.Paths().ResultFolder());
}

} // namespace qv::route
