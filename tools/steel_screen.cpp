/*
 * Builds the building-steel calculator. The round bar, tube and I-beam rows each fill their own
 * weight box. Whichever of those three changes last copies its text into the editable weight box
 * B4 of the quantity row, and any change of bundles, pieces, length or B4 runs ComputeTotal.
 * Changes ripple on: typing a bar diameter updates B1, then B4, then the total in B5. Empty inputs
 * leave the result boxes as they were.
 */
#include "tools/steel_screen.h"

#include "tools/steel.h"
#include "ui/key_filter.h"
#include "ui/screen_widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv::tools {

namespace {

/// Writes `text` into `box` when there is one; an empty input leaves the box as it is.
void ShowIfAny(QLineEdit* box, const std::optional<std::string>& text)
{
    if (text)
        box->setText(QString::fromStdString(*text));
}

} // namespace

// The layout reparents the widgets created here to the screen, so the pointers captured by value
// in the handlers below stay valid as long as the screen lives.
SteelScreen::SteelScreen(QWidget* parent) : QWidget(parent)
{
    using ui::NamedNumberBox;
    constexpr auto kSigned = ui::NumberBox::Sign::Signed;
    setObjectName(QStringLiteral("五金"));
    setWindowTitle(QStringLiteral("Quorvane-五金建材查询"));

    QLabel* heading = ui::HeadingLabel(QStringLiteral("五金建材查询与计算"));

    ui::NumberBox* barDiameter = NamedNumberBox(QStringLiteral("A1"), kSigned);
    ui::NumberBox* tubeDiameter = NamedNumberBox(QStringLiteral("A2"), kSigned);
    ui::NumberBox* tubeWall = NamedNumberBox(QStringLiteral("A3"), kSigned);
    auto* profiles = new QComboBox;
    profiles->setObjectName(QStringLiteral("Combo1"));
    for (const IBeamProfile& profile : IBeamProfiles())
        profiles->addItem(ui::ToQString(profile.name));
    profiles->setPlaceholderText(QStringLiteral("工字钢型号"));
    // No profile is chosen at first, so the placeholder shows and B3 stays empty.
    profiles->setCurrentIndex(-1);
    // A profile is picked from the list only: typed characters do not search it.
    ui::InstallKeyFilter(profiles, [](int) { return 0; });
    QLineEdit* barWeight = ui::ResultBox(QStringLiteral("B1"));
    QLineEdit* tubeWeight = ui::ResultBox(QStringLiteral("B2"));
    QLineEdit* beamWeight = ui::ResultBox(QStringLiteral("B3"));
    // Bundles, pieces and length start at 1, so a weight per metre alone gives the tonnage of one
    // metre: 11.261 kg/m shows 0.011.
    m_bundles = NamedNumberBox(QStringLiteral("A4"), kSigned, QStringLiteral("1"));
    m_pieces = NamedNumberBox(QStringLiteral("A5"), kSigned, QStringLiteral("1"));
    m_length = NamedNumberBox(QStringLiteral("A6"), kSigned, QStringLiteral("1"));
    // B4 is a plain editable box rather than a result box, so a weight per metre can also be typed
    // in.
    m_weight = new QLineEdit;
    m_weight->setObjectName(QStringLiteral("B4"));
    m_total = ui::ResultBox(QStringLiteral("B5"));

    auto* grid = new QGridLayout;
    const auto caption = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    grid->addWidget(caption("圆  钢"), 0, 0);
    grid->addWidget(caption("直径(mm)"), 0, 1);
    grid->addWidget(barDiameter, 0, 2);
    grid->addWidget(caption("延米重量(kg/m)"), 0, 5);
    grid->addWidget(barWeight, 0, 6);
    grid->addWidget(caption("圆  管"), 1, 0);
    grid->addWidget(caption("直径(mm)"), 1, 1);
    grid->addWidget(tubeDiameter, 1, 2);
    grid->addWidget(caption("壁厚(mm)"), 1, 3);
    grid->addWidget(tubeWall, 1, 4);
    grid->addWidget(caption("延米重量(kg/m)"), 1, 5);
    grid->addWidget(tubeWeight, 1, 6);
    grid->addWidget(caption("工字钢"), 2, 0);
    // The profile list spans columns 1 to 4, the width of the diameter and wall boxes in the rows
    // above.
    grid->addWidget(profiles, 2, 1, 1, 4);
    grid->addWidget(caption("延米重量(kg/m)"), 2, 5);
    grid->addWidget(beamWeight, 2, 6);
    grid->addWidget(caption("捆数"), 3, 0);
    grid->addWidget(m_bundles, 3, 1);
    grid->addWidget(caption("根数"), 3, 2);
    grid->addWidget(m_pieces, 3, 3);
    grid->addWidget(caption("长度(m)"), 4, 0);
    grid->addWidget(m_length, 4, 1);
    grid->addWidget(caption("延米重量(kg/m)"), 4, 2);
    grid->addWidget(m_weight, 4, 3);
    grid->addWidget(caption("总重量(T)"), 4, 5);
    grid->addWidget(m_total, 4, 6);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);

    connect(barDiameter, &QLineEdit::textChanged, this,
        [=] { ShowIfAny(barWeight, RoundBarWeight(ui::FilledValue(barDiameter))); });
    const auto tube
        = [=] { ShowIfAny(tubeWeight, TubeWeight(ui::FilledValue(tubeDiameter), ui::FilledValue(tubeWall))); };
    connect(tubeDiameter, &QLineEdit::textChanged, this, tube);
    connect(tubeWall, &QLineEdit::textChanged, this, tube);
    connect(profiles, &QComboBox::currentIndexChanged, this, [=](int index) {
        // The index is -1 when nothing is selected, and then the beam weight is left as it is.
        if (index >= 0)
            beamWeight->setText(ui::ToQString(IBeamProfiles()[static_cast<std::size_t>(index)].weightText));
    });
    // The row calculated last feeds the quantity row.
    for (QLineEdit* weight : { barWeight, tubeWeight, beamWeight })
        connect(weight, &QLineEdit::textChanged, m_weight, &QLineEdit::setText);
    // B4 gets its text from B1, B2 or B3 through setText, and that change runs ComputeTotal just
    // as a change of bundles, pieces or length does.
    for (QLineEdit* input : std::initializer_list<QLineEdit*> { m_bundles, m_pieces, m_length, m_weight })
        connect(input, &QLineEdit::textChanged, this, &SteelScreen::ComputeTotal);
}

void SteelScreen::ComputeTotal()
{
    // The weight is passed as raw text, so a typed weight works as well as a computed one;
    // TotalWeight reads its leading number.
    ShowIfAny(m_total,
        TotalWeight(ui::FilledValue(m_bundles), ui::FilledValue(m_pieces), ui::FilledValue(m_length),
            m_weight->text().toStdString()));
}

} // namespace qv::tools
