#pragma once
// The work of the spiral solver 揪心 without its window: from the two end points of one element and
// its end radii (and its length for a spiral), the element's parameter A, total turn and the tangent
// azimuths at both ends; the inputs saved to and loaded from 揪心曲线参数.txt, the report appended to
// 揪心曲线结果.txt, both in the data folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv::engine {
class Mxk;
class UserPort;
} // namespace qv::engine

namespace qv::route {

inline constexpr const char* kSpiralDataFileName = "揪心曲线参数.txt";
inline constexpr const char* kSpiralResultFileName = "揪心曲线结果.txt";

/// The input boxes X1, Y1, R1, X2, Y2, R2 and L as typed.
struct SpiralInputs {
    std::string x1, y1, r1, x2, y2, r2, length;
    bool operator==(const SpiralInputs&) const = default;
};

/// The boxes 计算结果 fills: L (corrected for a straight or an arc), A, O, Q1, Q2.
struct SpiralResults {
    std::string length;
    std::string parameter; ///< A, six decimals; empty for a straight or an arc
    std::string turn; ///< O: "+" or "-" and the total turn as angle text
    std::string startAzimuth; ///< Q1
    std::string endAzimuth; ///< Q2
    bool operator==(const SpiralResults&) const = default;
};

struct SpiralSolveOutcome {
    bool computed = false; ///< false when a message stopped it (A, O, Q1, Q2 are then empty)
    SpiralResults boxes;
};

/// 数据举例.
inline const SpiralInputs kSpiralExample { "91412.164", "79684.008", "5400", "91492.161", "79683.834", "1800", "80" };

/// 计算结果: a straight (R1 = R2 = 0) or an arc (R1 = R2) from the chord, L corrected to the chord or
/// the arc; a spiral (radii of one sign) from its length, refused when the chord is longer than L
/// or L is 0. Every message is shown on `user` as the screen shows it.
SpiralSolveOutcome RunSpiralSolve(const SpiralInputs& inputs, engine::Mxk& mxk, engine::UserPort& user);

/// 保存数据: appends the record (header, start, end, length, the date-time line `now`, a rule) to
/// `file`; refuses when a coordinate or radius box is empty. False when nothing was written.
bool RunSpiralSaveData(
    const SpiralInputs& inputs, const std::filesystem::path& file, std::string_view now, engine::UserPort& user);

/// 导入数据: the first record of `file`, numbers as plain number text; nullopt after the messages
/// when the file is missing or empty.
std::optional<SpiralInputs> RunSpiralLoad(const std::filesystem::path& file, engine::UserPort& user);

/// 保存结果: appends the report of `inputs` and `results` dated `now` to `file`. False when it
/// could not be written.
bool RunSpiralSaveResult(const SpiralInputs& inputs, const SpiralResults& results, const std::filesystem::path& file,
    std::string_view now, engine::UserPort& user);

/// 帮助's text at the time `now`.
std::string SpiralHelpText(std::string_view now);

} // namespace qv::route
