#pragma once
// The work of the horizontal-curve editor without its window: the checks before an element is
// appended, the spiral radius from a parameter A, and the next element prepared from the end
// point of the one just added.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::engine {
class Mxk;
}

namespace qv::project {

/// The seven box texts of one element, in file order.
enum ElementBox { kStartStation, kEndStation, kStartX, kStartY, kStartAzimuth, kStartRadius, kEndRadius };
inline constexpr std::size_t kElementBoxCount = 7;
using ElementTexts = std::array<std::string, kElementBoxCount>;

inline constexpr const char* kElementMissingText = "缺少数据，请检查七要素的数据完整性，起终点桩号不能相同！";
inline constexpr const char* kAMarkerLeftText = "请您先计算不完整缓和曲参数线的半径哦！";
inline constexpr const char* kSpiralDataMissingText = "缺少数据，请输入不完整缓和曲线长度L、参数A和圆半径R！";
inline constexpr const char* kLargeRadiusDoneText = "根据不完整缓和曲线长度L、参数A和圆半径R，计算大半径完毕！";
inline constexpr const char* kSmallRadiusDoneText
    = "根据完整缓和曲线长度L、参数A，计算小半径完毕，请自行添加左右转向系数(±R)！";
inline constexpr const char* kElementAddedText = "添加计算完毕！";

/// True when a radius box holds a spiral parameter A: its text begins with "0" and its value is
/// not 0 ("080" is A = 80, "0.5" is A = 0.5; "0" alone is a straight).
bool IsAMarker(std::string_view text);

/// The radius computed from A: which box gets it, its text and the message to show.
struct SpiralRadius {
    ElementBox target = kStartRadius;
    std::string text;
    const char* message = kSmallRadiusDoneText;
};

/// The missing end radius of a spiral from A, the length L = |end − start| and the radius R at the
/// other end: |R|·A²/(A² − |R|·L) with the sign of R (written "0" beyond 1,000,000 m), or A²/L from a
/// straight (R = 0).
/// nullopt when the boxes do not hold the data (no A-marker with a radius beside it, or L = 0).
std::optional<SpiralRadius> SpiralRadiusFromA(const ElementTexts& boxes);

/// True when a box of the element is empty or its start and end stations are equal, as texts or as
/// values (100 and 100.0): the element is not given or has no length.
bool ElementIncomplete(const ElementTexts& boxes);

/// Why an element cannot be appended, or nullptr when it can. An element whose start and end
/// stations have the same value (100 and 100.0) counts as equal stations: it has no length.
const char* ElementProblem(const ElementTexts& boxes);

/// The next element prepared from the end of `boxes`: start station = the end station, start point
/// and azimuth = the end point of the element (ElementPoint at its end), start radius = its end
/// radius; end station and end radius empty.
ElementTexts PrepareNextElement(engine::Mxk& mxk, const ElementTexts& boxes);

} // namespace qv::project
