/*
 * Tests the horizontal-curve editor's logic and the three parameter-editor screens against a
 * temporary project. Texts are set in boxes found by objectName, buttons are clicked or Enter is
 * pressed, and then the parameter files, box texts, position label and last message are checked.
 * EditorFixture seeds parameter files before a screen opens and reads them back as GBK lines. Its
 * fake services record messages and launcher calls instead of showing dialogs or starting
 * programs. Steps within a test depend on their order, since each append changes the boxes the
 * next step starts from.
 */
#include "project/cross_section_editor_screen.h"
#include "project/horizontal_curve_editor.h"
#include "project/horizontal_curve_editor_screen.h"
#include "project/vertical_curve_editor_screen.h"

#include "tests/support/screen_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace qv::project {
namespace {

using testsupport::Click;
using testsupport::Find;

// A project whose parameter files are `parameterFiles` (none by default), and its files by name.
struct EditorFixture : testsupport::ScreenFixture {
    // Writes the given files (name to lines) into the project's parameter folder before any screen
    // is built, so a screen opened afterwards lists them.
    explicit EditorFixture(const std::map<QString, QStringList>& parameterFiles = {})
        : ScreenFixture(parameterFiles) { }
    // Full path of a parameter file in the fixture's workspace. Lines reads that file back one
    // line per entry, decoded as GBK.
    QString File(const char* name) const { return workspace.ParameterFile(QString::fromUtf8(name)); }
    QStringList Lines(const char* name) const { return testsupport::ReadGbkLines(File(name)); }
};

// Every helper below finds its text box by objectName through this lookup.
QLineEdit* Box(QWidget& screen, const char* name)
{
    return Find<QLineEdit>(screen, name);
}

// Sets the named boxes in the order given, converting each text from UTF-8.
void Fill(QWidget& screen, const std::vector<std::pair<const char*, const char*>>& texts)
{
    for (const auto& [name, text] : texts)
        Box(screen, name)->setText(QString::fromUtf8(text));
}

// Gathers the named boxes' texts in the order given, so one comparison checks several boxes at
// once.
QStringList BoxTexts(QWidget& screen, std::initializer_list<const char*> names)
{
    QStringList texts;
    for (const char* name : names)
        texts << Box(screen, name)->text();
    return texts;
}

// ---- Horizontal-curve editor: logic ----------------------------------------------------------

ElementTexts Element(std::initializer_list<const char*> texts)
{
    // Copies the texts into consecutive positions starting at 0. The tests always pass seven
    // texts, one for each element box.
    ElementTexts boxes;
    std::size_t i = 0;
    for (const char* text : texts)
        boxes[i++] = text;
    return boxes;
}

TEST(HorizontalCurveEditor, ComputesTheSpiralRadiusFromA)
{
    // L = 60, A = 150: a complete spiral A²/L = 375; ending in a circle of 500: 500·22500/(22500 − 30000).
    const struct {
        const char* name;
        ElementTexts boxes;
        std::optional<ElementBox> target;
        const char* text;
    } cases[] = {
        { "complete spiral", Element({ "100", "160", "0", "0", "0", "0150", "0" }), kStartRadius, "375" },
        { "towards a circle", Element({ "100", "160", "0", "0", "0", "0150", "500" }), kStartRadius, "-1500" },
        { "A in the end radius", Element({ "160", "100", "0", "0", "0", "500", "0150" }), kEndRadius, "-1500" },
        // A left turn: computed with |R| and given R's sign, the mirror image of the right turn.
        { "towards a left circle", Element({ "100", "160", "0", "0", "0", "0150", "-500" }), kStartRadius, "1500" },
        { "A 100 towards a left circle", Element({ "0", "30", "0", "0", "0", "0100", "-300" }), kStartRadius, "-3000" },
        { "radius beyond 1000000 m", Element({ "0", "60", "0", "0", "0", "0150", "375.001" }), kStartRadius, "0" },
        { "no A-marker", Element({ "100", "160", "0", "0", "0", "150", "0" }), std::nullopt, "" },
        { "A without the other radius", Element({ "100", "160", "0", "0", "0", "0150", "" }), std::nullopt, "" },
        { "no length", Element({ "100", "100.0", "0", "0", "0", "0150", "0" }), std::nullopt, "" },
    };
    // A marker is a radius text that starts with 0 and is not zero, such as 0150 for A = 150. The
    // computed radius goes into the box that held the marker. In the left case with A 100, L = 30
    // and |R| = 300 give 300·10000/(10000 − 9000) = 3000, which takes R's sign to become −3000.
    // With R = 375.001 the denominator is 22500 − 22500.06, so the radius is about −1.4e8; that is
    // beyond 1000000 m, and the text is 0.
    for (const auto& c : cases) {
        const auto radius = SpiralRadiusFromA(c.boxes);
        // A case that expects no radius must get none, and the test stops there before the target
        // and text are read.
        ASSERT_EQ(radius.has_value(), c.target.has_value()) << c.name;
        if (radius) {
            EXPECT_EQ(radius->target, *c.target) << c.name;
            EXPECT_EQ(radius->text, c.text) << c.name;
        }
    }
}

TEST(HorizontalCurveEditor, ChecksAnElementBeforeItIsAppended)
{
    // A complete element with a length of 100 passes. An empty end station, or two equal station
    // texts, gives no length and is refused. A marker left in the end-radius box (080) gets its
    // own message.
    EXPECT_EQ(ElementProblem(Element({ "0", "100", "1000", "2000", "90", "0", "0" })), nullptr);
    EXPECT_STREQ(ElementProblem(Element({ "0", "", "1000", "2000", "90", "0", "0" })), kElementMissingText);
    EXPECT_STREQ(ElementProblem(Element({ "100", "100", "1000", "2000", "90", "0", "0" })), kElementMissingText);
    // Different texts of the same station give an element of no length.
    EXPECT_STREQ(ElementProblem(Element({ "100", "100.0", "1000", "2000", "90", "0", "0" })), kElementMissingText);
    EXPECT_STREQ(ElementProblem(Element({ "0", "100", "1000", "2000", "90", "0", "080" })), kAMarkerLeftText);
    EXPECT_TRUE(IsAMarker("0.5"));
    // 0 alone is not a marker, and a leading minus keeps -080 from being one.
    EXPECT_FALSE(IsAMarker("0"));
    EXPECT_FALSE(IsAMarker("-080"));
}

// ---- Horizontal-curve editor: screen ---------------------------------------------------------

TEST(HorizontalCurveEditorScreen, AppendsAsTypedAndPreparesTheNextElement)
{
    EditorFixture f;
    HorizontalCurveEditorScreen screen(f.context);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("平曲线参数编辑"));
    // With no parameter file at opening, 输入 starts ticked.
    EXPECT_TRUE(Find<QCheckBox>(screen, "Check1")->isChecked()); // no file yet: input mode
    EXPECT_EQ(Box(screen, "MMM")->toolTip(), QStringLiteral("格式:D.MMSS"));

    // The first element is a straight of 100 m at azimuth 90 from (1000, 2000).
    Fill(screen,
        { { "KK1", "0" }, { "KK2", "100" }, { "XXX", "1000" }, { "YYY", "2000" }, { "MMM", "90" }, { "BBB", "0" },
            { "CCC", "0" } });
    Click(screen, "添加计算");
    EXPECT_EQ(f.Lines("平曲线参数.txt"), QStringList { QStringLiteral("0,100,1000,2000,90,0,0") });
    // After the append, the next element starts at the old end station, at the computed end point
    // (1000, 2100), shown to four decimals. The end radius 0 moves into the start radius. The end
    // station and end radius are emptied for typing.
    EXPECT_EQ(BoxTexts(screen, { "KK1", "KK2", "XXX", "YYY", "MMM", "BBB", "CCC" }),
        (QStringList { "100", "", "1000.0000", "2100.0000", "90", "0", "" }));
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("添加计算完毕！"));
    // Label8 shows the listed element's position over the count of stored elements.
    EXPECT_EQ(Find<QLabel>(screen, "Label8")->text(), QStringLiteral("1/1"));

    // A left arc of radius 300 over 94.24778 m (a tenth of its circle) turns the azimuth from 90 to
    // 72 degrees; the whole-degree snap absorbs the length's rounding.
    Fill(screen, { { "KK2", "194.24778" }, { "MMM", "90" }, { "BBB", "-300" }, { "CCC", "-300" } });
    QTest::keyClick(Box(screen, "CCC"), Qt::Key_Return); // Enter presses 添加计算
    EXPECT_EQ(Box(screen, "MMM")->text(), QStringLiteral("72"));
    EXPECT_EQ(Box(screen, "KK1")->text(), QStringLiteral("194.24778"));
    EXPECT_EQ(Box(screen, "BBB")->text(), QStringLiteral("-300"));
    EXPECT_EQ(f.Lines("平曲线参数.txt").size(), 2);
    // The count grows to 2, but in input mode the list stays on the first element.
    EXPECT_EQ(Find<QLabel>(screen, "Label8")->text(), QStringLiteral("1/2"));

    // Without 输入 the first element fills the boxes after adding.
    Find<QCheckBox>(screen, "Check1")->setChecked(false);
    Fill(screen, { { "KK2", "300" }, { "BBB", "0" }, { "CCC", "0" } });
    Click(screen, "添加计算");
    // The boxes now show stored element 1 (0, 100, 1000) instead of what was typed.
    EXPECT_EQ(BoxTexts(screen, { "KK1", "KK2", "XXX" }), (QStringList { "0", "100", "1000" }));
}

TEST(HorizontalCurveEditorScreen, RefusesIncompleteElementsAndWritesNothing)
{
    EditorFixture f;
    HorizontalCurveEditorScreen screen(f.context);
    // 100 and 100.0 name the same station, so this element has no length and is refused with the
    // 错误提示 title.
    Fill(screen,
        { { "KK1", "100" }, { "KK2", "100.0" }, { "XXX", "1" }, { "YYY", "2" }, { "MMM", "0" }, { "BBB", "0" },
            { "CCC", "0" } });
    Click(screen, "添加计算");
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kElementMissingText));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    // Now the length is 60, but 0150 is still a marker in the start radius, so the element is
    // refused again. The file is never created.
    Fill(screen, { { "KK2", "160" }, { "BBB", "0150" } });
    Click(screen, "添加计算");
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kAMarkerLeftText));
    EXPECT_FALSE(QFile::exists(f.File("平曲线参数.txt")));

    // 参数A replaces the marker with 150²/60 = 375 and reports under the 提示 title.
    Click(screen, "参数A");
    EXPECT_EQ(Box(screen, "BBB")->text(), QStringLiteral("375"));
    EXPECT_EQ(f.services.messages.Last().text, QString::fromUtf8(kSmallRadiusDoneText));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("提示"));
}

TEST(HorizontalCurveEditorScreen, ListsStoredLinesIncludingShortHandEditedOnes)
{
    // The second stored line has only three fields, and the third starts with a space.
    EditorFixture f({ { QStringLiteral("平曲线参数.txt"),
        { QStringLiteral("0,100,1000,2000,90,0,0"), QStringLiteral("100,200, 1000") } } });
    HorizontalCurveEditorScreen screen(f.context);
    EXPECT_FALSE(Find<QCheckBox>(screen, "Check1")->isChecked());
    EXPECT_EQ(Find<QLabel>(screen, "Label8")->text(), QStringLiteral("1/2"));
    EXPECT_EQ(Box(screen, "YYY")->text(), QStringLiteral("2000"));
    // Emitting activated(1) imitates picking the second entry in the list.
    emit Find<QComboBox>(screen, "Combo1")->activated(1);
    // Fields are shown exactly as stored, space included. Fields the line does not have give empty
    // boxes.
    EXPECT_EQ(BoxTexts(screen, { "KK1", "KK2", "XXX", "YYY", "CCC" }), (QStringList { "100", "200", " 1000", "", "" }));
    EXPECT_EQ(Find<QLabel>(screen, "Label8")->text(), QStringLiteral("2/2"));

    Click(screen, "查看线元");
    // The fake launcher records each request, so the test can check that the element file itself
    // was handed over for editing.
    ASSERT_EQ(f.services.launcher.calls.size(), 1u);
    EXPECT_EQ(f.services.launcher.calls[0].kind, testsupport::FakeLauncher::Kind::EditTextFile);
    EXPECT_EQ(f.services.launcher.calls[0].target, f.File("平曲线参数.txt"));

    // Without a program to hand the file to, the user is told where it is.
    f.services.launcher.succeed = false;
    Click(screen, "查看线元");
    EXPECT_EQ(f.services.messages.Last().text,
        QStringLiteral("无法打开：") + f.File("平曲线参数.txt") + QStringLiteral("，请在文件管理器中打开。"));
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("提示"));
}

TEST(HorizontalCurveEditorScreen, BoxesRefuseLetters)
{
    EditorFixture f;
    HorizontalCurveEditorScreen screen(f.context);
    // Key input goes through the box's filter: the letter is dropped, while digits, minus, dot and
    // plus are kept.
    QTest::keyClicks(Box(screen, "KK1"), QStringLiteral("-12a.5+"));
    EXPECT_EQ(Box(screen, "KK1")->text(), QStringLiteral("-12.5+"));
}

// ---- Vertical-curve and cross-section editors ------------------------------------------------

TEST(VerticalCurveEditorScreen, AppendsPointsAndEmptiesTheBoxesEitherWay)
{
    EditorFixture f;
    VerticalCurveEditorScreen screen(f.context);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("竖曲线参数编辑"));
    // An empty R counts as missing data. The boxes are emptied even though the point is refused,
    // and no file is created.
    Fill(screen, { { "K", "0" }, { "H", "100" }, { "R", "" } });
    Click(screen, "添加数据");
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("缺少数据，请检查数据的完整性！"));
    EXPECT_EQ(BoxTexts(screen, { "K", "H", "R" }), (QStringList { "", "", "" }));
    EXPECT_FALSE(QFile::exists(f.File("竖曲线参数.txt")));

    Fill(screen, { { "K", "0" }, { "H", "100.5" }, { "R", "0" } });
    Click(screen, "添加数据");
    Fill(screen, { { "K", "500" }, { "H", "110" }, { "R", "0" } });
    QTest::keyClick(Box(screen, "R"), Qt::Key_Return); // Enter presses 添加数据
    // Points are stored as typed, one K,H,R line each, in the order they were added.
    EXPECT_EQ(f.Lines("竖曲线参数.txt"), (QStringList { "0,100.5,0", "500,110,0" }));
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("添加完毕！"));
    // 输入 was ticked (no file at opening): the boxes stay empty for the next point.
    EXPECT_EQ(BoxTexts(screen, { "K", "H", "R" }), (QStringList { "", "", "" }));
    // Label4 counts the two stored points while the list stays on the first.
    EXPECT_EQ(Find<QLabel>(screen, "Label4")->text(), QStringLiteral("1/2"));
}

TEST(VerticalCurveEditorScreen, KeepsThePointWhenItCannotBeStored)
{
    EditorFixture f;
    // A folder at the file's path makes the append fail. The screen must report the failure and
    // keep the typed point in the boxes for another try.
    QDir().mkpath(f.File("竖曲线参数.txt")); // a folder where the file should be
    VerticalCurveEditorScreen screen(f.context);
    Fill(screen, { { "K", "0" }, { "H", "100.5" }, { "R", "0" } });
    Click(screen, "添加数据");
    EXPECT_EQ(f.services.messages.Last().title, QStringLiteral("错误提示"));
    EXPECT_TRUE(f.services.messages.Last().text.startsWith(QStringLiteral("文件写入失败")))
        << f.services.messages.Last().text.toStdString();
    EXPECT_EQ(BoxTexts(screen, { "K", "H", "R" }), (QStringList { "0", "100.5", "0" }));
}

TEST(CrossSectionEditorScreen, AppendsWidthsAndSlopesToTheChosenSide)
{
    EditorFixture f;
    CrossSectionEditorScreen screen(f.context);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("横断面宽度横坡参数编辑"));
    EXPECT_TRUE(Find<QRadioButton>(screen, "左宽")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(screen, "左横")->isChecked());

    // With PL0 empty the station is missing, so the width is refused.
    Click(screen, "添加宽度");
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("缺少数据，至少需要桩号和一个变化值！"));
    Box(screen, "PL0")->setText(QStringLiteral("0"));
    Click(screen, "添加宽度");
    // PL1 to PL3 start with default texts, so only the station had to be given. The stored line
    // carries those defaults.
    EXPECT_EQ(f.Lines("左宽.txt"), QStringList { QStringLiteral("0,1,11.25,0.75") });
    EXPECT_EQ(f.services.messages.Last().text, QStringLiteral("添加完毕！"));
    EXPECT_EQ(Box(screen, "PL0")->text(), QStringLiteral("0")); // the boxes keep their texts

    Find<QRadioButton>(screen, "右横")->setChecked(true);
    // Empty slope boxes are written as empty fields. Only the file of the checked side is written.
    Fill(screen, { { "PI0", "500" }, { "PI1", "-2" }, { "PI2", "" }, { "PI3", "" } });
    Click(screen, "添加横坡");
    EXPECT_EQ(f.Lines("右横.txt"), QStringList { QStringLiteral("500,-2,,") });
    EXPECT_FALSE(QFile::exists(f.File("左横.txt")));

    QTest::keyClicks(Box(screen, "PL1"), QStringLiteral("-3"));
    // The minus is dropped, so typing -3 after the default 1 leaves 13.
    EXPECT_EQ(Box(screen, "PL1")->text(), QStringLiteral("13")); // widths refuse the sign
    Click(screen, "查看文件");
    ASSERT_EQ(f.services.launcher.calls.size(), 1u);
    // 查看文件 hands the whole parameter folder to the launcher, not a single file.
    EXPECT_EQ(f.services.launcher.calls[0].target, f.workspace.ParameterFolder());
}

} // namespace
} // namespace qv::project
