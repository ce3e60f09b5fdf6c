/*
 * Turns the eight typed texts of the stand-alone calculator into the four barrel corners and
 * writes them as a table. RunCornerCalculation checks the texts and the skew angle, passes the
 * numbers to StandaloneBarrel and keeps the corners as four-decimal texts. RunSaveCornerTable
 * writes whatever eight texts it is given, so the two share only the order 左前, 左后, 右前, 右后, with X
 * before Y.
 */
#include "earthwork/structure_calculator.h"

#include "earthwork/structure_geometry.h"
#include "earthwork/structure_table.h"
#include "engine/text.h"

namespace qv::earthwork {

namespace {

constexpr int kCornerDecimals = 4;
// Row names in the order RunCornerCalculation fills its texts, so row i takes texts 2i and 2i+1.
constexpr std::array<std::string_view, 4> kCornerNames = { "左前", "左后", "右前", "右后" };

} // namespace

CornerCalculation RunCornerCalculation(const CornerInputs& in, engine::UserPort& user)
{
    using engine::DmsToRadians;
    using engine::NumericValue;
    CornerCalculation result;
    for (const std::string* text : { &in.x, &in.y, &in.tangent, &in.skew, &in.left, &in.right, &in.front, &in.back }) {
        if (text->empty()) {
            user.Message(kHintTitle, kGapText);
            result.refusal = std::string(kGapText);
            return result;
        }
    }
    const double alpha = DmsToRadians(NumericValue(in.skew));
    // With ends along the road the widths are divided by sin α, so α typed as 0 or 180 gives |sin
    // α| below 1e-9 and is refused. Square ends never divide, so they pass any α.
    if (StandaloneDivisorFault(alpha, in.squareEnds)) {
        user.Message(kErrorTitle, kAngleRangeText);
        result.refusal = std::string(kAngleRangeText);
        return result;
    }
    const BarrelCorners corners = StandaloneBarrel({ NumericValue(in.x), NumericValue(in.y) },
        DmsToRadians(NumericValue(in.tangent)), alpha, NumericValue(in.left), NumericValue(in.right),
        NumericValue(in.front), NumericValue(in.back), in.squareEnds);
    std::size_t i = 0;
    for (const PlanePoint& p : { corners.leftFront, corners.leftBack, corners.rightFront, corners.rightBack }) {
        result.texts[i++] = engine::RoundTo(p.x, kCornerDecimals);
        result.texts[i++] = engine::RoundTo(p.y, kCornerDecimals);
    }
    user.Message(kHintTitle, kCornersCalculatedText);
    return result;
}

std::optional<std::filesystem::path> RunSaveCornerTable(
    const std::array<std::string, 8>& texts, const std::filesystem::path& dataRoot, engine::UserPort& user)
{
    std::vector<PointRow> rows;
    for (std::size_t i = 0; i < kCornerNames.size(); ++i)
        rows.push_back({ std::string(kCornerNames[i]), texts[2 * i], texts[2 * i + 1] });
    const std::filesystem::path path = dataRoot / std::string(kCornerTableName);
    if (!WritePointTable(path, std::nullopt, rows, user))
        return std::nullopt;
    user.Message(kHintTitle, kCornersSavedText);
    return path;
}

} // namespace qv::earthwork
