#pragma once
// The work of the single-element calculator 单线元 without its window: the point at any station and
// offset of one line element typed in its seven boxes, a spiral's missing radius taken from its
// parameter A (written with a leading "0" in a radius box).

#include "project/horizontal_curve_editor.h"

#include <string>

namespace qv::engine {
class Mxk;
class UserPort;
} // namespace qv::engine

namespace qv::route {

/// A spiral's radius from A in this screen: beyond this size it is a straight.
inline constexpr double kElementCalcLargestRadius = 1000000;
inline constexpr const char* kElementCalcDoneText = "计算完毕！";

/// The boxes 计算 reads: the element (KK1, KK2, XXX, YYY, MMM, BBB, CCC in file order) and the
/// wanted station PK and offset PD.
struct ElementCalcRequest {
    project::ElementTexts element;
    std::string station;
    std::string offset;
};

/// What 计算 leaves in the boxes.
struct ElementCalcOutcome {
    bool computed = false; ///< false when the element was refused (the results stay as they were)
    std::string startRadius; ///< BBB after a parameter A was turned into its radius
    std::string endRadius; ///< CCC likewise
    std::string x; ///< Text2, "0.0000"
    std::string y; ///< Text3
    std::string azimuth; ///< Text4, the angle text
};

/// 计算: refuses an incomplete element or one whose start and end stations are equal (message
/// "缺少数据，…" titled "错误提示"); then turns a parameter A in BBB (CCC holding the radius R) or in
/// CCC (BBB holding R) into that end's radius |R|·A²/(A² − |R|·Ls) with R's sign ("0" beyond
/// 1,000,000 m), and computes the point with ElementPoint, skew 90 ("计算完毕！").
ElementCalcOutcome RunElementCalc(const ElementCalcRequest& request, engine::Mxk& mxk, engine::UserPort& user);

/// What 下一组 puts into MMM: the azimuth text as D.MMSS text (123°45′12.34″ → 123.451234).
std::string NextStartAzimuth(const std::string& azimuthText);

} // namespace qv::route
