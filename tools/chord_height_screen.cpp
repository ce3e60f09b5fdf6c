/*
 * Lays out the arc chord-height calculator and keeps it live. The five option buttons pick a
 * ChordHeightMode, and ShowCaptions relabels A1 to A5 from CaptionsOf for that mode. Compute
 * passes the mode and the numbers in B1 and B2 to ComputeChordHeight, then writes each output that
 * comes back into B3 to B7. A change of option or of either input runs Compute, so the outputs
 * follow the last edit; an empty output leaves its box as it was.
 */
#include "tools/chord_height_screen.h"

#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::tools {

ChordHeightScreen::ChordHeightScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("弧弦高"));
    setWindowTitle(QStringLiteral("拱架圆心角对应的弧长弦长弦高计算"));

    QLabel* heading = ui::HeadingLabel(QStringLiteral("圆心角对应的弧长弦长弦高计算"));

    auto* options = new QGroupBox(QStringLiteral("计算选项"));
    auto* optionRow = new QHBoxLayout(options);
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        // Button i stands for mode i + 1, which relies on the enumerators running 1 to 5 in the
        // order of the options.
        const auto mode = static_cast<ChordHeightMode>(i + 1);
        m_options[i] = new QRadioButton(ui::ToQString(CaptionsOf(mode).option));
        m_options[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        optionRow->addWidget(m_options[i]);
        connect(m_options[i], &QRadioButton::toggled, this, [this](bool on) {
            // Switching options unchecks one button and checks another, so toggled fires twice;
            // only the newly checked button acts, which avoids relabelling and computing twice.
            if (!on)
                return;
            ShowCaptions();
            Compute();
        });
    }

    auto* grid = new QGridLayout;
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i] = ui::NamedLabel(QStringLiteral("A%1").arg(i + 1));
    m_first = ui::NamedNumberBox(QStringLiteral("B1"), ui::NumberBox::Sign::Signed);
    m_second = ui::NamedNumberBox(QStringLiteral("B2"), ui::NumberBox::Sign::Signed);
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
        m_outputs[i] = ui::ResultBox(QStringLiteral("B%1").arg(i + 3));
    const std::array<QLineEdit*, 7> boxes { m_first, m_second, m_outputs[0], m_outputs[1], m_outputs[2], m_outputs[3],
        m_outputs[4] };
    // Rows 0 to 4 pair the captions A1 to A5 with B1 to B5; rows 5 and 6 have fixed captions for
    // the segment and sector areas in B6 and B7.
    for (int row = 0; row < 7; ++row) {
        QLabel* label = row < 5 ? m_labels[static_cast<std::size_t>(row)]
                                : new QLabel(row == 5 ? QStringLiteral("弓型面积") : QStringLiteral("扇形面积"));
        grid->addWidget(label, row, 0);
        grid->addWidget(boxes[static_cast<std::size_t>(row)], row, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(options);
    layout->addLayout(grid);

    connect(m_first, &QLineEdit::textChanged, this, &ChordHeightScreen::Compute);
    connect(m_second, &QLineEdit::textChanged, this, &ChordHeightScreen::Compute);
    // The first option is chosen before any input exists: its captions show, nothing is computed.
    const QSignalBlocker quiet(m_options[0]);
    // The blocker mutes only m_options[0], and only until the constructor returns; without it the
    // handler connected above would already fill B3 to B7 from the two empty inputs.
    m_options[0]->setChecked(true);
    ShowCaptions();
}

ChordHeightMode ChordHeightScreen::Mode() const
{
    for (std::size_t i = 0; i < m_options.size(); ++i)
        if (m_options[i]->isChecked())
            return static_cast<ChordHeightMode>(i + 1);
    // Reached only if no button is checked; the first mode is the fallback.
    return ChordHeightMode::RadiusAngle;
}

void ChordHeightScreen::ShowCaptions()
{
    const ChordHeightCaptions& captions = CaptionsOf(Mode());
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(ui::ToQString(captions.labels[i]));
}

void ChordHeightScreen::Compute()
{
    const ChordHeightOutputs outputs = ComputeChordHeight(Mode(), m_first->value(), m_second->value());
    for (std::size_t i = 0; i < m_outputs.size(); ++i)
        if (outputs[i])
            m_outputs[i]->setText(QString::fromStdString(*outputs[i]));
}

} // namespace qv::tools
