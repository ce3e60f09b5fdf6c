#include "route/inverse_screen.h"

#include "engine/text.h"
#include "project/app_context.h"
#include "ui/screen_widgets.h"
#include "drawing/plan_drawing_open.h"
#include "route/plot_points.h"
#include "ui/batch_progress.h"
#include "ui/fs_path.h"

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

const QString kHint = QStringLiteral("提示");
const QString kErrorTitle = QStringLiteral("错误提示");
const QString kDataHintTitle = QStringLiteral("数据提示");
const QString kDecimalsText = QStringLiteral("保留位数及格式参数只能是0，1，2，3，4，5，6！");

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
    m_decimalsBox = NamedNumberBox(QStringLiteral("Text1"), ui::NumberBox::Sign::Signed, QStringLiteral("3"));
    m_decimalsBox->setMaximumWidth(40);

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
    ui::PressOnEnter(inverse, {m_x, m_y, m_decimalsBox});
    grid->addWidget(inverse, 5, 0, 1, 2);

    m_lines = new QComboBox;
    m_lines->setObjectName(QStringLiteral("Combo1"));
    m_lines->setMinimumContentsLength(30);
    m_position = ui::NamedLabel(QStringLiteral("Label5"));
    auto* open = ui::NamedButton(QStringLiteral("打开"));
    auto* runBatch = ui::NamedButton(QStringLiteral("批量反算"));
    m_plotPoints = ui::NamedButton(QStringLiteral("展点"));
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

    m_busyControls = {single, batch, quit};

    auto* columns = new QHBoxLayout;
    columns->addWidget(single);
    columns->addWidget(batch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(progressRow);
    layout->addLayout(bottom);

    connect(m_decimalsBox, &QLineEdit::textChanged, this, [this](const QString& text) {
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
    connect(view, &QPushButton::clicked, this,
            [this] { m_context.services.launcher.OpenFolder(m_context.workspace.ResultFolder()); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    ReadDecimals();
}

void InverseScreen::ReadDecimals()
{
    m_decimals = DecimalsFromText(m_decimalsBox->text().toStdString());
}

bool InverseScreen::CheckDecimals()
{
    if (DecimalsSupported(m_decimals))
        return true;
    m_context.services.messages.Info(kDecimalsText, kHint);
    return false;
}

void InverseScreen::InverseTyped()
{
    if (m_x->text().isEmpty() || m_y->text().isEmpty()) {
        m_context.services.messages.Info(QStringLiteral("反算的坐标数据为空！"), kErrorTitle);
        return;
    }
    if (!CheckDecimals())
        return;
    const InverseTexts texts = LearnAlignmentRange(m_context.mxk)
        ? InverseSingle(m_context.mxk, m_x->value(), m_y->value(), m_decimals,
                        m_context.workspace.StationPrefix().toStdString())
        : NotPlacedTexts();
    m_station->setText(Text(texts.station));
    m_offset->setText(Text(texts.offset));
}

void InverseScreen::OpenPointFile()
{
    auto& services = m_context.services;
    services.messages.Info(Text(PointFileHint()), kDataHintTitle);
    const QString name = services.fileDialogs.OpenFileName(QStringLiteral("选择项目文件"),
                                                           m_context.workspace.ProjectFolder(),
                                                           QString::fromUtf8(kPointFileFilter));
    if (!IsSupportedPointFileName(name.toStdString())) {
        services.messages.Info(QStringLiteral("不支持的文件格式，只支持txt、dat格式数据！"), QStringLiteral("警告"),
                               ui::MessageIcon::Critical);
        return;
    }
    PointFileReading reading = ReadPointFile(ui::ToFsPath(name));
    if (!reading.error.empty()) {
        services.messages.Info(Text(reading.error), kErrorTitle);
        return;
    }
    m_points = std::move(reading.file.points);
    m_lines->clear();
    for (const auto& line : reading.file.lines)
        m_lines->addItem(Text(line));
    if (m_lines->count() > 0)
        ShowLine(0);
    else
        m_position->setText(QStringLiteral("0/0"));
    const std::string incomplete = IncompleteLinesText(reading.file);
    if (!incomplete.empty())
        services.messages.Info(Text(incomplete), kDataHintTitle);
}

void InverseScreen::ShowLine(int index)
{
    if (index < 0 || index >= m_lines->count())
        return;
    m_lines->setCurrentIndex(index);
    if (const auto coordinates = ListLineCoordinates(m_lines->itemText(index).toStdString())) {
        m_x->setText(Text(coordinates->x));
        m_y->setText(Text(coordinates->y));
    }
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_lines->count()));
}

void InverseScreen::RunBatchInverse()
{
    auto& services = m_context.services;
    if (!CheckDecimals())
        return;
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::BatchProgress progress({m_progress, m_percent, m_count, m_current}, services.clock);
    progress.Start(static_cast<int>(m_points.size()));
    const auto outcome = RunInverseBatch(
        m_context.mxk, m_points, m_decimals, m_context.workspace.StationPrefix().toStdString(),
        ui::ToFsPath(m_context.workspace.ResultFolder()),
        [&](std::int64_t done, std::int64_t, const MeasuredPoint& point) {
            progress.Step(static_cast<int>(done),
                          QStringLiteral("%1:%2,%3,%4")
                              .arg(done)
                              .arg(Text(engine::GeneralNumberText(point.x)), Text(engine::GeneralNumberText(point.y)),
                                   Text(engine::GeneralNumberText(point.z))));
        });
    if (outcome.refusal) {
        services.messages.Info(Text(*outcome.refusal), kErrorTitle);
        return;
    }
    progress.Finish(m_current);
    if (!outcome.writeProblem.empty())
        services.messages.Info(Text(outcome.writeProblem), kErrorTitle);
    services.messages.Info(QString::fromUtf8(kInverseBatchDoneText), kHint);
}

void InverseScreen::PlotPointsIntoPlan()
{
    if (!m_context.cad || drawing::RefuseWhileDrawing(*m_context.cad, m_context.services.user))
        return;
    const drawing::CadBusyMark drawing(*m_context.cad);
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::BatchProgress progress({m_progress, m_percent, m_count, m_current}, m_context.services.clock);
    PlotPointsProgress report;
    report.started = [&](std::int64_t total) { progress.Start(static_cast<int>(total)); };
    report.step = [&](std::int64_t done, const std::string& current) { progress.Step(static_cast<int>(done), Text(current)); };
    report.finished = [&] { progress.Finish(m_current); };
    PlotPoints(*m_context.cad, m_points, ui::ToFsPath(m_context.workspace.PlanDrawingPath()), m_context.services.user,
        report);
}

} // namespace qv::route
