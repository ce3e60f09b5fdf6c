#pragma once
// The cross-section drawing of the subgrade screen (绘横断面图): one schematic section per station
// of the range, ten to a column inside a frame, with elevation marks, elevations, the carriageway
// slope with its arrow, the 1:1.5 side slopes, the ground line and the centre line, drawn into a
// new drawing and saved as 计算结果/横断面图【P】.dxf.
//
// Sheet coordinates: x across the section (m, right positive), y height (m), both 1:1; points go
// to the drawing as they are, without the survey swap of the plan drawings.

#include "drawing/cad_connection.h"
#include "earthwork/subgrade.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::earthwork {

inline constexpr const char* kSectionsSavedText = "横断图已保存，请自己查看！";
inline constexpr const char* kOverwriteTitle = "覆盖提示";
inline constexpr const char* kSectionsExistText = "横断面图已经存在，是否覆盖保存？";
/// The caption of the elapsed-time label after the drawing.
inline constexpr const char* kSectionsTimeCaption = "横断面批量绘图用时:";

/// 计算结果/横断面图【P】.dxf of the project P.
std::filesystem::path SectionDrawingPath(const std::filesystem::path& resultFolder, const std::string& project);

struct SheetPoint {
    double x = 0;
    double y = 0;
};

/// The origin of the k-th section drawn (k = 1, 2, …): column g = (k − 1) div 10 + 1, row
/// r = (k − 1) mod 10 + 1, origin (100·g, 10·r).
SheetPoint SectionOrigin(std::int64_t k);

/// P0 … P8 of the section with origin `origin`: left toe, left outer edge, left ends of bands 2
/// and 1, centre, right ends of bands 1 and 2, right outer edge, right toe. x rounded to three
/// decimals, y to three decimals half to even; the toes 7.5 m beyond the edges and 5 m below the centre.
std::array<SheetPoint, 9> SectionPoints(
    SheetPoint origin, const engine::SectionResult& left, const engine::SectionResult& right);

/// The elevation mark at `at` with its shelf to the right (d = 1) or left (d = −1): seven vertices
/// as a flat list x1, y1, x2, y2, ….
std::vector<double> ElevationMark(SheetPoint at, int d);

/// The arrow of a band-2 slope `c` (percent) along the band from `inner` to `outer` (the band's end
/// points nearer and farther from the centre line): the polyline A, B, C pointing downhill and where
/// its text goes. Nothing for a slope of 0.
struct SlopeArrow {
    std::vector<double> vertices;
    SheetPoint text;
};
std::optional<SlopeArrow> LeftSlopeArrow(SheetPoint outer, SheetPoint inner, double c);
std::optional<SlopeArrow> RightSlopeArrow(SheetPoint inner, SheetPoint outer, double c);

/// The frame of column g: five vertices around x 100·g − 30 … 100·g + 50, y 0 … 110.
std::vector<double> FrameVertices(std::int64_t g);

/// The drawing's input: the batch range of the screen and where to save.
struct SectionDrawingRequest {
    SubgradeRange range;
    std::string prefix = "K";
    std::filesystem::path drawingPath; ///< see SectionDrawingPath
};

struct SectionDrawingOutcome {
    enum class End {
        Refused, ///< the range could not be walked (told); nothing drawn
        NotConnected, ///< the CAD application could not be reached (told)
        Stopped, ///< a side's cross-section table has fewer than two records: what is drawn stays, unsaved
        Saved,
        NotSaved, ///< the user kept an existing drawing, or the save failed (told)
    };
    End end = End::Refused;
    std::int64_t sections = 0; ///< sections drawn
};

/// Draws the sections of the range into a new drawing and saves it, asking before replacing an
/// existing drawing. A station outside the profile or outside either side's tables ends the range
/// before it: the last column's frame is drawn and the drawing saved as at the end of the range.
SectionDrawingOutcome RunSectionDrawing(const SectionDrawingRequest& request, engine::Mxk& mxk,
    drawing::CadConnection& cad, engine::UserPort& user, engine::Progress& progress);

} // namespace qv::earthwork
