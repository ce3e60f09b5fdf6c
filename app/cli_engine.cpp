// point, element, elevation, section, inverse, break, ranges: the alignment engine's operations on
// the project of the run, answered with the records and status words they fill.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/cli_commands.h"
#include "engine/mxk.h"
#include "engine/station_ranges.h"

namespace qv::app {

namespace {

// Reads every argument as a number; false (and `result` set) at the first that is not one.
bool ReadNumbers(const std::vector<std::string>& args, std::vector<double>& values, CommandResult& result)
{
    values.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ReadNumberArg(args, i, values[i], result))
            return false;
    }
    return true;
}

// A command on the engine of the run: the arguments as numbers, and a project whose parameter files
// the engine reads when the command needs one.
template <typename Body>
CommandHandler EngineCommand(bool needsProject, Body body)
{
    return [needsProject, body](CliContext& context, const std::vector<std::string>& args) {
        CommandResult result;
        std::vector<double> v;
        if (!ReadNumbers(args, v, result))
            return result;
        if (needsProject) {
            if (context.project.empty())
                return CommandResult::Usage("this command needs --project");
            if (!context.ProjectExists())
                return CommandResult::Failed("no project " + context.project + " in " + context.dataRoot.string());
        }
        return CommandResult::Answer(JoinFields(body(context.mxk, v)));
    };
}

std::string Status(short status)
{
    return std::to_string(status);
}

std::vector<std::string> Point(engine::Mxk& mxk, const std::vector<double>& v)
{
    mxk.PointAtStation(v[0], v.size() > 1 ? v[1] : 0, v.size() > 2 ? v[2] : 90);
    const engine::PointText& t = mxk.pointText();
    return { Status(mxk.alignmentStatus()), t.x, t.y, t.azimuth };
}

std::vector<std::string> Element(engine::Mxk& mxk, const std::vector<double>& v)
{
    mxk.ElementPoint(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
    const engine::CentrePoint& c = mxk.centrePoint();
    const engine::PointResult& r = mxk.pointResult();
    return { Number17(c.x), Number17(c.y), Number17(r.x), Number17(r.y), Number17(r.azimuthRad),
        Number17(r.azimuthDegrees), Number17(r.azimuthDms), r.azimuthText };
}

std::vector<std::string> Elevation(engine::Mxk& mxk, const std::vector<double>& v)
{
    const std::string text = mxk.ElevationAt(v[0]);
    return { Status(mxk.profileStatus()), text };
}

std::vector<std::string> Section(engine::Mxk& mxk, const std::vector<double>& v)
{
    const engine::SectionValue value = mxk.CrossSectionAt(v[0], v[1]);
    std::vector<std::string> fields { Status(mxk.sectionStatus()) };
    if (const double* number = std::get_if<double>(&value))
        fields.push_back(Number17(*number));
    else
        fields.push_back(std::get<std::string>(value));
    for (const double f : mxk.sectionResult().Fields())
        fields.push_back(Number17(f));
    return fields;
}

std::vector<std::string> Inverse(engine::Mxk& mxk, const std::vector<double>& v)
{
    // The walk starts from the alignment's range, which choosing a project sets.
    engine::LearnAlignmentRange(mxk);
    mxk.InverseStation(v[0], v[1]);
    const engine::InverseResult& r = mxk.inverseResult();
    return { r.station, r.offset, r.elevation };
}

std::vector<std::string> Break(engine::Mxk& mxk, const std::vector<double>& v)
{
    return { Number17(mxk.BreakStation(v[0], v[1], v[2])) };
}

std::vector<std::string> Ranges(engine::Mxk& mxk, const std::vector<double>&)
{
    const engine::RangeFacts ranges = engine::LearnRanges(mxk);
    const engine::StationRange& a = ranges.alignment;
    const engine::StationRange& p = ranges.profile;
    return { Number17(a.first), Number17(a.last), Number17(p.first), Number17(p.last) };
}

} // namespace

void AddEngineCommands(CommandTable& table)
{
    table.Add("point", "S [D [SKEW]]", 1, 3, EngineCommand(true, Point));
    table.Add("element", "S D SKEW KS KZ X0 Y0 A0 R1 R2", 10, 10, EngineCommand(false, Element));
    table.Add("elevation", "S", 1, 1, EngineCommand(true, Elevation));
    table.Add("section", "S D", 2, 2, EngineCommand(true, Section));
    table.Add("inverse", "X Y", 2, 2, EngineCommand(true, Inverse));
    table.Add("break", "S W0 W1", 3, 3, EngineCommand(true, Break));
    table.Add("ranges", "", 0, 0, EngineCommand(true, Ranges));
}

} // namespace qv::app
