#pragma once
// LandXML 1.2 alignments: reading a designed alignment (horizontal geometry, vertical profile,
// station equations) into the records of the parameter files, and writing those records out as
// LandXML. Pure functions of texts and records; landxml_exchange.h does the files and messages.

#include "engine/alignment.h"
#include "engine/breaks.h"
#include "engine/profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv::project::landxml {

/// Most a computed element end may miss the end point the file gives (metres).
inline constexpr double kEndTolerance = 0.001;

/// One alignment as the parameter files hold it, in metres.
struct Alignment {
    std::string name;
    std::vector<engine::ElementRecord> elements; ///< 平曲线参数.txt, azimuths in D.MMSS
    std::vector<engine::ProfilePoint> profile; ///< 竖曲线参数.txt
    std::vector<engine::BreakRecord> breaks; ///< 断链参数.txt
};

/// What reading a file gave: the alignments it names, the one converted, and what was left out.
struct Reading {
    std::vector<std::string> alignmentNames;
    Alignment alignment;
    /// LandXML element names that were not converted (Surfaces, CgPoints, Superelevation …), each once.
    std::vector<std::string> leftOut;
    /// The linear unit of the file when it is not the metre ("foot", "USSurveyFoot"), else empty.
    std::string convertedUnit;
    /// Why the file cannot be imported (nothing is to be written then); empty on success.
    std::string error;
};

/// Reads the LandXML document `bytes` and converts the alignment `alignmentName` (the first one
/// when empty). Every element's end point is computed from its start, azimuth and radii as the
/// engine computes it and checked against the end the file gives (kEndTolerance).
Reading Read(std::string_view bytes, std::string_view alignmentName = {});

/// The names of the alignments of `bytes`, in file order (empty when it cannot be read).
std::vector<std::string> AlignmentNames(std::string_view bytes);

/// What an export writes besides the records.
struct ExportHeader {
    std::string projectName;
    std::string date; ///< yyyy-MM-dd
    std::string time; ///< HH:mm:ss
    std::string applicationVersion;
};

/// The LandXML 1.2 document (UTF-8) of `alignment`: line elements as Line, Curve and Spiral with
/// Start, End and, where they exist, Center and PI; the profile as PVIs and ParaCurves; breaks as
/// StaEquations with their continuous station. Numbers carry 17 significant digits.
std::string Write(const Alignment& alignment, const ExportHeader& header);

/// Degrees (decimal) as a D.MMSS number without rounding the seconds to a fixed count of decimals,
/// so an azimuth read from a file keeps its precision; seconds that reach 60 carry into the minutes.
double DegreesToDmmss(double degrees);

} // namespace qv::project::landxml
