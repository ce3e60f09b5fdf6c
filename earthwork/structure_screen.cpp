/*
 * Builds the structure screen and connects its buttons to the structure computations, the record
 * file and the result folder. Inputs() gathers the twelve input texts and the checked cut mode
 * into a StructureInputs. Calculate passes them, with the route model, to RunStructureCalculation,
 * and ShowCalculation writes the results into the 24 point boxes. Finished computations are kept
 * in m_last so that Save can take the station from them. The record list reads saved input lines
 * from the parameter file, and choosing one refills the inputs. The slope tool recomputes its run
 * whenever one of its three boxes changes.
 */
#include "earthwork/structure_screen.h"

#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::earthwork {

namespace {

// Passes the explicit size because a string_view need not end in a null character.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Std(const QLineEdit* box)
{
    return box->text().toStdString();
}

// Every box made here is unsigned; only the station box, built separately, accepts a sign.
ui::NumberBox* Box(const char* name, const char* text = "")
{
    return ui::NamedNumberBox(QString::fromUtf8(name), ui::NumberBox::Sign::Unsigned, QString::fromUtf8(text));
}

// Wide enough for a coordinate with four decimals (and the out-of-range and angle texts).
void FitCoordinates(QLineEdit* box)
{
    // Thirteen characters in the box's own font: seven digits, the point and five more.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00000")));
}

QRadioButton* Option(const char* name, const char* caption)
{
    auto* option = new QRadioButton(QString::fromUtf8(caption));
    option->setObjectName(QString::fromUtf8(name));
    return option;
}

} // namespace

// Widgets are built first and signals connected next. SelectMode then runs after the toggled
// connections exist, so its signal sets the extra angles' visibility. ReloadRecords(false) loads
// the first saved record over the default texts, and UpdateSlope fills the run box once.
StructureScreen::StructureScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("结构"));
    setWindowTitle(QStringLiteral("Quorvane--结构物计算"));

    auto* heading = new QLabel(QStringLiteral("Quorvane--结构物及八字墙计算"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Inputs.
    m_station = ui::NamedNumberBox(QStringLiteral("PK"), ui::NumberBox::Sign::Signed);
    m_skew = Box("PJ", "90");
    m_leftEnd = Box("PJJ", "90");
    m_rightEnd = Box("PJJJ", "90");
    m_turn = Box("PJJJJ", "30");
    m_leftWingLine = Box("PJ1");
    m_rightWingLine = Box("PJ2");
    m_left = Box("A1");
    m_right = Box("B1");
    m_leftWing = Box("c1");
    m_rightWing = Box("d1");
    m_width = Box("E1");
    auto* inputs = new QGroupBox(QStringLiteral("结构参数"));
    auto* inputGrid = new QGridLayout(inputs);
    const std::pair<const char*, ui::NumberBox*> rows[] = { { "结构桩号", m_station }, { "斜交角α", m_skew },
        { "斜做角β", m_leftEnd }, { "γ", m_rightEnd }, { "八字墙转角θ", m_turn }, { "八墙夹角δ", m_leftWingLine },
        { "八墙夹角ε", m_rightWingLine }, { "左距a", m_left }, { "右距b", m_right }, { "八字墙左距c", m_leftWing },
        { "八字墙右距d", m_rightWing }, { "涵宽e", m_width } };
    // Four of the twelve rows are the DoubleSkew-only angles, and each adds its label and its box,
    // so `extra` ends at exactly 8, the size of m_extraAngles.
    std::size_t extra = 0;
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        auto* label = new QLabel(QString::fromUtf8(rows[row].first));
        inputGrid->addWidget(label, row, 0);
        inputGrid->addWidget(rows[row].second, row, 1);
        const ui::NumberBox* box = rows[row].second;
        // Compares pointers, so a row matches only if it holds that very box.
        if (box == m_leftEnd || box == m_rightEnd || box == m_leftWingLine || box == m_rightWingLine) {
            m_extraAngles[extra++] = label;
            m_extraAngles[extra++] = rows[row].second;
        }
    }

    m_square = Option("ZZ", "斜交正做");
    m_skewCut = Option("XZ", "斜交斜做");
    m_doubleSkew = Option("XX", "斜交斜斜做");
    auto* modes = new QGroupBox(QStringLiteral("斜交方式"));
    auto* modeRow = new QHBoxLayout(modes);
    for (QRadioButton* option : { m_square, m_skewCut, m_doubleSkew }) {
        modeRow->addWidget(option);
        // Reads Mode() rather than the signal's checked flag, so whichever button's toggle
        // arrives, visibility follows the option that is now checked.
        connect(option, &QRadioButton::toggled, this, [this] {
            for (QWidget* widget : m_extraAngles)
                widget->setVisible(Mode() == StructureMode::DoubleSkew);
        });
    }

    // Outputs.
    m_x0 = ui::ResultBox(QStringLiteral("X0"));
    m_y0 = ui::ResultBox(QStringLiteral("Y0"));
    m_z0 = ui::ResultBox(QStringLiteral("Z0"));
    m_azimuth = ui::ResultBox(QStringLiteral("TX"));
    auto* outputs = new QGroupBox(QStringLiteral("计算结果"));
    auto* outputGrid = new QGridLayout(outputs);
    const std::pair<const char*, QLineEdit*> centre[]
        = { { "设计中桩X", m_x0 }, { "设计中桩Y", m_y0 }, { "设计中桩Z", m_z0 }, { "设计中桩M", m_azimuth } };
    // Lays the four centre boxes out two per row. For example, i = 3 puts its label at row 1,
    // column 3 and its box at row 1, columns 4–5.
    for (int i = 0; i < 4; ++i) {
        FitCoordinates(centre[i].second);
        outputGrid->addWidget(new QLabel(QString::fromUtf8(centre[i].first)), i / 2, (i % 2) * 3);
        outputGrid->addWidget(centre[i].second, i / 2, (i % 2) * 3 + 1, 1, 2);
    }
    // Row 2 holds the column headings above both pairs of X/Y box columns (1–2 and 4–5).
    outputGrid->addWidget(new QLabel(QStringLiteral("X坐标")), 2, 1);
    outputGrid->addWidget(new QLabel(QStringLiteral("Y坐标")), 2, 2);
    outputGrid->addWidget(new QLabel(QStringLiteral("X坐标")), 2, 4);
    outputGrid->addWidget(new QLabel(QStringLiteral("Y坐标")), 2, 5);
    // Barrel points on the left, wing-wall points 1 to 6 on the right.
    const char* const captions[] = { "左前", "左中", "左后", "右前", "右中", "右后", "1", "2", "3", "4", "5", "6" };
    // Point i goes to row 3 + i % 6, in column 0 for the barrel points (i < 6) and in column 3 for
    // the wing points. Its X and Y boxes are m_points[2i] and m_points[2i+1]. For example, i = 7
    // (wing point 2) sits at row 4, with boxes 14 and 15 in columns 4 and 5.
    for (std::size_t i = 0; i < kStructurePointBoxes.size(); ++i) {
        const int row = 3 + static_cast<int>(i % 6);
        const int column = i < 6 ? 0 : 3;
        outputGrid->addWidget(new QLabel(QString::fromUtf8(captions[i])), row, column);
        for (std::size_t k = 0; k < 2; ++k) {
            m_points[2 * i + k] = ui::ResultBox(Text(kStructurePointBoxes[i][k]));
            FitCoordinates(m_points[2 * i + k]);
            outputGrid->addWidget(m_points[2 * i + k], row, column + 1 + static_cast<int>(k));
        }
    }

    // The record list.
    m_records = new QComboBox;
    m_records->setObjectName(QStringLiteral("Combo1"));
    // Sizes the list for at least 24 characters of a record line.
    m_records->setMinimumContentsLength(24);
    // Shows the chosen record's 1-based position out of the count; LoadRecord writes it.
    m_position = ui::NamedLabel(QStringLiteral("Label7"));
    m_range = ui::NamedLabel(QStringLiteral("Label19"));
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(new QLabel(QStringLiteral("结构项目")));
    listRow->addWidget(m_records, 1);
    listRow->addWidget(m_position);
    listRow->addWidget(m_range);

    // The slope tool.
    m_height = Box("Text1", "1");
    m_ratio = Box("Text2", "1.5");
    m_slopeAngle = Box("Text3", "120");
    m_run = ui::ResultBox(QStringLiteral("Text4"));
    auto* slope = new QGroupBox(QStringLiteral("坡长计算"));
    auto* slopeGrid = new QGridLayout(slope);
    const std::pair<const char*, QLineEdit*> slopeRows[]
        = { { "高  差", m_height }, { "坡  比", m_ratio }, { "夹  角", m_slopeAngle }, { "平斜长", m_run } };
    for (int row = 0; row < 4; ++row) {
        slopeGrid->addWidget(new QLabel(QString::fromUtf8(slopeRows[row].first)), row, 0);
        slopeGrid->addWidget(slopeRows[row].second, row, 1);
    }

    auto* note = new QLabel(
        QStringLiteral("注:所有角度格式为D.MMSS;a.b为通道的左右轴线长度;c.d为通道轴线方向八字墙长度;e为通道垂直宽度"));
    note->setWordWrap(true);

    auto* calculate = ui::NamedButton(QStringLiteral("计算"), QStringLiteral("计算(&A)"));
    auto* addRecord = ui::NamedButton(QStringLiteral("记录"));
    auto* editRecords = ui::NamedButton(QStringLiteral("数据"));
    auto* save = ui::NamedButton(QStringLiteral("保存"), QStringLiteral("保存(&S)"));
    auto* drawPlan = ui::NamedButton(QStringLiteral("平面展图"));
    // DrawPlan dereferences m_context.cad, so the button is only enabled when the context has one.
    drawPlan->setEnabled(m_context.cad != nullptr);
    auto* view = ui::NamedButton(QStringLiteral("查看"), QStringLiteral("查看(&E)"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"), QStringLiteral("退出(&Q)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { calculate, addRecord, editRecords, save, drawPlan, view, quit })
        buttons->addWidget(button);
    ui::PressOnEnter(calculate,
        { m_station, m_skew, m_leftEnd, m_rightEnd, m_turn, m_leftWingLine, m_rightWingLine, m_left, m_right,
            m_leftWing, m_rightWing, m_width });

    auto* left = new QVBoxLayout;
    left->addWidget(inputs);
    left->addWidget(modes);
    left->addWidget(slope);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(outputs);
    right->addWidget(note);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(listRow);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // activated fires on the user's choice only, not on setCurrentIndex, which is why
    // ReloadRecords calls LoadRecord itself.
    connect(m_records, &QComboBox::activated, this, &StructureScreen::LoadRecord);
    connect(calculate, &QPushButton::clicked, this, &StructureScreen::Calculate);
    connect(addRecord, &QPushButton::clicked, this, &StructureScreen::AddRecord);
    connect(editRecords, &QPushButton::clicked, this, [this] { m_context.services.user.EditTextFile(RecordFile()); });
    connect(save, &QPushButton::clicked, this, &StructureScreen::Save);
    connect(drawPlan, &QPushButton::clicked, this, &StructureScreen::DrawPlan);
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(ui::ToFsPath(m_context.workspace.ResultFolder())); });
    connect(quit, &QPushButton::clicked, this, &StructureScreen::AskToQuit);
    // The static_casts give the initializer list one element type. They also show that NumberBox
    // derives from QLineEdit, which Std() relies on as well.
    for (QLineEdit* box :
        { static_cast<QLineEdit*>(m_height), static_cast<QLineEdit*>(m_ratio), static_cast<QLineEdit*>(m_slopeAngle) })
        connect(box, &QLineEdit::textChanged, this, &StructureScreen::UpdateSlope);

    // No option is checked yet, so this emits toggled and hides the DoubleSkew-only angles.
    SelectMode(StructureMode::Skew);
    m_range->setText(Text(StructureRangeLabel(m_context.mxk, m_context.services.user)));
    ReloadRecords(false);
    UpdateSlope();
}

std::filesystem::path StructureScreen::RecordFile() const
{
    return ui::ToFsPath(m_context.workspace.ParameterFile(Text(kStructureRecordFileName)));
}

// Falls back to DoubleSkew whenever neither the Skew nor the Square option is checked.
StructureMode StructureScreen::Mode() const
{
    if (m_skewCut->isChecked())
        return StructureMode::Skew;
    return m_square->isChecked() ? StructureMode::Square : StructureMode::DoubleSkew;
}

void StructureScreen::SelectMode(StructureMode mode)
{
    QRadioButton* option = mode == StructureMode::Skew ? m_skewCut
        : mode == StructureMode::Square                ? m_square
                                                       : m_doubleSkew;
    option->setChecked(true); // its toggled signal shows or hides the extra angles
}

// The order of the texts must follow the field order of the StructureInputs aggregate.
StructureInputs StructureScreen::Inputs() const
{
    return { Std(m_station), Std(m_skew), Std(m_leftEnd), Std(m_rightEnd), Std(m_turn), Std(m_leftWingLine),
        Std(m_rightWingLine), Std(m_left), Std(m_right), Std(m_leftWing), Std(m_rightWing), Std(m_width), Mode() };
}

// The mode is selected after the texts, and its toggled signal then updates the extra angles'
// visibility.
void StructureScreen::ShowInputs(const StructureInputs& in)
{
    const std::pair<QLineEdit*, const std::string*> boxes[] = { { m_station, &in.station }, { m_skew, &in.skew },
        { m_leftEnd, &in.leftEnd }, { m_rightEnd, &in.rightEnd }, { m_turn, &in.turn },
        { m_leftWingLine, &in.leftWingLine }, { m_rightWingLine, &in.rightWingLine }, { m_left, &in.left },
        { m_right, &in.right }, { m_leftWing, &in.leftWing }, { m_rightWing, &in.rightWing }, { m_width, &in.width } };
    for (const auto& [box, text] : boxes)
        box->setText(QString::fromStdString(*text));
    SelectMode(in.mode);
}

void StructureScreen::ReloadRecords(bool chooseLast)
{
    // Clears the list first, so an unreadable file leaves it empty while the input boxes keep
    // their texts.
    m_records->clear();
    const std::optional<std::vector<std::string>> lines = ReadStructureRecords(RecordFile());
    if (!lines)
        return;
    for (const std::string& line : *lines)
        m_records->addItem(QString::fromStdString(line));
    // chooseLast shows the record at the end of the reloaded list; otherwise the first record is
    // shown.
    if (m_records->count() > 0) {
        const int index = chooseLast ? m_records->count() - 1 : 0;
        m_records->setCurrentIndex(index);
        LoadRecord(index);
    }
}

void StructureScreen::LoadRecord(int index)
{
    ShowInputs(ParseStructureRecord(m_records->itemText(index).toStdString()));
    // For example, index 2 in a list of 5 shows "3/5".
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_records->count()));
}

void StructureScreen::Calculate()
{
    ShowCalculation(RunStructureCalculation(Inputs(), m_context.mxk, m_context.services.user));
}

void StructureScreen::ShowCalculation(const StructureCalculation& s)
{
    // The centre boxes change only when the computation shows a centre. The point boxes are always
    // overwritten, even by a failed run.
    if (s.centreShown) {
        m_x0->setText(QString::fromStdString(s.x0));
        m_y0->setText(QString::fromStdString(s.y0));
        m_z0->setText(QString::fromStdString(s.z0));
        m_azimuth->setText(QString::fromStdString(s.azimuth));
    }
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_points[i]->setText(QString::fromStdString(s.texts[i]));
    // A run that did not finish clears m_last, so Save then falls back to the station box.
    m_last = s.computed ? std::optional(s) : std::nullopt;
}

void StructureScreen::AddRecord()
{
    const RecordOutcome outcome = RunAddStructureRecord(Inputs(), RecordFile(), m_context.services.user);
    // Reloads only when the outcome asks for it, then shows the record at the end of the list.
    if (outcome.reload)
        ReloadRecords(true);
}

void StructureScreen::Save()
{
    // Saves the texts as the boxes now hold them, in m_points order, including any edits made by
    // hand.
    std::array<std::string, 24> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = Std(m_points[i]);
    // After a finished computation, the table is named from that computation's station even if the
    // station box has changed since.
    const double station = m_last ? m_last->stationM : m_station->value();
    RunSaveStructureTable(station, m_context.mxk.StationPrefix(), texts,
        ui::ToFsPath(m_context.workspace.ResultFolder()), m_context.services.user);
}

void StructureScreen::DrawPlan()
{
    // Passes a list of one structure, and only the first result returned is shown.
    const StructurePlanOutcome outcome = RunStructurePlan({ Inputs() }, m_context.mxk, *m_context.cad,
        ui::ToFsPath(m_context.workspace.PlanDrawingPath()), m_context.services.user);
    if (!outcome.calculations.empty())
        ShowCalculation(outcome.calculations.front());
}

void StructureScreen::UpdateSlope()
{
    const SlopeOutcome outcome = RunSlope(Std(m_height), Std(m_ratio), Std(m_slopeAngle), m_context.services.user);
    m_run->setText(QString::fromStdString(outcome.run));
    // Putting the default angle back emits textChanged again, so UpdateSlope reruns with that
    // angle.
    if (outcome.angleReset)
        m_slopeAngle->setText(Text(kSlopeDefaultAngle));
}

void StructureScreen::AskToQuit()
{
    // Closes the screen only when the user confirms.
    if (m_context.services.user.AskOkCancel(kQuitTitle, kQuitQuestion))
        close();
}

} // namespace qv::earthwork
