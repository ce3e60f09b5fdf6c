// crossing …: the at-grade crossing's 计算绘图 without its window: the points, the drawing calls,
// the station table and the files written.

#include "app/cli_commands.h"
#include "app/cli_tool_support.h"
#include "earthwork/crossing.h"
#include "engine/mxk.h"

namespace qv::app {

namespace {

// Arguments are positional: the first eleven fill the request's boxes, and anything after them is
// an option. The result then lists, in this order, each named point, each drawing call, each
// station-table row, whatever the save adds, and the workbook path.
CommandResult Crossing(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    earthwork::CrossingRequest request;
    auto& r = request.radiiM;
    // The box order matches the usage string X Y A B R1 R2 R3 R4 D L1 L2, so args[i] fills
    // boxes[i], and R1 to R4 land in radiiM[0] to radiiM[3].
    std::optional<double>* boxes[] = { &request.crossX, &request.crossY, &request.mainAzimuthDms, &request.sideAngleDms,
        &r[0], &r[1], &r[2], &r[3], &request.spacingM, &request.mainWidthM, &request.sideWidthM };
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        // Only X and Y, the crossing point's coordinates, are read as signed boxes. The azimuth,
        // angle, radii, spacing and widths are read as unsigned.
        const BoxSign sign = i < 2 ? BoxSign::Signed : BoxSign::Unsigned;
        if (!ReadBoxArg(args, i, sign, *boxes[i], result))
            return result;
    }
    std::string file;
    // Options start at index 11. The table allows 11 to 14 arguments, which leaves room for
    // "--no-table" and "--dxf FILE". A trailing "--dxf" with no FILE fails the bounds test and is
    // reported as an unknown option.
    for (std::size_t i = std::size(boxes); i < args.size(); ++i) {
        if (args[i] == "--no-table")
            request.listStations = false;
        else if (args[i] == "--dxf" && i + 1 < args.size())
            file = args[++i];
        else
            return CommandResult::Usage("unknown crossing option: " + args[i]);
    }

    CommandUserPort& user = context.user;
    HeadlessDrawing drawing(user);
    const earthwork::CrossingOutcome outcome
        = earthwork::RunCrossing(request, context.dataRoot, context.mxk, drawing.cad, user);
    // The run counts as stopped when nothing was drawn, or when a table was wanted and no workbook
    // path came back. Stopped builds the result from what the user port holds.
    if (!outcome.drawn || (request.listStations && outcome.workbook.empty()))
        return Stopped(user);
    for (const auto& [name, point] : earthwork::NamedPoints(*outcome.points))
        result.lines.push_back(JoinFields({ "point", std::string(name), Number17(point.x), Number17(point.y) }));
    for (std::string& line : drawing.CallLines())
        result.lines.push_back(std::move(line));
    for (const earthwork::CrossingRow& row : outcome.rows)
        result.lines.push_back(JoinFields(
            { "row", std::to_string(row.sheetRow), std::to_string(row.k), row.stationText, row.xText, row.yText }));
    // When SaveTo returns false, `result` already carries the failure, so it is returned as it
    // stands and the workbook path is not added.
    if (!drawing.SaveTo(file, result))
        return result;
    if (!outcome.workbook.empty())
        result.lines.push_back(outcome.workbook.string());
    return result;
}

} // namespace

void AddCrossingCommands(CommandTable& table)
{
    // The 11 to 14 bounds are the eleven boxes plus at most "--no-table", "--dxf" and FILE.
    table.Add("crossing", "X Y A B R1 R2 R3 R4 D L1 L2 [--no-table] [--dxf FILE]", 11, 14, Crossing);
}

} // namespace qv::app
