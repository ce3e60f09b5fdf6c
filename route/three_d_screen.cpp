/*
 * Builds the 3D calculation window and ties its controls to the functions of route/three_d. The
 * constructor lays out the single-station group, the mode choice, the batch group and the progress
 * and timing labels. It names each widget so it can be found by object name, then connects the
 * buttons to slots that read the boxes, call into the context's mxk and write the results back.
 * The range label and the proposed batch range come from LearnRange, once at construction and
 * again on ProjectChanged. Batch runs disable m_busyControls while they last and report through a
 * WindowProgress; only a run that produced output fills the span and time labels.
 */
#include "route/three_d_screen.h"

#include "engine/text.h"
#include "project/app_context.h"
#include "route/batch_drawing_3d.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"
#include "ui/window_progress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

// Indexed by the ThreeDMode value, so the order must follow the enum: Coordinates, Elevation,
// ThreeD. Together with PercentDecimals it gives the percentage formats shown.
constexpr int kPercentIntegerDigits[] = { 2, 1, 1 }; // by mode: "00.0", "0.00", "0.000"

void AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* box)
{
    // The caption label gets no parent here; adding it to the layout reparents it to the group's
    // widget.
    grid->addWidget(new QLabel(caption), row, 0);
    grid->addWidget(box, row, 1);
}

QString TimeText(const QDateTime& time)
{
    // Month, day and hour are not zero-padded.
    return time.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Object names such as PPP, Text1 and Label13 are what the screen's tests find the widgets by, so
// renaming one breaks those lookups.
ThreeDScreen::ThreeDScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    using ui::NamedNumberBox;
    setObjectName(QStringLiteral("三维"));
    setWindowTitle(QStringLiteral("Quorvane--三维计算"));

    // Single station.
    m_station = NamedNumberBox(QStringLiteral("PPP"), ui::NumberBox::Sign::Signed);
    m_offset = NamedNumberBox(QStringLiteral("DDD"), ui::NumberBox::Sign::Signed, QStringLiteral("0"));
    m_skew = NamedNumberBox(QStringLiteral("ZJJ"), ui::NumberBox::Sign::Signed, QStringLiteral("90"));
    m_stepSize = NamedNumberBox(QStringLiteral("PP"), ui::NumberBox::Sign::Signed, QStringLiteral("10"));
    m_x = ui::ResultBox(QStringLiteral("XX"));
    m_y = ui::ResultBox(QStringLiteral("YY"));
    m_z = ui::ResultBox(QStringLiteral("ZZ"));
    m_azimuth = ui::ResultBox(QStringLiteral("MM"));
    auto* single = new QGroupBox(QStringLiteral("单点计算"));
    auto* singleGrid = new QGridLayout(single);
    AddRow(singleGrid, 0, QStringLiteral("所求桩号"), m_station);
    AddRow(singleGrid, 1, QStringLiteral("边    距"), m_offset);
    AddRow(singleGrid, 2, QStringLiteral("转    角"), m_skew);
    AddRow(singleGrid, 3, QStringLiteral("桩号间距"), m_stepSize);
    AddRow(singleGrid, 4, QStringLiteral("X  坐  标"), m_x);
    AddRow(singleGrid, 5, QStringLiteral("Y  坐  标"), m_y);
    AddRow(singleGrid, 6, QStringLiteral("Z  高  程"), m_z);
    AddRow(singleGrid, 7, QStringLiteral("切线方位角"), m_azimuth);
    auto* calculate = ui::NamedButton(QStringLiteral("单点计算"));
    // Enter in the four single-station boxes presses 单点计算; the batch boxes are left out, so Enter
    // there starts nothing.
    ui::PressOnEnter(calculate, { m_station, m_offset, m_skew, m_stepSize });
    auto* previous = ui::NamedButton(QStringLiteral("上一桩号"));
    auto* next = ui::NamedButton(QStringLiteral("下一桩号"));
    auto* singleButtons = new QHBoxLayout;
    singleButtons->addWidget(previous);
    singleButtons->addWidget(calculate);
    singleButtons->addWidget(next);
    singleGrid->addLayout(singleButtons, 8, 0, 1, 2);

    // Mode.
    m_coordinates = new QRadioButton(QStringLiteral("坐标计算"));
    m_coordinates->setObjectName(QStringLiteral("Option1"));
    m_elevation = new QRadioButton(QStringLiteral("高程计算"));
    m_elevation->setObjectName(QStringLiteral("Option2"));
    m_threeD = new QRadioButton(QStringLiteral("三维计算"));
    m_threeD->setObjectName(QStringLiteral("Option3"));
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_coordinates);
    modes->addWidget(m_elevation);
    modes->addWidget(m_threeD);

    // Range.
    m_first = NamedNumberBox(QStringLiteral("Text1"), ui::NumberBox::Sign::Signed);
    m_last = NamedNumberBox(QStringLiteral("Text2"), ui::NumberBox::Sign::Signed);
    m_batchOffset = NamedNumberBox(QStringLiteral("Text3"), ui::NumberBox::Sign::Signed, QStringLiteral("0"));
    m_batchStep = NamedNumberBox(QStringLiteral("Text4"), ui::NumberBox::Sign::Signed, QStringLiteral("10"));
    m_labelStations = new QCheckBox(QStringLiteral("标注桩号"));
    m_labelStations->setObjectName(QStringLiteral("Check1"));
    m_rangeLabel = ui::NamedLabel(QStringLiteral("Label13"));
    auto* batch = new QGroupBox(QStringLiteral("批量计算"));
    auto* batchGrid = new QGridLayout(batch);
    batchGrid->addWidget(m_rangeLabel, 0, 0, 1, 2);
    AddRow(batchGrid, 1, QStringLiteral("起点桩号"), m_first);
    AddRow(batchGrid, 2, QStringLiteral("终点桩号"), m_last);
    AddRow(batchGrid, 3, QStringLiteral("边    距"), m_batchOffset);
    AddRow(batchGrid, 4, QStringLiteral("桩号间距"), m_batchStep);
    batchGrid->addWidget(m_labelStations, 5, 0, 1, 2);
    auto* runBatch = ui::NamedButton(QStringLiteral("批量计算"));
    m_batchDrawing = ui::NamedButton(QStringLiteral("批量成图"));
    // Enabled only when the context has a CAD connection; DrawBatch checks it again.
    m_batchDrawing->setEnabled(m_context.cad != nullptr);
    auto* batchButtons = new QHBoxLayout;
    batchButtons->addWidget(runBatch);
    batchButtons->addWidget(m_batchDrawing);
    batchGrid->addLayout(batchButtons, 6, 0, 1, 2);

    // Progress and timing.
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_percent = ui::NamedLabel(QStringLiteral("Label15"));
    m_count = ui::NamedLabel(QStringLiteral("Label16"));
    // Reserves room for the widest text each label can show, so the row does not shift as the
    // numbers grow.
    ui::ReserveWidth(m_percent, QStringLiteral("100.000%"));
    ui::ReserveWidth(m_count, QStringLiteral("100000/100000"));
    m_span = ui::NamedLabel(QStringLiteral("Label17"));
    m_started = ui::NamedLabel(QStringLiteral("Label18"));
    m_ended = ui::NamedLabel(QStringLiteral("Label19"));
    m_elapsed = ui::NamedLabel(QStringLiteral("Label20"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_percent);
    progressRow->addWidget(m_count);
    auto* timing = new QGridLayout;
    timing->addWidget(m_span, 0, 0);
    timing->addWidget(m_elapsed, 0, 1);
    timing->addWidget(m_started, 1, 0);
    timing->addWidget(m_ended, 1, 1);

    auto* viewFiles = ui::NamedButton(QStringLiteral("查看文件"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* bottomButtons = new QHBoxLayout;
    bottomButtons->addStretch();
    bottomButtons->addWidget(viewFiles);
    bottomButtons->addWidget(quit);

    // These are disabled together while a batch runs. The single and batch groups cover their
    // boxes and buttons, 批量成图 included, while 查看文件 stays usable.
    m_busyControls = { single, batch, m_coordinates, m_elevation, m_threeD, quit };

    auto* columns = new QHBoxLayout;
    columns->addWidget(single);
    columns->addWidget(batch);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(columns);
    layout->addLayout(progressRow);
    layout->addLayout(timing);
    layout->addLayout(bottomButtons);

    // The station is read at the moment of the click, so Enter and the button both calculate
    // whatever the box holds then.
    connect(calculate, &QPushButton::clicked, this, [this] { CalculateSingleAt(m_station->value()); });
    connect(previous, &QPushButton::clicked, this, [this] { Step(false); });
    connect(next, &QPushButton::clicked, this, [this] { Step(true); });
    for (auto* option : { m_coordinates, m_elevation, m_threeD })
        connect(option, &QRadioButton::clicked, this, &ThreeDScreen::SwitchMode);
    connect(runBatch, &QPushButton::clicked, this, &ThreeDScreen::RunBatchCalculation);
    connect(m_batchDrawing, &QPushButton::clicked, this, &ThreeDScreen::DrawBatch);
    connect(viewFiles, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(m_context.workspace.Paths().ResultFolder()); });
    connect(quit, &QPushButton::clicked, this, &ThreeDScreen::AskToQuit);

    // setChecked emits no clicked signal, so SwitchMode is called by hand to set up the boxes for
    // the starting mode. LearnRange comes last, once every box it fills exists.
    m_coordinates->setChecked(true);
    SwitchMode();
    LearnRange();
}

void ThreeDScreen::LearnRange()
{
    const ThreeDOpening opening
        = OpenThreeD(m_context.mxk, m_context.workspace.StationPrefix().toStdString(), m_context.services.user);
    m_range = opening.range;
    m_rangeLabel->setText(Text(opening.rangeLabel));
    // A range the user typed stays; a proposed one follows the project.
    const auto propose = [](ui::NumberBox* box, QString& proposed, double station) {
        const QString text = Text(engine::GeneralNumberText(station));
        // A box still showing the previous proposal is replaced; one the user changed keeps its
        // text, yet the new proposal is remembered for the next comparison. For example, a
        // proposal of 10 left as is becomes 20 on a project that proposes 20, while a typed 15
        // stays 15.
        if (box->text() == proposed)
            box->setText(text);
        proposed = text;
    };
    propose(m_first, m_proposedFirst, opening.proposed.first);
    propose(m_last, m_proposedLast, opening.proposed.last);
}

void ThreeDScreen::ProjectChanged()
{
    // A project change clears results, progress and run labels before the new range is learnt, so
    // no figure of the old project remains.
    for (auto* box : { m_x, m_y, m_z, m_azimuth })
        box->clear();
    ui::ClearProgress({ m_progress, m_percent, m_count, nullptr, m_elapsed });
    for (QLabel* label : { m_span, m_started, m_ended })
        label->clear();
    LearnRange();
}

ThreeDMode ThreeDScreen::Mode() const
{
    if (m_elevation->isChecked())
        return ThreeDMode::Elevation;
    if (m_threeD->isChecked())
        return ThreeDMode::ThreeD;
    // With neither of the other options checked, the mode is Coordinates.
    return ThreeDMode::Coordinates;
}

void ThreeDScreen::SwitchMode()
{
    // Results of the previous mode are cleared before the boxes are enabled for the new one.
    for (auto* box : { m_x, m_y, m_z, m_azimuth })
        box->clear();
    const ThreeDMode mode = Mode();
    const bool plane = mode != ThreeDMode::Elevation;
    // Skew, X, Y and azimuth belong to the plane calculation; Z is enabled only for Elevation and
    // 3D.
    for (QWidget* box : { static_cast<QWidget*>(m_skew), static_cast<QWidget*>(m_x), static_cast<QWidget*>(m_y),
             static_cast<QWidget*>(m_azimuth) })
        box->setEnabled(plane);
    m_z->setEnabled(mode != ThreeDMode::Coordinates);
}

void ThreeDScreen::CalculateSingleAt(double station)
{
    const SingleResult result = CalculateSingle(m_context.mxk, Mode(), station, m_offset->value(), m_skew->value());
    // A field the mode did not compute leaves its box as it is; SwitchMode has already cleared
    // those boxes.
    if (result.x)
        m_x->setText(Text(*result.x));
    if (result.y)
        m_y->setText(Text(*result.y));
    if (result.azimuth)
        m_azimuth->setText(Text(*result.azimuth));
    if (result.z)
        m_z->setText(Text(*result.z));
}

void ThreeDScreen::Step(bool forward)
{
    const double station = StepStation(m_station->value(), m_stepSize->value(), forward, m_range);
    // The stepped station is written back to the station box before calculating, so at a range
    // edge the same station is simply calculated again.
    m_station->setText(Text(engine::GeneralNumberText(station)));
    CalculateSingleAt(station);
}

void ThreeDScreen::RunBatchCalculation()
{
    BatchRequest request;
    request.first = m_first->value();
    request.last = m_last->value();
    request.offset = m_batchOffset->value();
    request.step = m_batchStep->value();
    request.mode = Mode();
    request.prefix = m_context.workspace.StationPrefix().toStdString();
    request.resultFolder = ui::ToFsPath(m_context.workspace.ResultFolder());

    // The controls stay disabled while busy lives, so they come back on when this slot returns,
    // whatever the outcome.
    const ui::DisabledWhileBusy busy(m_busyControls);
    // The percentage format follows the mode; mode 3D, for example, shows "100.000%".
    ui::WindowProgress progress({ m_progress, m_percent, m_count, nullptr, m_elapsed }, m_context.services,
        { PercentDecimals(request.mode), kPercentIntegerDigits[static_cast<int>(request.mode)] });
    const BatchOutcome outcome = RunBatch(request, m_context.mxk, m_context.services.user, progress);
    // A refused run writes no file, so the span and time labels keep their earlier text.
    if (!outcome.file.empty())
        ShowRunEnd(progress.Batch(), request.first, outcome.lastStation);
}

void ThreeDScreen::ShowRunEnd(const ui::BatchProgress& progress, double first, double last)
{
    const std::string prefix = m_context.workspace.StationPrefix().toStdString();
    // The span ends at outcome.lastStation, not at the typed end, so 0 to 25 by 10 shows
    // K0+000.000--K0+020.000.
    m_span->setText(
        QStringLiteral("[%1--%2]")
            .arg(Text(engine::StationTextFixed(first, prefix)), Text(engine::StationTextFixed(last, prefix))));
    m_started->setText(QStringLiteral("开始时间:") + TimeText(progress.StartTime()));
    m_ended->setText(QStringLiteral("结束时间:") + TimeText(m_context.services.clock.Now()));
}

void ThreeDScreen::DrawBatch()
{
    // Without a CAD connection the button does nothing.
    if (!m_context.cad)
        return;
    BatchDrawingRequest request;
    request.first = m_first->value();
    request.last = m_last->value();
    request.offset = m_batchOffset->value();
    request.step = m_batchStep->value();
    request.labelStations = m_labelStations->isChecked();
    request.prefix = m_context.workspace.StationPrefix().toStdString();

    const ui::DisabledWhileBusy busy(m_busyControls);
    // One start for both passes: the percentage runs from 0 again in the label pass, the time does not.
    ui::WindowProgress progress({ m_progress, m_percent, m_count, m_elapsed, m_elapsed }, m_context.services, { 2, 2 });
    const BatchDrawingOutcome outcome
        = RunBatchDrawing(request, m_context.mxk, *m_context.cad, m_context.services.user, progress);
    // Only a completed drawing fills the span and time labels.
    if (outcome.end == BatchDrawingOutcome::End::Drawn)
        ShowRunEnd(progress.Batch(), request.first, outcome.lastStation);
}

void ThreeDScreen::AskToQuit()
{
    // The screen closes only when the user answers OK to kQuitQuestion.
    if (m_context.services.user.AskOkCancel("提示", kQuitQuestion))
        close();
}

} // namespace qv::route
