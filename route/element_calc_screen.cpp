/*
 * Builds the 单线元 screen: seven element boxes in file order, the wanted station and offset, three
 * result boxes and four buttons. Calculate gathers all texts into an ElementCalcRequest, runs
 * RunElementCalc with the context's engine and user port, and writes the radius texts back always
 * and the point only when computed. CopyToStart turns the computed point into the start of the
 * next element; ClearElement empties only the element boxes.
 */
#include "route/element_calc_screen.h"

#include "project/app_context.h"
#include "route/element_calc.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::route {

namespace {

ui::NumberBox* SignedBox(const char* name, const QString& text = {})
{
    // The optional text is the box's initial content.
    return ui::NamedNumberBox(QString::fromUtf8(name), ui::NumberBox::Sign::Signed, text);
}

QLabel* Note(const QString& text)
{
    auto* note = new QLabel(text);
    note->setWordWrap(true);
    return note;
}

} // namespace

ElementCalcScreen::ElementCalcScreen(project::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("单线元"));
    setWindowTitle(QStringLiteral("单条线元要素计算"));

    // names and labels follow the element's file order, which the request's indices use, and the
    // loop reads one entry of each per m_element box, so both need as many entries as m_element
    // holds.
    const char* names[] = { "KK1", "KK2", "XXX", "YYY", "MMM", "BBB", "CCC" };
    const QString labels[] = { QStringLiteral("起点桩号:"), QStringLiteral("终点桩号:"), QStringLiteral("起 点  X:"),
        QStringLiteral("起 点  Y:"), QStringLiteral("起方位角:"), QStringLiteral("起点半径:"),
        QStringLiteral("终点半径:") };
    auto* element = new QGroupBox(QStringLiteral("线元要素"));
    auto* elementGrid = new QGridLayout(element);
    for (std::size_t i = 0; i < m_element.size(); ++i) {
        m_element[i] = SignedBox(names[i]);
        elementGrid->addWidget(new QLabel(labels[i]), static_cast<int>(i), 0);
        elementGrid->addWidget(m_element[i], static_cast<int>(i), 1);
    }

    m_station = SignedBox("PK");
    // The offset starts at 0, so a press with only a station gives the point on the element
    // itself.
    m_offset = SignedBox("PD", QStringLiteral("0"));
    m_x = ui::ResultBox(QStringLiteral("Text2"));
    m_y = ui::ResultBox(QStringLiteral("Text3"));
    m_azimuth = ui::ResultBox(QStringLiteral("Text4"));
    auto* point = new QGroupBox(QStringLiteral("计算点"));
    auto* pointGrid = new QGridLayout(point);
    ui::AddLabelledRows(pointGrid,
        { { QStringLiteral("桩    号:"), m_station }, { QStringLiteral("边    距："), m_offset },
            { QStringLiteral("坐 标  X:"), m_x }, { QStringLiteral("坐 标  Y:"), m_y },
            { QStringLiteral("切方位角:"), m_azimuth } });
    // Row 5 is the first row after the five labelled rows; its stretch keeps them at the top.
    pointGrid->setRowStretch(5, 1);

    auto* calculate = ui::NamedButton(QStringLiteral("计算"));
    auto* next = ui::NamedButton(QStringLiteral("下一组"), QStringLiteral("←复制到左侧"));
    auto* clear = ui::NamedButton(QStringLiteral("清空"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"));
    // Enter in the station or offset box presses 计算.
    ui::PressOnEnter(calculate, { m_station, m_offset });

    auto* heading = ui::HeadingLabel(QStringLiteral("单线元数据计算"));

    auto* columns = new QHBoxLayout;
    columns->addWidget(element);
    columns->addWidget(point);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(calculate);
    buttons->addWidget(next);
    buttons->addWidget(clear);
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->addWidget(Note(QStringLiteral(
        "1.不完整缓和曲线，第一缓和曲线段，起点半径输入参数A(参数前加0，如A=34.5则输入034.50)，终点半径输入圆半径；"
        "第二缓和曲线起点半径输入圆半径，终点半径输入参数A(参数A前加0)")));
    layout->addWidget(Note(QStringLiteral("2.方位角格式:D.MMSS;半径左负右正，直线为0")));

    // The end station is also the station wanted, until the user types another.
    connect(m_element[project::kEndStation], &QLineEdit::textChanged, m_station, &QLineEdit::setText);
    connect(calculate, &QPushButton::clicked, this, &ElementCalcScreen::Calculate);
    connect(next, &QPushButton::clicked, this, &ElementCalcScreen::CopyToStart);
    connect(clear, &QPushButton::clicked, this, &ElementCalcScreen::ClearElement);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
}

void ElementCalcScreen::Calculate()
{
    ElementCalcRequest request;
    for (std::size_t i = 0; i < m_element.size(); ++i)
        request.element[i] = m_element[i]->text().toStdString();
    request.station = m_station->text().toStdString();
    request.offset = m_offset->text().toStdString();
    const ElementCalcOutcome outcome = RunElementCalc(request, m_context.mxk, m_context.services.user);
    // Radius boxes are rewritten every press: unchanged after a refusal, and after a conversion
    // they show the radius, so a second press reads a radius, not A.
    m_element[project::kStartRadius]->setText(QString::fromStdString(outcome.startRadius));
    m_element[project::kEndRadius]->setText(QString::fromStdString(outcome.endRadius));
    // A refused element leaves the previous results in place.
    if (!outcome.computed)
        return;
    m_x->setText(QString::fromStdString(outcome.x));
    m_y->setText(QString::fromStdString(outcome.y));
    m_azimuth->setText(QString::fromStdString(outcome.azimuth));
}

void ElementCalcScreen::CopyToStart()
{
    using namespace project;
    m_element[kStartStation]->setText(m_station->text());
    m_element[kStartX]->setText(m_x->text());
    m_element[kStartY]->setText(m_y->text());
    // The result box's angle text becomes D.MMSS text, the format the azimuth box takes.
    m_element[kStartAzimuth]->setText(QString::fromStdString(NextStartAzimuth(m_azimuth->text().toStdString())));
    // End station and radii belong to the next element and are emptied; clearing the end station
    // also empties the station box through its textChanged connection.
    for (const ElementBox box : { kEndStation, kStartRadius, kEndRadius })
        m_element[box]->clear();
}

void ElementCalcScreen::ClearElement()
{
    // Offset and results stay; the station box is emptied anyway through the end-station
    // connection.
    for (ui::NumberBox* box : m_element)
        box->clear();
}

} // namespace qv::route
