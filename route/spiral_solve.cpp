/*
 * Solves one route element from the text of its seven input boxes, and keeps those inputs and a
 * report of the results in text files. RunSpiralSolve checks the six coordinate and radius boxes
 * and measures the chord between the two points. It then picks a case by the radii: both zero is a
 * straight, equal radii an arc, and any other pair goes to SpiralOf, with the start azimuth taken
 * from a trial run of the shared Mxk engine. Each check and each case shows its message on the
 * UserPort before the outcome is returned, so a caller only copies the outcome's boxes.
 * RunSpiralSaveData writes records in the layout that RunSpiralLoad splits again, and
 * RunSpiralSaveResult appends a free-text report.
 */
#include "route/spiral_solve.h"

#include "engine/mxk.h"
#include "engine/text.h"
#include "files/text_file.h"
#include "route/data_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace qv::route {

namespace {

using engine::NumericValue;

// Messages without a title show the application's title.
constexpr std::string_view kNoTitle;
constexpr const char* kKnownEmptyText = "缺少数据，已知数据“X1、Y1、R1、X2、Y2、R2”不能为空数据，必须全部输入！";
constexpr const char* kKnownNotNumberText = "已知数据“X1、Y1、R1、X2、Y2、R2”必须全部为“数字”，不能包含“文字或字母”";
constexpr const char* kStraightText = "直线！";
constexpr const char* kStraightCorrectedText = "您输入的起终点直线距离≠线元长度，已经帮您校正，请检查数据,重新计算！";
constexpr const char* kArcText = "输入的起终点半径相等，属于圆曲线>！";
constexpr const char* kArcCorrectedText = "您输入的曲线长≠圆弧长，已经帮您校正，请检查数据！";
constexpr const char* kChordBeyondDiameterText
    = "您输入的数据的玄长已超过圆直径长度，请检查您数据的真实存在性和正确性！";
constexpr const char* kLengthEmptyText = "已知数据“曲线长L”不能为空”";
constexpr const char* kLengthNotNumberText = "已知数据“曲线长L”必须全部为“数字”，不能包含“文字或字母”";
constexpr const char* kFromStraightText = " 完整缓和曲线！";
constexpr const char* kToStraightText = "完整缓和曲线！";
constexpr const char* kOppositeRadiiText = "输入的起终点半径，要不全为正，要不全为负！";
constexpr const char* kPartSpiralText = "不完整缓和曲线/卵形曲线/回旋曲线！";
constexpr const char* kChordBeyondLengthText = "您输入的数据的两点距离>线元长度，请检查您数据的真实性和存在性！";
constexpr const char* kSaveEmptyText = "保存的数据全为空，请输入数据后再保存！";
constexpr const char* kSaveEmptyTitle = "错误提示！";
constexpr const char* kDataSavedText = "数据保存完毕！";
constexpr const char* kLoadedText = "揪心参数导入完毕！";
constexpr const char* kResultSavedText = "计算结果保存完毕！";
constexpr const char* kNoRecordText = "揪心曲线参数数据为空，或者没有找到数据文件“揪心曲线参数.txt”！";
constexpr const char* kRecordLayoutText
    = "揪心曲线参数.txt的数据格式如下：\r\n  坐标X     坐标Y   半径R\r\nX1,Y1,R1\r\nX2,Y2,R2\r\nL";
constexpr const char* kRecordHeader = "  坐标X     坐标Y   半径R";
constexpr const char* kCredit = "Quorvane 测量计算 · 回旋曲线要素";
// Turn text of a straight, which puts the chord's own azimuth into both Q1 and Q2.
constexpr const char* kStraightTurn = "0°00′00.00″";
// Two arc lengths (or a chord and a length) closer than this are equal.
constexpr double kLengthTolerance = 0.001;

std::string Spaces(std::size_t n)
{
    return std::string(n, ' ');
}

// Radians to decimal degrees, e.g. π gives 180 and 0.2 gives about 11.459.
double Degrees(double radians)
{
    return radians * 180 / engine::kPi;
}
// A sign of 1 gives "+" and any other value, 0 included, gives "-", followed by the angle text of
// the degrees.
std::string TurnText(int sign, double degrees)
{
    return (sign == 1 ? "+" : "-") + engine::DegreesToAngleText(degrees);
}

// Only the six coordinate and radius boxes are required; L may stay empty because a straight or an
// arc takes its length from the chord.
bool AnyKnownEmpty(const SpiralInputs& in)
{
    return in.x1.empty() || in.y1.empty() || in.r1.empty() || in.x2.empty() || in.y2.empty() || in.r2.empty();
}

// A spiral between radii of one sign, or from or to a straight: its parameter and total turn (degrees).
struct SpiralShape {
    double parameter = 0;
    double turnDegrees = 0;
};

// Chooses the formula by the radii and shows the type message before returning; the caller has
// already excluded r1 == r2, so r1 - r2 is never 0 here.
std::optional<SpiralShape> SpiralOf(double r1, double r2, double length, engine::UserPort& user)
{
    if (r1 == 0 || r2 == 0) {
        user.Message(kNoTitle, r1 == 0 ? kFromStraightText : kToStraightText);
        // From or to a straight, e.g. r = 200 and L = 80 give A = √16000 ≈ 126.49 and a turn of 80
        // / 400 = 0.2 rad ≈ 11.459°.
        const double r = r1 == 0 ? r2 : r1;
        return SpiralShape { std::sqrt(std::fabs(r * length)), Degrees(std::fabs(length / (2 * r))) };
    }
    if (engine::SignOf(r1) != engine::SignOf(r2)) {
        user.Message("错误提示", kOppositeRadiiText);
        return std::nullopt;
    }
    user.Message(kNoTitle, kPartSpiralText);
    // With the example inputs (5400, 1800, 80): A = √(5400·1800·80 / 3600) = √216000 ≈ 464.76, and
    // the turn is 80/10800 + 80/3600 ≈ 0.02963 rad ≈ 1.698°.
    return SpiralShape { std::sqrt(std::fabs(r1 * r2 * length / (r1 - r2))),
        Degrees(std::fabs(length / (2 * r1)) + std::fabs(length / (2 * r2))) };
}

} // namespace

SpiralSolveOutcome RunSpiralSolve(const SpiralInputs& in, engine::Mxk& mxk, engine::UserPort& user)
{
    SpiralSolveOutcome outcome;
    SpiralResults& boxes = outcome.boxes;
    // L starts as typed, so every early return leaves the user's length in the box the screen
    // writes back, while A, O, Q1 and Q2 stay empty.
    boxes.length = in.length;
    if (AnyKnownEmpty(in)) {
        user.Message(kNoTitle, kKnownEmptyText);
        return outcome;
    }
    // The first box that is not number text stops the solve with a single message.
    for (const std::string* box : { &in.x1, &in.y1, &in.r1, &in.x2, &in.y2, &in.r2 }) {
        if (!engine::IsNumberText(*box)) {
            user.Message(kNoTitle, kKnownNotNumberText);
            return outcome;
        }
    }
    const double x1 = NumericValue(in.x1), y1 = NumericValue(in.y1), r1 = NumericValue(in.r1);
    const double x2 = NumericValue(in.x2), y2 = NumericValue(in.y2), r2 = NumericValue(in.r2);
    // The chord's azimuth fc is the base from which both tangent azimuths are turned in the arc
    // and spiral cases.
    const engine::BearingResult chord = engine::DistanceAzimuth(x1, y1, x2, y2);
    const double d = chord.distance;
    const double fc = chord.azimuthDeg;

    if (r1 == 0 && r2 == 0) {
        user.Message(kNoTitle, kStraightText);
        // A length that differs from the chord only draws a warning; L is then replaced by the
        // chord rounded to four decimals.
        if (std::fabs(d - NumericValue(in.length)) > kLengthTolerance)
            user.Message(kNoTitle, kStraightCorrectedText);
        boxes = { engine::RoundTo(d, 4), "", kStraightTurn, chord.azimuthText, chord.azimuthText };
        outcome.computed = true;
        return outcome;
    }

    if (r1 == r2) {
        user.Message(kNoTitle, kArcText);
        // Example: r = 100 and d = 100 give asin(0.5) = 30°, so θ = 60° and the arc length ≈
        // 104.72.
        const double theta = 2 * engine::ArcSine(std::fabs(d / (2 * r1))); // radians; 0 beyond the diameter
        const double arcLength = theta * std::fabs(r1);
        if (d > 2 * std::fabs(r1)) {
            // The arc length is still written into L here, yet computed stays false and A, O, Q1
            // and Q2 stay empty.
            user.Message(kNoTitle, kChordBeyondDiameterText);
            boxes.length = engine::RoundTo(arcLength, 4);
            return outcome;
        }
        if (std::fabs(arcLength - NumericValue(in.length)) > kLengthTolerance)
            user.Message(kNoTitle, kArcCorrectedText);
        const int s = engine::SignOf(r1);
        // Right turn (s = 1), fc = 90 and θ = 60° give Q1 = 60 and Q2 = 120; a left turn mirrors
        // this to 120 and 60.
        const double f1 = engine::WrapDegrees(fc - s * Degrees(theta) / 2);
        const double f2 = engine::WrapDegrees(f1 + s * Degrees(theta));
        boxes = { engine::RoundTo(arcLength, 4), "", TurnText(s, Degrees(theta)), engine::DegreesToAngleText(f1),
            engine::DegreesToAngleText(f2) };
        outcome.computed = true;
        return outcome;
    }

    // Only a spiral needs L, so its checks come after the straight and arc cases.
    if (in.length.empty() || !engine::IsNumberText(in.length)) {
        user.Message(kNoTitle, in.length.empty() ? kLengthEmptyText : kLengthNotNumberText);
        return outcome;
    }
    const double length = NumericValue(in.length);
    // SpiralOf has already shown its type message when the chord check below refuses, so the user
    // sees both.
    const std::optional<SpiralShape> spiral = SpiralOf(r1, r2, length, user);
    if (!spiral)
        return outcome;
    // Coincident points with L = 0 would make an element of no length.
    if (d > length || length == 0) {
        // A chord can never be longer than the curve that joins its ends.
        user.Message(kNoTitle, kChordBeyondLengthText);
        return outcome;
    }
    // The same spiral turning right from azimuth 0: the chord's deflection from the start tangent.
    mxk.ElementPoint(length, 0, 90, 0, length, x1, y1, 0, std::fabs(r1), std::fabs(r2));
    // The end point is read from the engine after that call, so the call has to come first; it
    // uses only the radii's sizes, and s below restores the side of the turn.
    const engine::PointResult& end = mxk.pointResult();
    const double deflection = engine::DistanceAzimuth(x1, y1, end.x, end.y).azimuthDeg;
    // Both radii non-negative is a right turn (+); with one radius zero the other's sign decides,
    // since opposite signs were refused in SpiralOf.
    const int s = r1 >= 0 && r2 >= 0 ? 1 : -1;
    const double f1 = engine::WrapDegrees(fc - s * deflection);
    // Example: fc = 90, deflection 0.5 and turn 1.5 with s = 1 give Q1 = 89.5 and Q2 = 91.
    const double f2 = engine::WrapDegrees(f1 + s * spiral->turnDegrees);
    // L keeps its typed text in this case; A is rounded to six decimals.
    boxes = { in.length, engine::RoundTo(spiral->parameter, 6), TurnText(s, spiral->turnDegrees),
        engine::DegreesToAngleText(f1), engine::DegreesToAngleText(f2) };
    outcome.computed = true;
    return outcome;
}

bool RunSpiralSaveData(
    const SpiralInputs& in, const std::filesystem::path& file, std::string_view now, engine::UserPort& user)
{
    if (AnyKnownEmpty(in)) {
        user.Message(kSaveEmptyTitle, kSaveEmptyText);
        return false;
    }
    // The record is: a header line, "X1,Y1,R1", "X2,Y2,R2", L, the indented date line and a rule
    // of 55 tildes. RunSpiralLoad reads back its comma and line items in this order.
    const std::vector<std::string> lines = { kRecordHeader, in.x1 + "," + in.y1 + "," + in.r1,
        in.x2 + "," + in.y2 + "," + in.r2, in.length, Spaces(30) + std::string(now), std::string(55, '~') };
    if (!AppendToDataFile(file, lines, user))
        return false;
    user.Message(kNoTitle, kDataSavedText);
    return true;
}

std::optional<SpiralInputs> RunSpiralLoad(const std::filesystem::path& file, engine::UserPort& user)
{
    // Items are separated by commas and line ends; the first is the record's header line.
    const files::LinesResult read = files::ReadLines(file);
    std::vector<std::string> items;
    for (const std::string& line : read.lines) {
        std::size_t start = 0;
        // Splits each line at every comma, and the text after the last comma is one more item. The
        // items of all lines go into one list, so item 0 is the header, 1–3 the start, 4–6 the end
        // and 7 the length.
        for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
            items.push_back(line.substr(start, comma - start));
            start = comma + 1;
        }
        items.push_back(line.substr(start));
    }
    // A file whose items hold only spaces or tabs counts as having no record.
    const bool none = items.empty() || std::all_of(items.begin(), items.end(), [](const std::string& item) {
        return item.find_first_not_of(" \t") == std::string::npos;
    });
    if (!read.ok() || none) {
        user.Message(kSaveEmptyTitle, kNoRecordText);
        user.Message(engine::kHintTitle, kRecordLayoutText);
        return std::nullopt;
    }
    // Pads with empty items so that indices 1 to 7 exist even for a short file; items after 7
    // (later records) are ignored.
    items.resize(std::max<std::size_t>(items.size(), 8));
    // Each item is turned into a number and back into text, so the boxes show number text rather
    // than the raw file text.
    const auto number = [&items](std::size_t i) { return engine::GeneralNumberText(NumericValue(items[i])); };
    SpiralInputs loaded { number(1), number(2), number(3), number(4), number(5), number(6), number(7) };
    user.Message(kNoTitle, kLoadedText);
    return loaded;
}

bool RunSpiralSaveResult(const SpiralInputs& in, const SpiralResults& out, const std::filesystem::path& file,
    std::string_view now, engine::UserPort& user)
{
    // The report holds whatever results are passed, unchecked; a blank result box is written as an
    // empty value.
    const std::vector<std::string> lines = {
        "",
        std::string(now),
        "",
        "已知条件",
        "起点坐标X1：" + in.x1 + Spaces(5) + "起点坐标Y1：" + in.y1 + Spaces(5) + "起点半径R1：" + in.r1,
        "终点坐标X2：" + in.x2 + Spaces(5) + "终点坐标Y2：" + in.y2 + Spaces(5) + "终点半径R2：" + in.r2,
        "缓和曲线长：" + out.length,
        "",
        "计算结果 ",
        "曲线参数A： " + out.parameter + Spaces(17) + "起点方位角F1：" + out.startAzimuth,
        "曲线总转角: " + out.turn + Spaces(12) + "终点方位角F2：" + out.endAzimuth,
        "",
        "以上数据仅供参数,请自己结合设计验证！",
        Spaces(40) + kCredit,
        "",
        std::string(76, '~'),
    };
    if (!AppendToDataFile(file, lines, user))
        return false;
    user.Message(kNoTitle, kResultSavedText);
    return true;
}

std::string SpiralHelpText(std::string_view now)
{
    static constexpr std::array<const char*, 22> kLines = {
        "说明：",
        "1、本程序已知数据,",
        "   回旋曲线起点A坐标（X1、Y1），起点半径（R1）",
        "   回旋曲线终点B坐标（X2、Y2），起点半径（R1） ",
        "   回旋曲线长度L:<直线和圆的曲线长可以不输入>",
        "2、本程序求解数据",
        "   回旋曲线参数A",
        "   回旋曲线总转角O",
        "   起点切线方位角F1",
        "   终点切线方位角F2",
        "3、本程序仅能计算符合实际工程中出现的回旋曲线",
        "4、比如这种理论上存在的回旋曲线不能计算",
        "   曲线类型：缓和曲线       偏向：右偏",
        "   起点坐标：XN:337.217 YE:280.748",
        "   终点坐标：XN:527.187 YE:283.143",
        "   起点方位：300°56′00.9″",
        "   终点方位：154°11′08.4″",
        "   曲线参数：A 136.424  S -368.510",
        "   起点半径：5000.000",
        "   终点半径：50.000",
        kCredit,
        "   ",
    };
    // The first line is the indented time stamp, and each help line follows after a "\r\n" line
    // break.
    std::string text = Spaces(12) + "现在时刻：" + std::string(now);
    for (const char* line : kLines)
        text += std::string("\r\n") + line;
    return text;
}

} // namespace qv::route
