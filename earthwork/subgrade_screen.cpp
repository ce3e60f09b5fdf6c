/*
 * Builds the subgrade window (the boxes, a schematic section with labels laid over it, the buttons
 * and a progress row) and passes every calculation to the functions of subgrade.h and to the
 * section drawing. The constructor ends by calling Open, which stores the common range, fills the
 * range label and the PD, PQ and PZ boxes, and shows the first station. Stepping reads PD and PDJ,
 * moves only inside the stored range and rewrites the labels. The batch and drawing buttons turn
 * the boxes into a request, disable the busy controls for the length of the run and report through
 * a WindowProgress over the progress row.
 */
#include "earthwork/subgrade_screen.h"

#include "drawing/plan_drawing_open.h"
#include "earthwork/section_drawing.h"
#include "engine/text.h"
#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"
#include "ui/window_progress.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::earthwork {

namespace {

// QString::fromStdString reads the engine's std::string as UTF-8, so the Chinese texts and
// messages survive.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// The schematic of the section view, in pixels (y down): two half sections of three bands each
// on 1:1.5 side slopes, not to scale. The x of the break points from the left toe to the right toe.
constexpr int kPictureWidth = 760;
constexpr int kPictureHeight = 240;
// Nine break points run from the left toe (0) through three band ends to the centre (index 4) and
// out to the right toe (8). The x values mirror about 380, for example 110 + 650 = 760, so the
// halves are symmetric.
constexpr int kBreakX[9] = { 30, 110, 170, 300, 380, 460, 590, 650, 730 };
// The toes at 0 and 8 sit on kGroundY, so both side slopes end on the ground line. Because y grows
// downward, the centre at 90 is the crown and the highest point.
constexpr int kBreakY[9] = { 160, 102, 100, 92, 90, 92, 100, 102, 160 };
// The ground line is drawn 10 px in from each edge of the picture.
constexpr int kGroundY = 160;
// The band widths BL1…3 and BL5…7 sit 18 px above this row, and the totals BL4 and BL8 sit 18 px
// above kTotalRowY.
constexpr int kWidthRowY = 182;
constexpr int kTotalRowY = 212;
// Label rows of the elevations BZ1 … BZ7 above their points (staggered so neighbours do not meet).
constexpr int kElevationRowY[7] = { 28, 54, 54, 28, 54, 54, 28 };

/// The fixed picture; its labels are children placed over it.
class SectionPicture final : public QWidget {
public:
    // The fixed size keeps the absolute pixel positions of the child labels valid. The background
    // needs autoFill together with the Window colour of the palette to paint white.
    SectionPicture()
    {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(kPictureWidth, kPictureHeight);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        colours.setColor(QPalette::WindowText, Qt::black);
        setPalette(colours);
    }

protected:
    // The whole picture is redrawn on every paint. Only the labels change per station; the drawing
    // itself never does.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Ground, centre line, the section itself.
        painter.setPen(QPen(QColor(120, 90, 40), 1));
        painter.drawLine(10, kGroundY, kPictureWidth - 10, kGroundY);
        painter.setPen(QPen(Qt::darkGreen, 1, Qt::DashDotLine));
        // This is the centre line through break 4, running from above the crown to 8 px below the
        // ground.
        painter.drawLine(kBreakX[4], 70, kBreakX[4], kGroundY + 8);
        QPolygon section;
        for (int i = 0; i < 9; ++i)
            section << QPoint(kBreakX[i], kBreakY[i]);
        painter.setPen(QPen(Qt::red, 2));
        painter.drawPolyline(section);
        // Leaders from the elevation labels down to their points.
        painter.setPen(QPen(Qt::gray, 1));
        // There is one leader for each inner break point 1…7. Label i−1 is 17 px high, so the line
        // starts just under it and stops 2 px above the point. For i = 4 that is y 28+17 = 45 down
        // to 90−2 = 88.
        for (int i = 1; i < 8; ++i)
            painter.drawLine(kBreakX[i], kElevationRowY[i - 1] + 17, kBreakX[i], kBreakY[i] - 2);
        // Width dimensions: ticks at every break point, the bands' row and the total row.
        painter.setPen(QPen(Qt::blue, 1));
        // Both dimension rows run from break 1 to break 7. The toes 0 and 8 lie beyond the slopes
        // and have no dimension.
        painter.drawLine(kBreakX[1], kWidthRowY, kBreakX[7], kWidthRowY);
        painter.drawLine(kBreakX[1], kTotalRowY, kBreakX[7], kTotalRowY);
        for (int i = 1; i < 8; ++i)
            painter.drawLine(kBreakX[i], kWidthRowY - 4, kBreakX[i], kWidthRowY + 4);
        // The total row has ticks only at the two edges and the centre, which bound the totals BL4
        // and BL8.
        for (int i : { 1, 4, 7 })
            painter.drawLine(kBreakX[i], kTotalRowY - 4, kBreakX[i], kTotalRowY + 4);
        // Carriageway slope arrows, falling outward.
        painter.setPen(QPen(Qt::darkGreen, 1));
        // The two arrows mirror about x 380 (265 and 495, 205 and 555). Each starts near the crown
        // and ends 4 px lower, outward.
        Arrow(painter, QPoint(265, 80), QPoint(205, 84));
        Arrow(painter, QPoint(495, 80), QPoint(555, 84));
    }

private:
    // The single barb points back toward `from`: back is −8 for an arrow going right and +8 for
    // one going left. The barb rises 4 px, so the arrow to (555, 84) gets a barb to (547, 80).
    static void Arrow(QPainter& painter, QPoint from, QPoint to)
    {
        painter.drawLine(from, to);
        const int back = from.x() < to.x() ? -8 : 8;
        painter.drawLine(to, QPoint(to.x() + back, to.y() - 4));
    }
};

/// A label of the picture, centred on x at row y.
QLabel* PictureLabel(QWidget* picture, const QString& name, int x, int y, int width = 76)
{
    // Because the label is parented to the picture, the geometry is in picture pixels. Each label
    // is 17 px high and starts width/2 left of x so that it is centred on x.
    auto* label = ui::NamedLabel(name);
    label->setParent(picture);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(x - width / 2, y, width, 17);
    return label;
}

// An empty box gives nullopt instead of value(). This lets the batch tell an unfilled PQ, PZ or
// offset box from a typed number.
std::optional<double> BoxValue(const ui::NumberBox* box)
{
    if (box->text().isEmpty())
        return std::nullopt;
    return box->value();
}

} // namespace

SubgradeScreen::SubgradeScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    using ui::NamedNumberBox;
    using Sign = ui::NumberBox::Sign;
    // The object names of widgets here, such as 路基, PD and Label1, are what tests and lookups find
    // them by.
    setObjectName(QStringLiteral("路基"));
    setWindowTitle(QStringLiteral("路基路面计算"));

    auto* heading = new QLabel(QStringLiteral("Quorvane--路基路面"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.6);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // The section of one station.
    m_station = NamedNumberBox(QStringLiteral("PD"), Sign::Signed);
    // PDJ is unsigned and starts at 10, the default step for the previous and next buttons.
    m_stepSize = NamedNumberBox(QStringLiteral("PDJ"), Sign::Unsigned, QStringLiteral("10"));
    auto* previous = ui::NamedButton(QStringLiteral("上一桩号"), QStringLiteral("上一桩号(&S)"));
    auto* next = ui::NamedButton(QStringLiteral("下一桩号"), QStringLiteral("下一桩号(&Z)"));
    auto* stepping = new QHBoxLayout;
    stepping->addWidget(new QLabel(QStringLiteral("断面桩号:")));
    stepping->addWidget(m_station);
    stepping->addWidget(new QLabel(QStringLiteral("桩间距:")));
    stepping->addWidget(m_stepSize);
    stepping->addWidget(previous);
    stepping->addWidget(next);
    stepping->addStretch();

    // The side stakes.
    const char* offsetNames[9] = { "LZ4", "LZ3", "LZ2", "LZ1", "LZY", "LY1", "LY2", "LY3", "LY4" };
    const char* offsetCaptions[9] = { "左宽4", "左宽3", "左宽2", "左宽1", "中桩", "右宽1", "右宽2", "右宽3", "右宽4" };
    // Each offset box starts with its default written as general number text. The dereference
    // takes every default as set, which the nine values of DefaultStakeOffsets are.
    const StakeOffsets defaults = DefaultStakeOffsets();
    auto* stakes = new QGroupBox(QStringLiteral("边桩偏距"));
    auto* stakeGrid = new QGridLayout(stakes);
    for (int i = 0; i < 9; ++i) {
        m_offsets[i] = NamedNumberBox(
            QString::fromUtf8(offsetNames[i]), Sign::Signed, Text(engine::GeneralNumberText(*defaults[i])));
        auto* caption = new QLabel(QString::fromUtf8(offsetCaptions[i]));
        caption->setAlignment(Qt::AlignCenter);
        stakeGrid->addWidget(caption, 0, i);
        stakeGrid->addWidget(m_offsets[i], 1, i);
    }

    // The batches.
    m_rangeLabel = ui::NamedLabel(QStringLiteral("Label1"));
    // PQ and PZ start empty; Open fills them from the opening's proposed range. PJJ starts at 10
    // and PH, the layer thickness, at 0.
    m_first = NamedNumberBox(QStringLiteral("PQ"), Sign::Signed);
    m_last = NamedNumberBox(QStringLiteral("PZ"), Sign::Signed);
    m_batchStep = NamedNumberBox(QStringLiteral("PJJ"), Sign::Signed, QStringLiteral("10"));
    m_layer = NamedNumberBox(QStringLiteral("PH"), Sign::Signed, QStringLiteral("0"));
    auto* batch = new QGroupBox(QStringLiteral("批量计算"));
    auto* batchGrid = new QGridLayout(batch);
    // The range label spans all eight columns of the caption and box pairs below it.
    batchGrid->addWidget(m_rangeLabel, 0, 0, 1, 8);
    const std::pair<const char*, ui::NumberBox*> batchBoxes[]
        = { { "起点桩号:", m_first }, { "终点桩号:", m_last }, { "桩号间距:", m_batchStep }, { "结构层厚:", m_layer } };
    // Pair i takes columns 2i and 2i+1 of row 1, so the four pairs fill columns 0…7.
    for (int i = 0; i < 4; ++i) {
        batchGrid->addWidget(new QLabel(QString::fromUtf8(batchBoxes[i].first)), 1, 2 * i);
        batchGrid->addWidget(batchBoxes[i].second, 1, 2 * i + 1);
    }
    auto* sideStakes = ui::NamedButton(QStringLiteral("批量计算"), QStringLiteral("批量计算中边桩"));
    auto* breakPoints = ui::NamedButton(QStringLiteral("断面变化点计算"));
    m_drawSections = ui::NamedButton(QStringLiteral("绘横断面图"));
    // The drawing button works only with a CAD connection; DrawSections checks this again before
    // drawing.
    m_drawSections->setEnabled(m_context.cad != nullptr);
    auto* view = ui::NamedButton(QStringLiteral("查看"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"), QStringLiteral("退出(&Q)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { sideStakes, breakPoints, m_drawSections, view, quit })
        buttons->addWidget(button);

    // Progress and timing.
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    m_percent = ui::NamedLabel(QStringLiteral("Label20"));
    m_count = ui::NamedLabel(QStringLiteral("Label21"));
    m_current = ui::NamedLabel(QStringLiteral("Label22"));
    // Each label reserves the width of its widest expected text, so the progress row does not
    // shift while the numbers change.
    ui::ReserveWidth(m_percent, QStringLiteral("100.0%"));
    ui::ReserveWidth(m_count, QStringLiteral("100000/100000"));
    ui::ReserveWidth(m_current, QStringLiteral("横断面批量绘图用时:10000秒"));
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_percent);
    progressRow->addWidget(m_count);
    progressRow->addWidget(m_current);

    // These controls are disabled while a batch or drawing runs. The view button and the PD and
    // PDJ boxes are not in the list and stay usable.
    m_busyControls = { previous, next, stakes, batch, sideStakes, breakPoints, m_drawSections, quit };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    // BuildPicture creates the PK, BZ, BL and BI labels that Open writes through ShowSection, so
    // it has to run before Open.
    layout->addWidget(BuildPicture(), 0, Qt::AlignHCenter);
    layout->addLayout(stepping);
    layout->addWidget(stakes);
    layout->addWidget(batch);
    layout->addLayout(buttons);
    layout->addLayout(progressRow);

    connect(previous, &QPushButton::clicked, this, [this] { Step(false); });
    connect(next, &QPushButton::clicked, this, [this] { Step(true); });
    // One handler serves both tables: true writes the side-stake table and false the break-point
    // table.
    connect(sideStakes, &QPushButton::clicked, this, [this] { WriteTable(true); });
    connect(breakPoints, &QPushButton::clicked, this, [this] { WriteTable(false); });
    connect(m_drawSections, &QPushButton::clicked, this, &SubgradeScreen::DrawSections);
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(ui::ToFsPath(m_context.workspace.ResultFolder())); });
    connect(quit, &QPushButton::clicked, this, &SubgradeScreen::AskToQuit);

    // Open runs last because it writes the range label, the PD, PQ and PZ boxes and the picture
    // labels, all created above.
    Open();
}

QWidget* SubgradeScreen::BuildPicture()
{
    auto* picture = new SectionPicture;
    // The station label is 120 px wide and centred over the centre line at the top of the picture.
    m_stationLabel = PictureLabel(picture, QStringLiteral("PK"), kBreakX[4], 4, 120);
    QFont bold = m_stationLabel->font();
    bold.setBold(true);
    m_stationLabel->setFont(bold);
    for (int i = 0; i < 7; ++i)
        m_elevations[i] = PictureLabel(picture, QStringLiteral("BZ%1").arg(i + 1), kBreakX[i + 1], kElevationRowY[i]);
    // Bands from the left edge inward, the left total, the bands from the centre outward, the right total.
    const int bandCentres[6] = { 140, 235, 340, 420, 525, 620 };
    for (int i = 0; i < 3; ++i) {
        // Slots 0…2 take BL1…BL3 and slots 4…6 take BL5…BL7. Slots 3 and 7 are left for the
        // totals.
        m_widths[i] = PictureLabel(picture, QStringLiteral("BL%1").arg(i + 1), bandCentres[i], kWidthRowY - 18, 60);
        m_widths[i + 4]
            = PictureLabel(picture, QStringLiteral("BL%1").arg(i + 5), bandCentres[i + 3], kWidthRowY - 18, 60);
    }
    // The totals are centred between an edge and the centre: (110+380)/2 = 245 and (380+650)/2 =
    // 515.
    m_widths[3] = PictureLabel(picture, QStringLiteral("BL4"), (kBreakX[1] + kBreakX[4]) / 2, kTotalRowY - 18);
    m_widths[7] = PictureLabel(picture, QStringLiteral("BL8"), (kBreakX[4] + kBreakX[7]) / 2, kTotalRowY - 18);
    // The slope labels sit over the band-2 midpoints, just above the carriageway arrows.
    m_slopes[0] = PictureLabel(picture, QStringLiteral("BI1"), 235, 62);
    m_slopes[1] = PictureLabel(picture, QStringLiteral("BI2"), 525, 62);
    // The side-slope ratios are fixed text and are not kept as members.
    PictureLabel(picture, QStringLiteral("Label17"), 52, 118, 50)->setText(QStringLiteral("1:1.5"));
    PictureLabel(picture, QStringLiteral("Label18"), 708, 118, 50)->setText(QStringLiteral("1:1.5"));
    return picture;
}

std::string SubgradeScreen::Prefix() const
{
    // The prefix is read on every call, so a change of the workspace prefix reaches the next view
    // or batch.
    return m_context.workspace.StationPrefix().toStdString();
}

void SubgradeScreen::Open()
{
    // The opening's first station goes to both PD and PQ, so the section view and the batches
    // start at the same place.
    const SubgradeOpening opening = RunOpening(m_context.mxk, Prefix(), m_context.services.user);
    m_range = opening.range;
    m_rangeLabel->setText(Text(opening.rangeLabel));
    m_station->setText(Text(opening.firstStation));
    m_first->setText(Text(opening.firstStation));
    m_last->setText(Text(opening.lastStation));
    // The first view is m_range.first, the number itself, not the text just written into PD.
    ShowSection(m_range.first);
}

void SubgradeScreen::ShowSection(double station)
{
    // All 18 texts are copied every time. The empty ones clear the labels of a side or a value
    // that the engine did not show.
    const SectionView view = ViewSection(m_context.mxk, station, Prefix());
    m_stationLabel->setText(Text(view.station));
    for (std::size_t i = 0; i < m_elevations.size(); ++i)
        m_elevations[i]->setText(Text(view.elevations[i]));
    for (std::size_t i = 0; i < m_widths.size(); ++i)
        m_widths[i]->setText(Text(view.widths[i]));
    for (std::size_t i = 0; i < m_slopes.size(); ++i)
        m_slopes[i]->setText(Text(view.slopes[i]));
}

void SubgradeScreen::Step(bool forward)
{
    // The step starts from whatever PD holds now, including a typed value. If PD is 100 and PDJ is
    // 10, forward gives 110, unless 110 leaves m_range; then StepSection returns 100 unchanged.
    const double station = StepSection(m_station->value(), m_stepSize->value(), forward, m_range);
    // PD is rewritten with the station actually shown, so the next step starts from it.
    m_station->setText(Text(engine::GeneralNumberText(station)));
    ShowSection(station);
}

SubgradeRange SubgradeScreen::Range() const
{
    // Unlike PQ and PZ, PJJ passes through value() directly. WalkRange turns away a zero step.
    return { BoxValue(m_first), BoxValue(m_last), m_batchStep->value() };
}

SubgradeTableRequest SubgradeScreen::TableRequest() const
{
    SubgradeTableRequest request;
    request.range = Range();
    request.layerThicknessM = m_layer->value();
    for (std::size_t i = 0; i < m_offsets.size(); ++i)
        request.offsetsM[i] = BoxValue(m_offsets[i]);
    request.prefix = Prefix();
    request.resultFolder = ui::ToFsPath(m_context.workspace.ResultFolder());
    return request;
}

void SubgradeScreen::WriteTable(bool sideStakes)
{
    // The request is read before the controls are disabled. Once the busy guard goes out of scope
    // on return, they are enabled again.
    const SubgradeTableRequest request = TableRequest();
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::WindowProgress progress({ m_progress, m_percent, m_count, m_current, m_current }, m_context.services);
    // The outcome is dropped because RunSideStakes and RunBreakPoints tell the user themselves,
    // except when a table stops silently.
    if (sideStakes)
        RunSideStakes(request, m_context.mxk, m_context.services.user, progress);
    else
        RunBreakPoints(request, m_context.mxk, m_context.services.user, progress);
}

void SubgradeScreen::DrawSections()
{
    // Drawing is refused without a CAD connection, and also when RefuseWhileDrawing reports that
    // another drawing is running; in that case the user has already been told.
    if (!m_context.cad || drawing::RefuseWhileDrawing(*m_context.cad, m_context.services.user))
        return;
    // The mark is held until DrawSections returns, covering the whole drawing run.
    const drawing::CadBusyMark drawing(*m_context.cad);
    SectionDrawingRequest request;
    request.range = Range();
    request.prefix = Prefix();
    // The drawing file goes into the result folder and is named from the current project.
    request.drawingPath = SectionDrawingPath(
        ui::ToFsPath(m_context.workspace.ResultFolder()), m_context.workspace.CurrentProject().toStdString());
    const ui::DisabledWhileBusy busy(m_busyControls);
    ui::WindowProgress progress({ m_progress, m_percent, m_count, m_current, m_current }, m_context.services,
        { 1, 2, QString::fromUtf8(kSectionsTimeCaption) });
    RunSectionDrawing(request, m_context.mxk, *m_context.cad, m_context.services.user, progress);
}

void SubgradeScreen::AskToQuit()
{
    // The window closes only if the user answers OK; Cancel leaves it open.
    if (m_context.services.user.AskOkCancel(engine::kHintTitle, kSubgradeQuitQuestion))
        close();
}

} // namespace qv::earthwork
