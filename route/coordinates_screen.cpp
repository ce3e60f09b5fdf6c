/*
 * Builds the 正反 screen as two groups side by side, forward and inverse, each with input boxes,
 * result boxes and its own calculate and close buttons. A calculate press reads the number boxes,
 * hands them to CoordinateForward or CoordinateInverse and writes the returned texts into the
 * result boxes, replacing what was there. Widgets carry the object names Text1 to Text12 and
 * Command1 to Command4.
 */
#include "route/coordinates_screen.h"

#include "route/coordinates.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace qv::route {

namespace {

ui::NumberBox* SignedBox(const char* name)
{
    // Every input box is signed, so negative values can be typed.
    return ui::NamedNumberBox(QString::fromUtf8(name), ui::NumberBox::Sign::Signed);
}

// A group of labelled boxes, one a row, with its calculate and close buttons under them.
QGroupBox* Group(const QString& title, const std::vector<std::pair<QString, QWidget*>>& rows, QPushButton* calculate,
    QPushButton* close)
{
    auto* group = new QGroupBox(title);
    auto* grid = new QGridLayout(group);
    ui::AddLabelledRows(grid, rows);
    // The buttons take the row just below the last labelled row, across both columns.
    const int row = static_cast<int>(rows.size());
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(calculate);
    buttons->addWidget(close);
    grid->addLayout(buttons, row, 0, 1, 2);
    // The empty row after the buttons takes the spare height, keeping the rows at the top.
    grid->setRowStretch(row + 1, 1);
    return group;
}

} // namespace

CoordinatesScreen::CoordinatesScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("正反"));
    setWindowTitle(QStringLiteral("坐标正反算"));

    m_forwardX1 = SignedBox("Text1");
    m_forwardY1 = SignedBox("Text2");
    m_distance = SignedBox("Text3");
    m_azimuth = SignedBox("Text4");
    // The azimuth box shows its D.MMSS format both as placeholder and as tooltip.
    m_azimuth->setPlaceholderText(QStringLiteral("格式:D.MMSS"));
    m_azimuth->setToolTip(QStringLiteral("格式:D.MMSS"));
    m_forwardX2 = ui::ResultBox(QStringLiteral("Text5"));
    m_forwardY2 = ui::ResultBox(QStringLiteral("Text6"));
    m_inverseX1 = SignedBox("Text7");
    m_inverseY1 = SignedBox("Text8");
    m_inverseX2 = SignedBox("Text9");
    m_inverseY2 = SignedBox("Text10");
    m_inverseDistance = ui::ResultBox(QStringLiteral("Text11"));
    m_inverseAzimuth = ui::ResultBox(QStringLiteral("Text12"));

    auto* forward = ui::NamedButton(QStringLiteral("Command1"), QStringLiteral("计算"));
    auto* forwardClose = ui::NamedButton(QStringLiteral("Command2"), QStringLiteral("退出"));
    auto* inverse = ui::NamedButton(QStringLiteral("Command3"), QStringLiteral("计算"));
    auto* inverseClose = ui::NamedButton(QStringLiteral("Command4"), QStringLiteral("退出"));
    // Enter in any of the four forward inputs presses the forward 计算 button; the inverse group has
    // no such binding.
    ui::PressOnEnter(forward, { m_forwardX1, m_forwardY1, m_distance, m_azimuth });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Group(QStringLiteral("坐标正算"),
        { { QStringLiteral("A点坐标X1："), m_forwardX1 }, { QStringLiteral("A点坐标Y1："), m_forwardY1 },
            { QStringLiteral("B点距离I："), m_distance }, { QStringLiteral("B点方位角"), m_azimuth },
            { QStringLiteral("B点坐标X2："), m_forwardX2 }, { QStringLiteral("B点坐标Y2："), m_forwardY2 } },
        forward, forwardClose));
    layout->addWidget(Group(QStringLiteral("坐标反算"),
        { { QStringLiteral("A点坐标X1："), m_inverseX1 }, { QStringLiteral("A点坐标Y1："), m_inverseY1 },
            { QStringLiteral("B点坐标X2："), m_inverseX2 }, { QStringLiteral("B点坐标Y2："), m_inverseY2 },
            { QStringLiteral("两点距离I："), m_inverseDistance }, { QStringLiteral("A点方位角J"), m_inverseAzimuth } },
        inverse, inverseClose));

    connect(forward, &QPushButton::clicked, this, &CoordinatesScreen::Forward);
    connect(inverse, &QPushButton::clicked, this, &CoordinatesScreen::Inverse);
    // Either 退出 button closes the whole screen, not just its group.
    connect(forwardClose, &QPushButton::clicked, this, &QWidget::close);
    connect(inverseClose, &QPushButton::clicked, this, &QWidget::close);
}

void CoordinatesScreen::Forward()
{
    // The boxes' values go straight in; no range check is made here.
    const ForwardTexts b
        = CoordinateForward(m_forwardX1->value(), m_forwardY1->value(), m_distance->value(), m_azimuth->value());
    m_forwardX2->setText(QString::fromStdString(b.x));
    m_forwardY2->setText(QString::fromStdString(b.y));
}

void CoordinatesScreen::Inverse()
{
    const InverseTexts bearing
        = CoordinateInverse(m_inverseX1->value(), m_inverseY1->value(), m_inverseX2->value(), m_inverseY2->value());
    // The distance text already ends in "m" when it reaches the box.
    m_inverseDistance->setText(QString::fromStdString(bearing.distance));
    m_inverseAzimuth->setText(QString::fromStdString(bearing.azimuth));
}

} // namespace qv::route
