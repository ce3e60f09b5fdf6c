/*
 * Builds the 桥梁 window. It holds 21 input boxes in BridgeBox order, the record list, four input
 * groups and 44 result boxes named by PierBoxNames. Its buttons step from pier to pier, save
 * records, draw the whole bridge, open the result folder or open the 支座桩基 screen. m_current holds
 * the station of the shown pier: StartAtFirstPier resets it from KQ, Step moves it through
 * RunPierStep, and DrawBridge sets it to the last pier the run reached. Texts collects the boxes
 * and the pile-cap switch for every bridge call, and ApplyLocks decides which boxes can be edited
 * from the two switches.
 */
#include "bridge/pier_screen.h"

#include "bridge/bridge_drawing.h"
#include "bridge/cap_sketch.h"
#include "bridge/screen_parts.h"
#include "drawing/cad_connection.h"
#include "drawing/plan_drawing_open.h"
#include "engine/text.h"
#include "project/app_context.h"
#include "ui/fs_path.h"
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

using B = BridgeBox;

// The cap-beam and column boxes, which go through SetBoxOpen whenever the lock changes.
constexpr B kLockedBoxes[] = { B::J1, B::J2, B::J3, B::J4, B::A1, B::A2, B::B1, B::B2, B::c1, B::c2 };
// The pile-cap boxes are open only when the pile-cap switch is on and the lock is off.
constexpr B kPileCapBoxes[] = { B::J5, B::J6, B::J7, B::A3, B::B3, B::c3 };
// The bridge boxes only turn read-only when locked; they never go through SetBoxOpen.
constexpr B kPlainBoxes[] = { B::KM, B::KQ, B::KZ, B::KJ, B::KX };

// The conversion reads the std::string bytes as UTF-8.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

PierScreen::PierScreen(project::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("桥梁"));
    setWindowTitle(QStringLiteral("桥梁桩柱墩盖梁组计算"));

    // The loop index doubles as the BridgeBox value, so m_boxes[i] matches texts.boxes[i].
    for (std::size_t i = 0; i < kBridgeBoxCount; ++i) {
        const QString name = QString::fromLatin1(kBridgeBoxNames[i]);
        const auto box = static_cast<B>(i);
        if (box == B::KM) {
            m_boxes[i] = new QLineEdit;
            m_boxes[i]->setObjectName(name);
        } else {
            // Here the first number KX may also be negative, besides the start and end stations.
            const bool signedBox = box == B::KQ || box == B::KZ || box == B::KX;
            m_boxes[i]
                = ui::NamedNumberBox(name, signedBox ? ui::NumberBox::Sign::Signed : ui::NumberBox::Sign::Unsigned);
        }
    }
    // All seven skews start at 90, so an unloaded form never trips the 0° or 180° end-skew
    // refusal.
    for (const B box : { B::J1, B::J2, B::J3, B::J4, B::J5, B::J6, B::J7 })
        m_boxes[static_cast<std::size_t>(box)]->setText(QStringLiteral("90"));
    const auto box = [this](B b) { return m_boxes[static_cast<std::size_t>(b)]; };

    // The record list and the bridge.
    m_records = new QComboBox;
    m_records->setObjectName(QStringLiteral("Combo1"));
    m_records->setMinimumContentsLength(30);
    m_position = ui::NamedLabel(QStringLiteral("Label7"));
    m_range = ui::NamedLabel(QStringLiteral("Label19"));
    auto* bridge = new QGroupBox(QStringLiteral("桥梁"));
    auto* bridgeGrid = new QGridLayout(bridge);
    bridgeGrid->addWidget(new QLabel(QStringLiteral("项 目")), 0, 0);
    bridgeGrid->addWidget(m_records, 0, 1, 1, 3);
    bridgeGrid->addWidget(m_position, 0, 4);
    AddBoxRow(bridgeGrid, 1,
        { { QStringLiteral("项目名称"), box(B::KM) }, { QStringLiteral("起点桩号"), box(B::KQ) },
            { QStringLiteral("终点桩号"), box(B::KZ) } });
    AddBoxRow(
        bridgeGrid, 2, { { QStringLiteral("墩 间 距"), box(B::KJ) }, { QStringLiteral("起始序号"), box(B::KX) } });
    bridgeGrid->addWidget(m_range, 2, 4, 1, 2);

    auto* cap = new QGroupBox(QStringLiteral("盖梁"));
    auto* capGrid = new QGridLayout(cap);
    AddBoxRow(capGrid, 0,
        { { QStringLiteral("斜交α"), box(B::J1) }, { QStringLiteral("斜做β"), box(B::J2) },
            { QStringLiteral("斜做γ"), box(B::J3) } });
    AddBoxRow(capGrid, 1,
        { { QStringLiteral("中距a"), box(B::A1) }, { QStringLiteral("盖长b"), box(B::B1) },
            { QStringLiteral("盖度c"), box(B::c1) } });
    auto* capSketch = new CapSketch(QStringLiteral("盖梁"));
    capSketch->setObjectName(QStringLiteral("Picture1"));
    capGrid->addWidget(capSketch, 2, 0, 1, 6);
    capGrid->addWidget(new QLabel(QStringLiteral("注:a盖梁边偏距,b盖梁轴向长度;c盖梁垂直宽度")), 3, 0, 1, 6);

    auto* columns = new QGroupBox(QStringLiteral("墩柱"));
    auto* columnGrid = new QGridLayout(columns);
    AddBoxRow(columnGrid, 0, { { QStringLiteral("斜交α"), box(B::J4) }, { QStringLiteral("偏中距a"), box(B::A2) } });
    AddBoxRow(columnGrid, 1, { { QStringLiteral("柱间距b"), box(B::B2) }, { QStringLiteral("柱直径d"), box(B::c2) } });

    m_pileCap = new QCheckBox(QStringLiteral("承台"));
    m_pileCap->setObjectName(QStringLiteral("Check1"));
    auto* pileCap = new QGroupBox;
    auto* pileCapGrid = new QGridLayout(pileCap);
    pileCapGrid->addWidget(m_pileCap, 0, 0, 1, 2);
    AddBoxRow(pileCapGrid, 1,
        { { QStringLiteral("斜交α"), box(B::J5) }, { QStringLiteral("斜交β"), box(B::J6) },
            { QStringLiteral("斜交γ"), box(B::J7) } });
    AddBoxRow(pileCapGrid, 2,
        { { QStringLiteral("偏距a"), box(B::A3) }, { QStringLiteral("台长b"), box(B::B3) },
            { QStringLiteral("台宽c"), box(B::c3) } });
    auto* pileCapSketch = new CapSketch(QStringLiteral("承台"));
    pileCapSketch->setObjectName(QStringLiteral("Picture2"));
    pileCapGrid->addWidget(pileCapSketch, 3, 0, 1, 6);
    pileCapGrid->addWidget(new QLabel(QStringLiteral("注:a承台边偏距,b承台轴向长度;c承台垂直宽度")), 4, 0, 1, 6);

    // The pier.
    m_station = ui::ResultBox(QStringLiteral("QZH"));
    m_number = ui::ResultBox(QStringLiteral("QXH"));
    // m_pierBoxes keeps the order of PierBoxNames, which ShowPier relies on when it indexes by
    // PierBoxTexts. The map only places the boxes on the grid by name.
    std::map<std::string, QLineEdit*> pierBoxes;
    for (const std::string& name : PierBoxNames()) {
        m_pierBoxes.push_back(ui::ResultBox(Text(name)));
        pierBoxes[name] = m_pierBoxes.back();
    }
    // Wide enough for a national-grid coordinate and the azimuth text.
    const int resultWidth = m_station->fontMetrics().horizontalAdvance(QStringLiteral("3456789.0000WW"));
    for (QLineEdit* result : m_pierBoxes)
        result->setMinimumWidth(resultWidth);
    m_station->setMinimumWidth(resultWidth);
    auto* pier = new QGroupBox(QStringLiteral("计算结果"));
    auto* pierGrid = new QGridLayout(pier);
    AddBoxRow(pierGrid, 0, { { QStringLiteral("桥梁桩号"), m_station }, { QStringLiteral("桥梁序号"), m_number } });
    AddBoxRow(pierGrid, 1, { { QStringLiteral("中桩X"), pierBoxes["X0"] }, { QStringLiteral("Y"), pierBoxes["Y0"] } });
    AddBoxRow(pierGrid, 2,
        { { QStringLiteral("设计高程"), pierBoxes["Z0"] }, { QStringLiteral("方位角"), pierBoxes["M0"] } });
    int row = 3;
    // Box names count from first while captions count from labelFirst: pointRows("墩柱", 10, 4, 0)
    // puts 墩柱0# X beside X10 and Y10.
    const auto pointRows = [&](const QString& caption, int first, int count, int labelFirst) {
        for (int i = 0; i < count; ++i, ++row) {
            const std::string n = std::to_string(first + i);
            AddBoxRow(pierGrid, row,
                { { caption + QString::number(labelFirst + i) + QStringLiteral("# X"), pierBoxes["X" + n] },
                    { QStringLiteral("Y"), pierBoxes["Y" + n] } });
        }
    };
    pointRows(QStringLiteral("盖梁"), 1, 8, 1);
    pointRows(QStringLiteral("墩柱"), 10, 4, 0);
    pointRows(QStringLiteral("承台"), 21, 8, 1);

    // Buttons.
    m_lock = new QCheckBox(QStringLiteral("锁定"));
    m_lock->setObjectName(QStringLiteral("Check2"));
    auto* save = ui::NamedButton(QStringLiteral("记录"));
    auto* data = ui::NamedButton(QStringLiteral("数据"));
    auto* previous = ui::NamedButton(QStringLiteral("上一桩号"));
    auto* next = ui::NamedButton(QStringLiteral("下一桩号"));
    auto* draw = ui::NamedButton(QStringLiteral("平面展图保存数据"), QStringLiteral("平面展图\n保存数据"));
    // Drawing needs a CAD connection, and the pad-and-pile button below needs m_context.screens;
    // each stays disabled without it.
    draw->setEnabled(m_context.cad != nullptr);
    auto* view = ui::NamedButton(QStringLiteral("查看"), QStringLiteral("查看(&E)"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"), QStringLiteral("退出(&Q)"));
    auto* padPile = ui::NamedButton(QStringLiteral("支座桩基1"), QStringLiteral(" 支座垫石→ 群桩基础→"));
    padPile->setEnabled(m_context.screens != nullptr);
    auto* buttons = new QGridLayout;
    buttons->addWidget(m_lock, 0, 0);
    buttons->addWidget(save, 0, 1);
    buttons->addWidget(data, 0, 2);
    buttons->addWidget(previous, 1, 0);
    buttons->addWidget(next, 1, 1);
    buttons->addWidget(draw, 1, 2, 2, 1);
    buttons->addWidget(view, 2, 0);
    buttons->addWidget(quit, 2, 1);
    buttons->addWidget(padPile, 3, 0, 1, 3);

    auto* left = new QVBoxLayout;
    left->addWidget(bridge);
    left->addWidget(cap);
    left->addWidget(columns);
    left->addWidget(pileCap);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(pier);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    // m_lock sits in the button grid rather than in a group box, so it is listed on its own to be
    // disabled during a drawing run.
    m_busyControls = { bridge, cap, columns, pileCap, m_lock, save, data, previous, next, draw, quit, padPile };

    // Any change to the start station sends stepping back to the first pier.
    connect(box(B::KQ), &QLineEdit::textChanged, this, &PierScreen::StartAtFirstPier);
    // QComboBox emits activated only on a user's choice, so Load's own setCurrentIndex does not
    // call Load again.
    connect(m_records, &QComboBox::activated, this, &PierScreen::Load);
    connect(m_lock, &QCheckBox::toggled, this, &PierScreen::ApplyLocks);
    // Both switches feed ApplyLocks, because the pile-cap boxes depend on both.
    connect(m_pileCap, &QCheckBox::toggled, this, &PierScreen::ApplyLocks);
    connect(save, &QPushButton::clicked, this, &PierScreen::SaveRecord);
    connect(data, &QPushButton::clicked, this, [this] {
        m_context.services.user.EditTextFile(ui::ToFsPath(m_context.workspace.ParameterFile(kBridgeRecordFileName)));
    });
    // Previous and next share Step, which differs only in its forward flag.
    connect(previous, &QPushButton::clicked, this, [this] { Step(false); });
    connect(next, &QPushButton::clicked, this, [this] { Step(true); });
    connect(draw, &QPushButton::clicked, this, &PierScreen::DrawBridge);
    connect(view, &QPushButton::clicked, this,
        [this] { m_context.services.user.OpenFolder(ui::ToFsPath(m_context.workspace.ResultFolder())); });
    connect(quit, &QPushButton::clicked, this, &PierScreen::Quit);
    connect(padPile, &QPushButton::clicked, this, [this] { m_context.screens->Open(QStringLiteral("支座桩基")); });

    // Opening: locked, pile cap off, the alignment's range, the records.
    m_pileCap->setChecked(false);
    m_lock->setChecked(true);
    ApplyLocks();
    if (const auto label = AlignmentRangeLabel(m_context.mxk, m_context.mxk.StationPrefix(), m_context.services.user))
        m_range->setText(Text(*label));
    // When the file has no records, the boxes keep their defaults.
    ListRecords();
    if (m_records->count() > 0)
        Load(0);
}

BridgeTexts PierScreen::Texts() const
{
    BridgeTexts texts;
    for (std::size_t i = 0; i < kBridgeBoxCount; ++i)
        texts.boxes[i] = m_boxes[i]->text().toStdString();
    // The switch is read together with the boxes, so every call sees the pile cap as it is
    // currently shown.
    texts.pileCap = m_pileCap->isChecked();
    return texts;
}

void PierScreen::ListRecords()
{
    m_records->clear();
    for (const std::string& line :
        ReadRecordLines(ui::ToFsPath(m_context.workspace.ParameterFile(kBridgeRecordFileName))))
        m_records->addItem(Text(line));
}

void PierScreen::Load(int index)
{
    // An index such as -1 from Load(count() - 1) on an empty list is ignored.
    if (index < 0 || index >= m_records->count())
        return;
    m_records->setCurrentIndex(index);
    const BridgeTexts texts = ParseBridgeRecord(m_records->itemText(index).toStdString());
    for (std::size_t i = 0; i < kBridgeBoxCount; ++i)
        m_boxes[i]->setText(Text(texts.boxes[i]));
    // Setting the switch emits toggled only when its state changes, and that signal runs
    // ApplyLocks.
    m_pileCap->setChecked(texts.pileCap);
    // Also when KQ holds the same text as before: the current station goes back to the first pier.
    StartAtFirstPier();
    // Shown 1-based: index 0 of 3 reads "1/3". The number box is cleared because no pier has been
    // computed for this record yet.
    m_position->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_records->count()));
    m_number->clear();
}

void PierScreen::StartAtFirstPier()
{
    // The current station becomes KQ's numeric value. The station box shows it with the prefix
    // "K", while RunPierStep formats with the engine's StationPrefix.
    m_current = engine::NumericValue(m_boxes[static_cast<std::size_t>(B::KQ)]->text().toStdString());
    m_station->setText(Text(PierStationText(m_current, "K")));
}

void PierScreen::ApplyLocks()
{
    const bool locked = m_lock->isChecked();
    const bool pileCapOpen = m_pileCap->isChecked() && !locked;
    for (const B b : kPlainBoxes)
        m_boxes[static_cast<std::size_t>(b)]->setReadOnly(locked);
    // The lock changes both the editing and the look of these boxes, as SetBoxOpen applies them.
    for (const B b : kLockedBoxes)
        SetBoxOpen(m_boxes[static_cast<std::size_t>(b)], !locked);
    for (const B b : kPileCapBoxes)
        SetBoxOpen(m_boxes[static_cast<std::size_t>(b)], pileCapOpen);
}

// PierBoxTexts and m_pierBoxes both follow PierBoxNames order, so entry i of one fills box i of
// the other.
void PierScreen::ShowPier(const PierLayout& layout)
{
    const std::vector<std::string> texts = PierBoxTexts(layout);
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_pierBoxes[i]->setText(Text(texts[i]));
}

void PierScreen::Step(bool forward)
{
    // On refusal, RunPierStep has already shown the message, and m_current and every result box
    // stay as they were.
    const auto step = RunPierStep(Texts(), m_current, forward, m_context.mxk, m_context.services.user);
    const auto* done = std::get_if<PierStep>(&step);
    if (!done)
        return;
    // The new station is kept so that the next step starts from it.
    m_current = done->stationM;
    m_station->setText(Text(done->stationText));
    m_number->setText(Text(done->numberText));
    ShowPier(done->layout);
}

void PierScreen::SaveRecord()
{
    // When refused or not written, nothing changes; otherwise the re-read list's last line is
    // loaded, which also resets the current station to KQ.
    if (!RunSaveBridgeRecord(
            Texts(), ui::ToFsPath(m_context.workspace.ParameterFile(kBridgeRecordFileName)), m_context.services.user))
        return;
    ListRecords();
    Load(m_records->count() - 1);
}

void PierScreen::DrawBridge()
{
    // Returns without a CAD connection or while RefuseWhileDrawing reports a drawing under way.
    if (!m_context.cad || drawing::RefuseWhileDrawing(*m_context.cad, m_context.services.user))
        return;
    // The busy mark and the disabled controls are const locals, so they last until DrawBridge
    // returns.
    const drawing::CadBusyMark drawing(*m_context.cad);
    const ui::DisabledWhileBusy busy(m_busyControls);
    const BridgeTexts texts = Texts();
    // The counter labels each pier by number: with KX 5, the 3rd of 10 reads PierNumberText(7)
    // followed by "/10".
    const double firstNumber = engine::NumericValue(texts[B::KX]);
    PierCounter counter(m_station, m_number, m_context.services, [firstNumber](std::int64_t done, std::int64_t total) {
        return Text(PierNumberText(firstNumber + static_cast<double>(done - 1))) + QStringLiteral("/")
            + QString::number(total);
    });
    const DrawingPlaces places { m_context.mxk, *m_context.cad, ui::ToFsPath(m_context.workspace.PlanDrawingPath()),
        ui::ToFsPath(m_context.workspace.ResultFolder()) };
    RunBridgeDrawing(texts, places, m_context.services.user, counter);
    // Stepping goes on from the last pier the run showed.
    if (counter.Done() > 0) {
        const BridgeRequest request = ReadBridgeRequest(texts);
        // The last pier reached lies at the first station plus (done - 1) spacings: KQ 100,
        // spacing 30 and 4 done give 190.
        m_current = request.firstStationM + static_cast<double>(counter.Done() - 1) * request.spacingM;
    }
}

void PierScreen::Quit()
{
    // The window closes only when the user confirms with OK.
    if (m_context.services.user.AskOkCancel(kQuitTitle, kQuitQuestion))
        close();
}

} // namespace qv::bridge
