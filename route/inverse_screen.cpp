/*
 * Builds the inverse-station window: a single-point group whose X and Y boxes feed
 * RunSingleInverse, and a batch group for a measured-point file. The batch group's combo box lists
 * every line of the last opened file, while m_points holds only the lines that parsed as points.
 * The decimals box is read into m_decimals on every change. Each run takes that value and the
 * workspace's station prefix at the moment it starts. The batch and the plot share the progress
 * bar, its labels and m_busyControls, which stay disabled for the length of one run.
 */
#include "route/inverse_screen.h"

#include "project/app_context.h"
#include "route/plot_points.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"
#include "ui/window_progress.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

// Converts engine text (UTF-8 std::string) for the widgets.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

InverseScreen::InverseScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    using ui::NamedNumberBox;
    setObjectName(QStringLiteral("反算"));
    setWindowTitle(QStringLiteral("反算桩号"));

    m_x = NamedNumberBox(QStringLiteral("UU"), ui::NumberBox::Sign::Signed);
    m_y = NamedNumberBox(QStringLiteral("VV"), ui::NumberBox::Sign::Signed);
    m_station = ui::ResultBox(QStringLiteral("KK"));
    m_offset = ui::ResultBox(QStringLiteral("DD"));
    // Starts at "3", matching the default of m_decimals and of SingleInverseRequest.
    m_decimalsBox = NamedNumberBox(QStringLiteral("Text1"), ui::NumberBox::Sign::Signed, QStringLiteral("3"));
    m_decimalsBox->setMaximumWidth(40);
    // Wide enough for a station with six decimals, whatever the other panel holds.
    for (QLineEdit* box : { static_cast<QLineEdit*>(m_x), static_cast<QLineEdit*>(m_y), m_station, m_offset })
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("-K9999+999.999999")) + 12);

    auto* single = new QGroupBox(QStringLiteral("单点反算"));
    auto* grid = new QGridLayout(single);
    grid->addWidget(new QLabel(QStringLiteral("坐标X")), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("坐标Y")), 1, 0);
    grid->addWidget(m_y, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("桩号K")), 2, 0);
    grid->addWidget(m_station, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("边距D")), 3, 0);
    grid->addWidget(m_offset, 3, 1);
    auto* decimalsRow = new QHBoxLayout;
    decimalsRow->addWidget(new QLabel(QStringLiteral("反算保留小数位数")));
    decimalsRow->addWidget(m_decimalsBox);
    decimalsRow->addStretch();
    grid->addLayout(decimalsRow, 4, 0, 1, 2);
    auto* inverse = ui::NamedButton(QStringLiteral("单点反算"));
    ui::PressOnEnter(inverse, { m_x, m_y, m_decimalsBox });
    grid->addWidget(inverse, 5, 0, 1, 2);

    m_lines = new QComboBox;
    m_lines->setObjectName(QStringLiteral("Combo1"));
    m_lines->setMinimumContentsLength(30);
    m_position = ui::NamedLabel(QStringLiteral("Label5"));
    // Room for the position from the start, so the panels keep their widths when a file is loaded.
    ui::ReserveWidth(m_position, QStringLiteral("10000/10000"));
    auto* open = ui::NamedButton(QStringLiteral("打开"));
    auto* runBatch = ui::NamedButton(QStringLiteral("批量反算"));
    m_plotPoints = ui::NamedButton(QStringLiteral("展点"));
    // Enabled only when there is a CAD application. PlotPointsIntoPlan checks the same pointer
    // again before drawing.
    m_plotPoints->setEnabled(m_context.cad != nullptr);
    auto* batch = new QGroupBox(QStringLiteral("批量反算"));
    auto* batchLayout = new QVBoxLayout(batch);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_lines, 1);
    listRow->addWidget(m_position);
    batchLayout->addLayout(listRow);
    auto* batchButtons = new QHBoxLayout;
    batchButtons->addWidget(open);
    batchButtons->addWidget(runBatch);
    batchButtons->addWidget(m_plotPoints);
    batchLayout->addLayout(batchButtons);
    batchLayout->addStretch();

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_percent = ui::NamedLabel(QStringLiteral("Label6"));
    m_count = ui::NamedLabel(QStringLiteral("Label7"));
    ui::ReserveWidth(m_percent, QStringLiteral("100.0%"));
    ui::ReserveWidth(m_count, QStringLiteral("100000/100000"));
    m_current = ui::NamedLabel(QStringLiteral("Label8"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_percent);
    progressRow->addWidget(m_count);

    auto* view = ui::NamedButton(QStringLiteral("查看"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_current, 1);
    bottom->addWidget(view);
    bottom->addWidget(quit);

    // A run disables both whole groups and the quit button. The view button stays usable.
    m_busyControls = { single, batch, quit };

    auto* columns = new QHBoxLayout;
    columns->addWidget(single);
    columns->addWidget(batch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(progressRow);
    layout->addLayout(bottom);

    connect(m_decimalsBox, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Only one character is kept: "12" becomes "1", and the change event for "1" then sets
        // m_decimals to 1. A single digit 7 to 9 is accepted here and refused only when a run
        // starts.
        if (text.size() > 1) {
            m_decimalsBox->setText(text.left(1));
            return; // the change of the shortened text reads the decimals
        }
        ReadDecimals();
    });
    connect(inverse, &QPushButton::clicked, this, &InverseScreen::InverseTyped);
    connect(open, &QPushButton::clicked, this, &InverseScreen::OpenPointFile);
    connect(m_lines, &QComboBox::activated, this, &InverseScreen::ShowLine);
    connect(runBatch, &QPushButton::clicked, this, &InverseScreen::RunBatchInverse);
    connect(m_plotPoints, &QPushButton::clicked, this, &InverseScreen::PlotPointsIntoPlan);
    // Opens the result folder, where the batch tables are written.
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(m_context.workspace.Paths().ResultFolder()); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    // Reads the initial "3" so m_decimals matches the box from the start.
    ReadDecimals();
}

void InverseScreen::ProjectChanged()
{
    m_station->clear();
    m_offset->clear();
    ui::ClearProgress({ m_progress, m_percent, m_count, m_current, m_current });
}

void InverseScreen::ReadDecimals()
{
    m_decimals = DecimalsFromText(m_decimalsBox->text().toStdString());
}

void InverseScreen::InverseTyped()
{
    SingleInverseRequest request;
    // An empty box leaves the coordinate as nullopt, which RunSingleInverse refuses with
    // kNoCoordinatesText.
    if (!m_x->text().isEmpty())
        request.xM = m_x->value();
    if (!m_y->text().isEmpty())
        request.yM = m_y->value();
    request.decimals = m_decimals;
    request.prefix = m_context.workspace.StationPrefix().toStdString();
    // A point that is not placed still returns texts, so the boxes show kNotPlacedText. Only a
    // refusal leaves the old results in place.
    if (const auto texts = RunSingleInverse(request, m_context.mxk, m_context.services.user)) {
        m_station->setText(Text(texts->station));
        m_offset->setText(Text(texts->offset));
    }
}

void InverseScreen::OpenPointFile()
{
    auto& services = m_context.services;
    // The format hint is shown before the dialog, every time a file is opened.
    services.user.Message(kDataHintTitle, PointFileHint());
    const QString name = services.fileDialogs.OpenFileName(
        QStringLiteral("选择项目文件"), m_context.workspace.ProjectFolder(), QString::fromUtf8(kPointFileFilter));
    std::optional<PointFile> file = LoadPointFile(ui::ToFsPath(name), services.user);
    // On any failure, the previous points and list stay as they were.
    if (!file)
        return;
    // The list keeps every line, including incomplete and not-GBK ones, so a list index is not a
    // point index.
    m_points = std::move(file->points);
    m_lines->clear();
    for (const auto& line : file->lines)
        m_lines->addItem(Text(line));
    // Showing the first line also fills X and Y from it. An empty file shows "0/0".
    if (m_lines->count() > 0)
        ShowLine(0);
    else
        m_position->setText(QStringLiteral("0/0"));
}

void InverseScreen::ShowLine(int index)
{
    // Guards against an empty list and any out-of-range index.
    if (index < 0 || index >= m_lines->count())
        return;
    m_lines->setCurrentIndex(index);
    // The fields are copied as typed. A line with fewer than four fields leaves X and Y unchanged
    // but still moves the position: the first of 25 lines shows "1/25".
    if (const auto coordinates = ListLineCoordinates(m_lines->itemText(index).toStdString())) {
        m_x->setText(Text(coordinates->x));
        m_y->setText(Text(coordinates->y));
    }
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_lines->count()));
}

void InverseScreen::RunBatchInverse()
{
    // `busy` lives for the whole call, so the controls come back when the batch returns, whatever
    // its outcome.
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::WindowProgress progress({ m_progress, m_percent, m_count, m_current, m_current }, m_context.services);
    // The outcome is not used here, because the batch tells its own refusals, problems and end.
    // With no file loaded, m_points is empty and the table holds only the header.
    RunInverseBatch({ m_points, m_decimals, m_context.workspace.StationPrefix().toStdString(),
                        ui::ToFsPath(m_context.workspace.ResultFolder()) },
        m_context.mxk, m_context.services.user, progress);
}

void InverseScreen::PlotPointsIntoPlan()
{
    // Guards against a call made when the context has no CAD application.
    if (!m_context.cad)
        return;
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::WindowProgress progress({ m_progress, m_percent, m_count, m_current, m_current }, m_context.services);
    // Plots the same m_points the batch uses into the workspace's plan drawing.
    PlotPoints(m_points, ui::ToFsPath(m_context.workspace.PlanDrawingPath()), *m_context.cad, m_context.services.user,
        progress);
}

} // namespace qv::route
