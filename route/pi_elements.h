#pragma once
// The work of the PI conversion screen 交点线元 without its window: one curve given by its
// intersection point (or first tangent point), incoming azimuth, spiral lengths, curve length and
// radius turned into up to four line elements, and their lines appended to 交点转线元.txt in the
// data folder.

#include <array>
#include <filesystem>
#include <string>

namespace qv::engine {
class Mxk;
class UserPort;
} // namespace qv::engine

namespace qv::route {

inline constexpr const char* kPiElementsFileName = "交点转线元.txt";
inline constexpr const char* kPiDataMissingText = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr const char* kPiLengthsText = "切线长、缓和曲线长不能为负，曲线长L不能小于两缓和曲线长之和！";
inline constexpr const char* kPiSavedText = "交点转线元数据保存完毕，请自行查看！";
/// A spiral's radius from A in this screen: beyond this size it is a straight.
inline constexpr double kPiLargestRadius = 100000;

/// The boxes and options 计算转换 reads (box texts as typed).
struct PiElementsRequest {
    bool givenAtIntersection = true; ///< Option1 交点坐标 (else Option2 ZH(ZY)坐标)
    bool turnsRight = true; ///< Option3 线路右转 (else Option4 线路左转)
    bool completeCurve = true; ///< Option5 完整曲线 (else Option6 不完整曲线: A1, A2 given)
    std::string station; ///< Text1 K
    std::string x; ///< Text2
    std::string y; ///< Text3
    std::string azimuth; ///< Text4, D.MMSS
    std::string tangent; ///< Text5 T1
    std::string spiral1; ///< Text6 Ls1
    std::string length; ///< Text7 L
    std::string spiral2; ///< Text8 Ls2
    std::string radius; ///< Text10 R
    std::string parameter1; ///< Text9 A1
    std::string parameter2; ///< Text11 A2
};

/// The rows of one output column, in order.
enum PiRow { kPiStart, kPiEnd, kPiX, kPiY, kPiAzimuth, kPiStartRadius, kPiEndRadius };
inline constexpr std::size_t kPiRows = 7;

/// One output column: its title (Label20 … Label23) and its seven boxes; all empty when unused.
struct PiColumn {
    std::string title;
    std::array<std::string, kPiRows> boxes;
};
using PiColumns = std::array<PiColumn, 4>;

struct PiElementsOutcome {
    bool computed = false; ///< false when a check stopped it; the columns are then all empty
    PiColumns columns;
};

/// 计算转换: checks the boxes (the missing-data message, also for an empty T1 at the intersection
/// point and for an incomplete curve without A1 and A2; the lengths message for negative lengths or
/// L < Ls1 + Ls2), then builds the first spiral, the arc, the second spiral and the following straight.
PiElementsOutcome RunPiElements(const PiElementsRequest& request, engine::Mxk& mxk, engine::UserPort& user);

/// 保存: appends one line per shown element to `file` (columns 1 and 4 only when they hold an element),
/// each box read back as a number (stations as km·1000 + metres) and written as plain number text.
/// With nothing computed it writes nothing and shows the missing-data message. False when nothing
/// was written.
bool RunPiElementsSave(const PiColumns& shown, const std::filesystem::path& file, engine::UserPort& user);

} // namespace qv::route
