#pragma once
// The geometry of a structure crossing the road at a skew (a culvert or passage barrel with its
// splayed wing walls): from the centre point on the road, the road's tangent azimuth, the skew
// angle and the lengths, the barrel corners and the wing-wall points in each way of cutting the
// ends. Pure functions over plane points (X north, Y east, azimuths in radians clockwise from
// north); both structure screens compute here.

#include <array>
#include <optional>
#include <string_view>

namespace qv::earthwork {

/// A plane point in survey coordinates (m).
struct PlanePoint {
    double x = 0; ///< north
    double y = 0; ///< east
};

/// P moved k metres along azimuth w: (X + k·cos w, Y + k·sin w).
PlanePoint Moved(PlanePoint p, double k, double azimuthRad);

/// The way the barrel ends are cut; the numbers are those of the record file.
enum class StructureMode {
    Skew = 1, ///< 斜交斜做: ends parallel to the road
    Square = 2, ///< 斜交正做: ends square to the axis
    DoubleSkew = 3, ///< 斜交斜斜做: each end and each wing-wall line at its own angle
};

/// The angles of a structure, in radians. β, γ, δ and ε count only in mode DoubleSkew.
struct StructureAngles {
    double alpha = 0; ///< α: from the road's forward direction to the structure axis, clockwise
    double theta = 0; ///< θ: the wing walls' turn away from the axis
    double beta = 0; ///< β: the left barrel end
    double gamma = 0; ///< γ: the right barrel end
    double delta = 0; ///< δ: the left wing-wall line
    double epsilon = 0; ///< ε: the right wing-wall line
};

/// The lengths of a structure (m).
struct StructureLengths {
    double left = 0; ///< a: along the axis from the centre to the left barrel end
    double right = 0; ///< b: to the right barrel end
    double leftWing = 0; ///< c: the left wing walls' length along the axis
    double rightWing = 0; ///< d: the right wing walls' length along the axis
    double width = 0; ///< e: the barrel width square to the axis
};

/// The twelve points of a structure. Front is the road's forward direction, left the axis end at −a.
struct StructurePoints {
    PlanePoint leftFront, leftMiddle, leftBack; ///< 左前, 左中 (the axis end L), 左后
    PlanePoint rightFront, rightMiddle, rightBack; ///< 右前, 右中 (the axis end R), 右后
    std::array<PlanePoint, 6> wings; ///< wing-wall points 1 to 6; 2 and 5 lie on the axis
};

/// Why a set of angles cannot be computed: a divisor's sine is (nearly) 0, so a corner would lie
/// at infinity or metres from nowhere.
enum class AngleFault {
    Angle, ///< one of the angles itself is 0 or 180 degrees
    AngleAndTurn, ///< the sum or difference of an angle and θ is 0 or 180 degrees
};

/// The fault of the divisors `mode` divides by (Skew: α, α ± θ; Square: α ± θ; DoubleSkew: β, γ, δ,
/// ε, δ ± θ, ε ± θ), single angles first; nullopt when every |sin| reaches 1e-9.
std::optional<AngleFault> DivisorFault(StructureMode mode, const StructureAngles& angles);

/// The structure about `centre` on a road heading `tangentRad`. The angles must pass DivisorFault.
StructurePoints StructureCorners(PlanePoint centre, double tangentRad, StructureMode mode,
    const StructureAngles& angles, const StructureLengths& lengths);

/// The four corners of a barrel alone: 左前, 左后, 右前, 右后.
struct BarrelCorners {
    PlanePoint leftFront, leftBack, rightFront, rightBack;
};

/// The barrel of the stand-alone calculator: axis ends at −a and +b from `centre`, the front side
/// `front` and the back side `back` metres from the axis measured square to it. Ends parallel to
/// the road (`squareEnds` false; α must not be 0 or 180 degrees) or square to the axis.
BarrelCorners StandaloneBarrel(PlanePoint centre, double tangentRad, double alphaRad, double left, double right,
    double front, double back, bool squareEnds);

/// True when the stand-alone barrel cannot be computed: ends parallel to the road with sin α ≈ 0.
bool StandaloneDivisorFault(double alphaRad, bool squareEnds);

// Texts both structure screens show.
inline constexpr std::string_view kGapText = "您输入的数据有空缺，检查数据的完整性！";
inline constexpr std::string_view kAngleRangeText = "您输入的夹角必须：0<角>180，请检查数据并重新输入！";
inline constexpr std::string_view kTurnSumText = "八字墙转角θ与夹角之和或差不能为0或180度，请检查数据并重新输入！";
inline constexpr std::string_view kQuitQuestion = "你确定要退出本应用程序吗？如果退出，请保存好数据哦";
inline constexpr std::string_view kQuitTitle = "保存提示";
inline constexpr std::string_view kHintTitle = "提示";
inline constexpr std::string_view kErrorTitle = "错误提示";

/// The message of an angle fault.
std::string_view AngleFaultText(AngleFault fault);

} // namespace qv::earthwork
