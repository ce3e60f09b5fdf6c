/*
 * Builds the 支座桩基 window: one line edit per pad-and-pile box, a record list read from the record
 * file, a lock switch and four buttons. The boxes' texts go unchanged to the bridge functions for
 * saving and drawing. Texts gathers every box into a PadPileTexts, which SaveRecord and Draw both
 * pass on, and Load fills the boxes back from a chosen record line. After a successful save,
 * SaveRecord lists the file again and loads its last line. Draw marks the CAD connection busy and
 * disables m_busyControls for the whole run, writing progress into the station, number and
 * position boxes.
 */
#include "bridge/pad_pile_screen.h"

#include "bridge/screen_parts.h"
#include "drawing/cad_connection.h"
#include "drawing/plan_drawing_open.h"
#include "engine/text.h"
#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/key_filter.h"
#include "ui/screen_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::bridge {

namespace {

using B = PadPileBox;

// The a and b boxes accept several values separated by ";", so they are plain line edits with a
// key filter rather than number boxes.
constexpr B kListBoxes[] = { B::A1, B::B1, B::A2, B::B2 };
/// The boxes that turn grey when locked.
constexpr B kGreyBoxes[] = { B::J1, B::A1, B::B1, B::c1, B::d1, B::J2, B::A2, B::B2, B::d2 };

// QString::fromStdString reads the bytes as UTF-8, which matches the Chinese texts the bridge
// functions return.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

/// The keys of the a and b lists: digits, ".", "+", "-", ";", Backspace and Enter.
int FilterListKey(int keyCode)
{
    // ";" is let through before the signed-number filter decides every other key, because it
    // separates the list entries.
    if (keyCode == ';')
        return keyCode;
    return engine::FilterSignedNumberKey(keyCode);
}

} // namespace

// The boxes are created first, in record order, so the layout, the connections and the opening
// state below can reach each one through m_boxes.
PadPileScreen::PadPileScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("支座桩基"));
    setWindowTitle(QStringLiteral("桥梁支座垫石和群桩基础计算"));

    // The loop index doubles as the PadPileBox value, so m_boxes[i] matches boxes[i] of
    // PadPileTexts, and Texts and Load can copy by index.
    for (std::size_t i = 0; i < kPadPileBoxCount; ++i) {
        const QString name = QString::fromLatin1(kPadPileBoxNames[i]);
        const auto box = static_cast<B>(i);
        // KM holds a name and the four list boxes hold ";" lists, so these take free text; every
        // other box is a number box.
        if (box == B::KM || std::find(std::begin(kListBoxes), std::end(kListBoxes), box) != std::end(kListBoxes)) {
            m_boxes[i] = new QLineEdit;
            m_boxes[i]->setObjectName(name);
        } else {
            // Only the start and end stations KQ and KZ may be negative; every other number box is
            // unsigned.
            const bool signedBox = box == B::KQ || box == B::KZ;
            m_boxes[i]
                = ui::NamedNumberBox(name, signedBox ? ui::NumberBox::Sign::Signed : ui::NumberBox::Sign::Unsigned);
        }
    }
    // The a and b boxes are plain line edits, so FilterListKey is the only key check they get.
    for (const B b : kListBoxes)
        ui::InstallKeyFilter(m_boxes[static_cast<std::size_t>(b)], FilterListKey);
    const auto box = [this](B b) { return m_boxes[static_cast<std::size_t>(b)]; };
    // Both skews α start at 90 until a record is loaded; Load overwrites them with the record's
    // texts.
    box(B::J1)->setText(QStringLiteral("90"));
    box(B::J2)->setText(QStringLiteral("90"));

    m_records = new QComboBox;
    m_records->setObjectName(QStringLiteral("Combo1"));
    m_records->setMinimumContentsLength(30);
    m_recordPosition = ui::NamedLabel(QStringLiteral("Label7"));
    m_range = ui::NamedLabel(QStringLiteral("Label19"));
    m_lock = new QCheckBox(QStringLiteral("锁定数据"));
    m_lock->setObjectName(QStringLiteral("Check1"));
    auto* bridge = new QGroupBox(QStringLiteral("桥梁"));
    auto* bridgeGrid = new QGridLayout(bridge);
    bridgeGrid->addWidget(new QLabel(QStringLiteral("项 目")), 0, 0);
    bridgeGrid->addWidget(m_records, 0, 1, 1, 3);
    bridgeGrid->addWidget(m_recordPosition, 0, 4);
    bridgeGrid->addWidget(m_lock, 0, 5);
    AddBoxRow(bridgeGrid, 1,
        { { QStringLiteral("项目名称"), box(B::KM) }, { QStringLiteral("起点桩号"), box(B::KQ) },
            { QStringLiteral("终点桩号"), box(B::KZ) } });
    AddBoxRow(
        bridgeGrid, 2, { { QStringLiteral("墩 间 距"), box(B::KJ) }, { QStringLiteral("起始序号"), box(B::KX) } });
    bridgeGrid->addWidget(m_range, 2, 4, 1, 2);

    m_pads = new QCheckBox(QStringLiteral("支座垫石"));
    m_pads->setObjectName(QStringLiteral("Check2"));
    auto* pads = new QGroupBox;
    auto* padGrid = new QGridLayout(pads);
    padGrid->addWidget(m_pads, 0, 0, 1, 2);
    AddBoxRow(padGrid, 1,
        { { QStringLiteral("斜交α"), box(B::J1) }, { QStringLiteral("偏距a"), box(B::A1) },
            { QStringLiteral("心轴b"), box(B::B1) } });
    AddBoxRow(padGrid, 2, { { QStringLiteral("石宽c"), box(B::c1) }, { QStringLiteral("石长d"), box(B::d1) } });

    m_piles = new QCheckBox(QStringLiteral("群桩基础"));
    m_piles->setObjectName(QStringLiteral("Check3"));
    auto* piles = new QGroupBox;
    auto* pileGrid = new QGridLayout(piles);
    pileGrid->addWidget(m_piles, 0, 0, 1, 2);
    AddBoxRow(pileGrid, 1,
        { { QStringLiteral("斜交α"), box(B::J2) }, { QStringLiteral("偏距a"), box(B::A2) },
            { QStringLiteral("心轴b"), box(B::B2) } });
    AddBoxRow(pileGrid, 2, { { QStringLiteral("桩径d"), box(B::d2) } });
    pileGrid->addWidget(new QLabel(QStringLiteral("(桩直径m)")), 2, 2, 1, 2);

    auto* note = new QLabel(
        QStringLiteral("注:单位m.偏距a和心轴b可以输入批量数据,必须用\";\"分号隔开,a和b数据个数必须一一对应。"));
    note->setWordWrap(true);

    m_station = ui::ResultBox(QStringLiteral("QZH"));
    m_number = ui::ResultBox(QStringLiteral("QXH"));
    m_position = ui::ResultBox(QStringLiteral("DZH"));
    m_positionCaption = ui::NamedLabel(QStringLiteral("DZ"));
    m_positionCaption->setText(QStringLiteral("垫石群基"));
    auto* progress = new QGridLayout;
    AddBoxRow(progress, 0, { { QStringLiteral("桥梁桩号"), m_station }, { QStringLiteral("桥梁序号"), m_number } });
    progress->addWidget(m_positionCaption, 0, 4);
    progress->addWidget(m_position, 0, 5);

    auto* save = ui::NamedButton(QStringLiteral("记录数据"));
    auto* data = ui::NamedButton(QStringLiteral("查看数据"));
    auto* draw = ui::NamedButton(QStringLiteral("平面展图"));
    // The button stays off without a CAD connection; Draw checks m_context.cad again before using
    // it.
    draw->setEnabled(m_context.cad != nullptr);
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    auto* buttons = new QHBoxLayout;
    for (QWidget* button : { save, data, draw, quit })
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bridge);
    layout->addWidget(pads);
    layout->addWidget(piles);
    layout->addWidget(note);
    layout->addLayout(progress);
    layout->addLayout(buttons);
    // The record list and the lock switch sit inside the bridge group, so disabling that group
    // keeps them out of reach during a drawing run as well.
    m_busyControls = { bridge, pads, piles, save, data, draw, quit };

    // The start station appears in the station result box with the prefix "K" as soon as it is
    // typed, before any drawing.
    connect(box(B::KQ), &QLineEdit::textChanged, this, [this](const QString& text) {
        m_station->setText(Text(PierStationText(engine::NumericValue(text.toStdString()), "K")));
    });
    // QComboBox emits activated only when the user picks an item, so Load's own setCurrentIndex
    // does not call Load again.
    connect(m_records, &QComboBox::activated, this, &PadPileScreen::Load);
    connect(m_lock, &QCheckBox::toggled, this, &PadPileScreen::ApplyLock);
    connect(save, &QPushButton::clicked, this, &PadPileScreen::SaveRecord);
    connect(data, &QPushButton::clicked, this, [this] {
        m_context.services.user.EditTextFile(ui::ToFsPath(m_context.workspace.ParameterFile(kPadPileRecordFileName)));
    });
    connect(draw, &QPushButton::clicked, this, &PadPileScreen::Draw);
    connect(quit, &QPushButton::clicked, this, &PadPileScreen::Quit);

    // Opening: locked, both kinds chosen, the alignment's range, the records.
    m_lock->setChecked(true);
    ApplyLock();
    m_pads->setChecked(true);
    m_piles->setChecked(true);
    // Label19 keeps its empty text when AlignmentRangeLabel returns nothing.
    if (const auto label = AlignmentRangeLabel(m_context.mxk, m_context.mxk.StationPrefix(), m_context.services.user))
        m_range->setText(Text(*label));
    // When the record file has no lines, the boxes keep their defaults, with 90 in J1 and J2.
    ListRecords();
    if (m_records->count() > 0)
        Load(0);
}

// Each box's text is copied exactly as it stands, empty or not; checking is left to the Run
// functions that receive the texts.
PadPileTexts PadPileScreen::Texts() const
{
    PadPileTexts texts;
    for (std::size_t i = 0; i < kPadPileBoxCount; ++i)
        texts.boxes[i] = m_boxes[i]->text().toStdString();
    return texts;
}

// Each line of the record file becomes one item, and the item text stays the raw line that Load
// later parses.
void PadPileScreen::ListRecords()
{
    m_records->clear();
    for (const std::string& line :
        ReadRecordLines(ui::ToFsPath(m_context.workspace.ParameterFile(kPadPileRecordFileName))))
        m_records->addItem(Text(line));
}

void PadPileScreen::Load(int index)
{
    // An out-of-range index, such as -1 from Load(count() - 1) on an empty list, leaves the boxes
    // and the position label unchanged.
    if (index < 0 || index >= m_records->count())
        return;
    m_records->setCurrentIndex(index);
    const PadPileTexts texts = ParsePadPileRecord(m_records->itemText(index).toStdString());
    for (std::size_t i = 0; i < kPadPileBoxCount; ++i)
        m_boxes[i]->setText(Text(texts.boxes[i]));
    // The position is shown 1-based against the item count: index 2 of 5 records reads "3/5".
    m_recordPosition->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_records->count()));
}

// Every box becomes read-only when the switch is on. Only kGreyBoxes also go through SetBoxOpen,
// so the bridge boxes KM, KQ, KZ, KJ and KX lock without changing their look.
void PadPileScreen::ApplyLock()
{
    const bool open = !m_lock->isChecked();
    for (QLineEdit* box : m_boxes)
        box->setReadOnly(!open);
    for (const B b : kGreyBoxes)
        SetBoxOpen(m_boxes[static_cast<std::size_t>(b)], open);
}

// When the record is refused or not written, nothing changes. Otherwise the list is read again
// from the file, and its last line is loaded so the boxes show that entry.
void PadPileScreen::SaveRecord()
{
    if (!RunSavePadPileRecord(
            Texts(), ui::ToFsPath(m_context.workspace.ParameterFile(kPadPileRecordFileName)), m_context.services.user))
        return;
    ListRecords();
    Load(m_records->count() - 1);
}

// Returns at once without a CAD connection or while RefuseWhileDrawing reports a drawing under
// way; that function receives the user port.
void PadPileScreen::Draw()
{
    if (!m_context.cad || drawing::RefuseWhileDrawing(*m_context.cad, m_context.services.user))
        return;
    // The busy mark and the disabled controls are both const locals, so they stay in force until
    // Draw returns, after RunPadPileDrawing finishes.
    const drawing::CadBusyMark drawing(*m_context.cad);
    const ui::DisabledWhileBusy busy(m_busyControls);
    // PierCounter writes into the station and number boxes; its formatter turns 3 done of 12 into
    // "3/12".
    PierCounter counter(m_station, m_number, m_context.services,
        [](std::int64_t done, std::int64_t total) { return QStringLiteral("%1/%2").arg(done).arg(total); });
    const DrawingPlaces places { m_context.mxk, *m_context.cad, ui::ToFsPath(m_context.workspace.PlanDrawingPath()),
        ui::ToFsPath(m_context.workspace.ResultFolder()) };
    // raised makes the window come forward only once per run, on the first progress report, and
    // stay put for the later ones.
    bool raised = false;
    // The two switches pass on whether to draw pads, piles or both, and the last argument is the
    // progress callback.
    RunPadPileDrawing(Texts(), { m_pads->isChecked(), m_piles->isChecked() }, places, m_context.services.user, counter,
        [&](const char* caption, std::size_t position, std::size_t count) {
            // The CAD window came forward when the drawing was opened; this screen shows the progress.
            if (!std::exchange(raised, true)) {
                raise();
                activateWindow();
            }
            // The caption arrives as UTF-8 bytes, and the position is shown against its count,
            // such as "4/9".
            m_positionCaption->setText(QString::fromUtf8(caption));
            m_position->setText(QStringLiteral("%1/%2").arg(position).arg(count));
        });
}

void PadPileScreen::Quit()
{
    // The window closes only when the user confirms with OK; Cancel leaves it open with its boxes
    // unchanged.
    if (m_context.services.user.AskOkCancel(kQuitTitle, kQuitQuestion))
        close();
}

} // namespace qv::bridge
