/*
 * Builds the 结构构 window and hands its boxes to the calculator functions. Each press of 计算 reads
 * all eight input boxes and the ZZ choice afresh and rewrites all eight result boxes. 保存 reads the
 * result boxes back as they stand at that moment, so the saved table follows the boxes rather than
 * the last computation. 查看 opens the same data-folder path that 保存 writes.
 */
#include "earthwork/structure_calculator_screen.h"

#include "earthwork/structure_geometry.h"
#include "project/app_context.h"
#include "ui/fs_path.h"
#include "ui/screen_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::earthwork {

StructureCalculatorScreen::StructureCalculatorScreen(project::AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("结构构"));
    setWindowTitle(QStringLiteral("计算结构坐标"));

    auto* heading = new QLabel(QStringLiteral("计算结构"));
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // The box order matches the field order of CornerInputs, which Calculate relies on when it
    // builds the inputs by index.
    const char* const inputNames[] = { "X0", "Y0", "TX", "PJ", "A1", "B1", "c1", "d1" };
    const char* const inputCaptions[]
        = { "结构中心X", "结构中心Y", "结构切线角", "右 夹 角α", "左距a", "右距b", "前距c", "后距d" };
    auto* inputs = new QGroupBox(QStringLiteral("结构参数"));
    auto* inputGrid = new QGridLayout(inputs);
    for (int i = 0; i < 8; ++i) {
        m_inputs[i] = ui::NamedNumberBox(QString::fromUtf8(inputNames[i]), ui::NumberBox::Sign::Signed);
        inputGrid->addWidget(new QLabel(QString::fromUtf8(inputCaptions[i])), i, 0);
        inputGrid->addWidget(m_inputs[i], i, 1);
    }
    // PJ starts at 90, the axis square to the road: sin α = 1 and u − π/2 = t, so both modes give
    // the same corners.
    m_inputs[3]->setText(QStringLiteral("90"));

    m_skewCut = new QRadioButton(QStringLiteral("斜交斜做"));
    m_skewCut->setObjectName(QStringLiteral("XZ"));
    m_square = new QRadioButton(QStringLiteral("斜交正做"));
    m_square->setObjectName(QStringLiteral("ZZ"));
    // Only m_square is read, so squareEnds stays false unless ZZ is chosen.
    m_skewCut->setChecked(true);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(m_skewCut);
    modeRow->addWidget(m_square);
    inputGrid->addLayout(modeRow, 8, 0, 1, 2);

    const char* const cornerCaptions[] = { "左前", "左后", "右前", "右后" };
    auto* outputs = new QGroupBox(QStringLiteral("结构坐标"));
    auto* outputGrid = new QGridLayout(outputs);
    outputGrid->addWidget(new QLabel(QStringLiteral("X坐标")), 0, 1);
    outputGrid->addWidget(new QLabel(QStringLiteral("Y坐标")), 0, 2);
    for (int i = 0; i < 4; ++i) {
        outputGrid->addWidget(new QLabel(QString::fromUtf8(cornerCaptions[i])), i + 1, 0);
        // X goes at index 2i and Y at 2i+1, the order of CornerCalculation::texts, so Calculate
        // and Save copy the boxes by plain index.
        m_corners[2 * i] = ui::ResultBox(QStringLiteral("X%1").arg(i + 1));
        m_corners[2 * i + 1] = ui::ResultBox(QStringLiteral("Y%1").arg(i + 1));
        outputGrid->addWidget(m_corners[2 * i], i + 1, 1);
        outputGrid->addWidget(m_corners[2 * i + 1], i + 1, 2);
    }
    outputGrid->setRowStretch(5, 1);

    auto* note = new QLabel(QStringLiteral("注:a.b为通道的左右轴线长度;c.d为通道轴线与前后的垂直宽度;角度D.MS"));
    note->setWordWrap(true);

    auto* calculate = ui::NamedButton(QStringLiteral("计算"), QStringLiteral("计算(&A)"));
    auto* save = ui::NamedButton(QStringLiteral("保存"), QStringLiteral("保存(&S)"));
    auto* view = ui::NamedButton(QStringLiteral("查看"), QStringLiteral("查看(&E)"));
    auto* quit = ui::NamedButton(QStringLiteral("退出"), QStringLiteral("退出(&Q)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { calculate, save, view, quit })
        buttons->addWidget(button);
    ui::PressOnEnter(calculate, { m_inputs.begin(), m_inputs.end() });

    auto* columns = new QHBoxLayout;
    columns->addWidget(inputs);
    columns->addWidget(outputs, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(columns);
    layout->addWidget(note);
    layout->addLayout(buttons);

    connect(calculate, &QPushButton::clicked, this, &StructureCalculatorScreen::Calculate);
    connect(save, &QPushButton::clicked, this, &StructureCalculatorScreen::Save);
    // Opens TablePath, the path RunSaveCornerTable writes, whether or not a table has been saved
    // yet.
    connect(view, &QPushButton::clicked, this, [this] { m_context.services.user.OpenFile(TablePath()); });
    connect(quit, &QPushButton::clicked, this, &StructureCalculatorScreen::AskToQuit);
}

std::filesystem::path StructureCalculatorScreen::TablePath() const
{
    return ui::ToFsPath(m_context.workspace.DataRoot()) / std::string(kCornerTableName);
}

void StructureCalculatorScreen::Calculate()
{
    std::array<std::string, 8> typed;
    for (std::size_t i = 0; i < typed.size(); ++i)
        typed[i] = m_inputs[i]->text().toStdString();
    const CornerInputs inputs { typed[0], typed[1], typed[2], typed[3], typed[4], typed[5], typed[6], typed[7],
        m_square->isChecked() };
    const CornerCalculation result = RunCornerCalculation(inputs, m_context.services.user);
    // This copy also runs on a refusal: the refused result's texts are default-empty, so a gap or
    // a bad angle clears the previous corners.
    for (std::size_t i = 0; i < m_corners.size(); ++i)
        m_corners[i]->setText(QString::fromStdString(result.texts[i]));
}

void StructureCalculatorScreen::Save()
{
    std::array<std::string, 8> texts;
    // Whatever the boxes hold now is saved, including empty texts when nothing was computed or the
    // last computation was refused.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = m_corners[i]->text().toStdString();
    // The returned path is dropped, and the screen changes nothing whether the write succeeded or
    // not.
    RunSaveCornerTable(texts, ui::ToFsPath(m_context.workspace.DataRoot()), m_context.services.user);
}

void StructureCalculatorScreen::AskToQuit()
{
    // The window closes only on OK. Cancel leaves every box as it was.
    if (m_context.services.user.AskOkCancel(kQuitTitle, kQuitQuestion))
        close();
}

} // namespace qv::earthwork
