// arc5, arc-point, arc-draw, arc-table, steel, shutdown-plan, site-address: the stand-alone tools
// without their windows.

#include "app/cli_commands.h"
#include "app/cli_tool_support.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "tools/arc.h"
#include "tools/chord_height.h"
#include "tools/shutdown.h"
#include "tools/site_browser.h"
#include "tools/steel.h"

#include <memory>

namespace qv::app {

namespace {

using tools::ArcRequest;

// MODE must be an integer from 1 to 5, which is cast straight to ChordHeightMode; the two boxes
// are signed.
CommandResult Arc5(CliContext&, const std::vector<std::string>& args)
{
    CommandResult result;
    int mode = 0;
    if (!ReadIntegerArg(args, 0, mode, result))
        return result;
    if (mode < 1 || mode > 5)
        return CommandResult::Usage("MODE is 1 to 5");
    std::optional<double> first, second;
    if (!ReadBoxArg(args, 1, BoxSign::Signed, first, result) || !ReadBoxArg(args, 2, BoxSign::Signed, second, result))
        return result;
    const tools::ChordHeightOutputs outputs
        = tools::ComputeChordHeight(static_cast<tools::ChordHeightMode>(mode), first.value_or(0), second.value_or(0));
    std::vector<std::string> fields;
    // Each output that has no value still takes a field, left empty, so every field keeps its
    // position.
    for (const auto& output : outputs)
        fields.push_back(output.value_or(std::string()));
    return CommandResult::Answer(JoinFields(fields));
}

/// Reads the arc boxes X1 Y1 X2 Y2 R L D from args[0..6], or X1 Y1 X2 Y2 R alone (L = D = 0).
bool ReadArcBoxes(const std::vector<std::string>& args, bool withPoint, ArcRequest& request, CommandResult& result)
{
    // The pointer order is the argument order X1 Y1 X2 Y2 R L D; with `withPoint` false only the
    // first five are read.
    std::optional<double>* boxes[] = { &request.startX, &request.startY, &request.endX, &request.endY, &request.radiusM,
        &request.lengthM, &request.offsetM };
    const std::size_t count = withPoint ? 7 : 5;
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadBoxArg(args, i, BoxSign::Signed, *boxes[i], result))
            return false;
    // Without a point, L and D are set to 0 instead of left empty.
    if (!withPoint) {
        request.lengthM = 0;
        request.offsetM = 0;
    }
    return true;
}

/// The only option after the boxes, from args[first] on: --major (多半圆).
bool ReadMajorOption(
    const std::vector<std::string>& args, std::size_t first, ArcRequest& request, CommandResult& result)
{
    for (std::size_t i = first; i < args.size(); ++i) {
        // Every argument from `first` on must be "--major"; repeating it is harmless, and anything
        // else is a usage error.
        if (args[i] != "--major") {
            result = CommandResult::Usage("unknown option: " + args[i]);
            return false;
        }
        request.major = true;
    }
    return true;
}

CommandResult ArcPoint(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    ArcRequest request;
    // After the seven boxes only --major may follow, starting at args[7].
    if (!ReadArcBoxes(args, true, request, result) || !ReadMajorOption(args, 7, request, result))
        return result;
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    const std::optional<tools::ArcSolution> arc = tools::CalculateArc(request, mxk, user);
    if (!arc)
        return Stopped(user);
    return CommandResult::Answer(JoinFields({ arc->lengthText, arc->centreXText, arc->centreYText, arc->pointXText,
        arc->pointYText, arc->azimuthText, arc->endStationText }));
}

CommandResult ArcDraw(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    ArcRequest request;
    if (!ReadArcBoxes(args, true, request, result))
        return result;
    bool point = false;
    std::string file;
    // Options may come in any order; "--dxf" takes the next argument as the file, and a "--dxf"
    // with nothing after it falls through to the usage error.
    for (std::size_t i = 7; i < args.size(); ++i) {
        if (args[i] == "--major")
            request.major = true;
        else if (args[i] == "--point")
            point = true;
        else if (args[i] == "--dxf" && i + 1 < args.size())
            file = args[++i];
        else
            return CommandResult::Usage("unknown arc-draw option: " + args[i]);
    }
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    HeadlessDrawing drawing(user);
    // --point chooses RunArcPointDrawing; otherwise the plain arc is drawn. Both draw into the
    // headless drawing's connection.
    const std::optional<tools::ArcSolution> arc = point ? tools::RunArcPointDrawing(request, mxk, drawing.cad, user)
                                                        : tools::RunArcDrawing(request, mxk, drawing.cad, user);
    if (!arc)
        return Stopped(user);
    // The answer is the drawing call lines, followed by the DXF path when --dxf was given.
    result.lines = drawing.CallLines();
    drawing.SaveTo(file, result);
    return result;
}

CommandResult ArcTable(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    ArcRequest request;
    tools::ArcTableRequest table;
    // R is args[4], and the table boxes K1, K3 and K4 follow at args[5..7], so --major can only
    // start at args[8]; L and D are 0 for the table.
    if (!ReadArcBoxes(args, false, request, result) || !ReadBoxArg(args, 5, BoxSign::Signed, table.firstM, result)
        || !ReadBoxArg(args, 6, BoxSign::Signed, table.edgeM, result)
        || !ReadBoxArg(args, 7, BoxSign::Signed, table.stepM, result) || !ReadMajorOption(args, 8, request, result))
        return result;
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    const tools::ArcTableOutcome outcome = tools::RunArcTable(request, table, context.dataRoot, mxk, user);
    // An empty file path is how a stopped table is recognised.
    if (outcome.file.empty())
        return Stopped(user);
    for (const tools::ArcTableRow& row : outcome.rows) {
        const auto coordinate = [](double v) { return engine::PatternText(v, "0.000"); };
        // Each row line carries the sheet row twice, once as it is and once less 3 (sheet row 4
        // gives "4" and "1"), then the station, the left, centre and right points at three
        // decimals, and the azimuth.
        result.lines.push_back(JoinFields({ "row", std::to_string(row.sheetRow), std::to_string(row.sheetRow - 3),
            row.stationText, coordinate(row.left.x), coordinate(row.left.y), coordinate(row.centre.x),
            coordinate(row.centre.y), coordinate(row.right.x), coordinate(row.right.y), row.azimuthText }));
    }
    // The written file's path comes last, after all the row lines.
    result.lines.push_back(outcome.file.string());
    return result;
}

CommandResult Steel(CliContext&, const std::vector<std::string>& args)
{
    CommandResult result;
    const std::string& kind = args[0];
    // `expect` requires exactly `count` values after the kind; "steel tube 20" fails with "takes 2
    // argument(s)".
    const auto expect = [&](std::size_t count) {
        if (args.size() == count + 1)
            return true;
        result = CommandResult::Usage("steel " + kind + " takes " + std::to_string(count) + " argument(s)");
        return false;
    };
    std::optional<std::string> text;
    if (kind == "round") {
        std::optional<double> diameter;
        if (!expect(1) || !ReadBoxArg(args, 1, BoxSign::Signed, diameter, result))
            return result;
        text = tools::RoundBarWeight(diameter);
    } else if (kind == "tube") {
        std::optional<double> diameter, wall;
        if (!expect(2) || !ReadBoxArg(args, 1, BoxSign::Signed, diameter, result)
            || !ReadBoxArg(args, 2, BoxSign::Signed, wall, result))
            return result;
        text = tools::TubeWeight(diameter, wall);
    } else if (kind == "ibeam") {
        if (!expect(1))
            return result;
        const auto& profiles = tools::IBeamProfiles();
        // IBEAM matches a profile name or a 1-based position, so "1" picks the first profile; with
        // no break, a later match overwrites an earlier one.
        const std::optional<int> position = ParseInteger(args[1]);
        for (std::size_t i = 0; i < profiles.size(); ++i)
            if (profiles[i].name == args[1] || position == static_cast<int>(i) + 1)
                text = std::string(profiles[i].weightText);
        if (!text)
            return CommandResult::Usage("no I-beam profile " + args[1]);
    } else if (kind == "total") {
        std::optional<double> bundles, pieces, length;
        if (!expect(4) || !ReadBoxArg(args, 1, BoxSign::Signed, bundles, result)
            || !ReadBoxArg(args, 2, BoxSign::Signed, pieces, result)
            || !ReadBoxArg(args, 3, BoxSign::Signed, length, result))
            return result;
        // B4 takes any text.
        text = tools::TotalWeight(bundles, pieces, length, args[4] == "_" ? std::string() : args[4]);
    } else {
        return CommandResult::Usage("steel round|tube|ibeam|total, not " + kind);
    }
    // A weight without a value prints an empty line with exit 0.
    return CommandResult::Answer(text.value_or(std::string()));
}

std::string CommandLine(const tools::Command& command)
{
    // The program comes first, then its arguments, all joined as fields.
    std::vector<std::string> fields { command.program };
    fields.insert(fields.end(), command.arguments.begin(), command.arguments.end());
    return JoinFields(fields);
}

CommandResult ShutdownPlan(CliContext& context, const std::vector<std::string>& args)
{
    // "cancel" is checked before the box read, so it never reaches the countdown filter.
    if (args[0] == "cancel")
        return CommandResult::Answer(CommandLine(tools::CancelShutdownCommand()));
    CommandResult result;
    std::string countdown;
    // The countdown is passed to PlanShutdown as box text, so "_" becomes "".
    if (!ReadBoxText(args, 0, BoxSign::Signed, countdown, result))
        return result;
    CommandUserPort& user = context.user;
    const std::optional<tools::Command> command = tools::PlanShutdown(countdown, user);
    if (!command)
        return Stopped(user);
    return CommandResult::Answer(CommandLine(*command));
}

CommandResult SiteAddress(CliContext& context, const std::vector<std::string>& args)
{
    // With --entry there must be exactly one text after it; without it, exactly one text. "_"
    // stands for empty text.
    const bool entry = args[0] == "--entry";
    if (entry && args.size() != 2)
        return CommandResult::Usage("site-address --entry TEXT");
    if (!entry && args.size() != 1)
        return CommandResult::Usage("site-address [--entry] TEXT");
    const std::string& given = args.back();
    const std::string_view text = given == "_" ? std::string_view() : std::string_view(given);
    CommandUserPort& user = context.user;
    // With --entry, the text is first turned into an address by EntryAddress; either way
    // PlanSiteOpening decides the answer or stops.
    const std::optional<std::string> address = tools::PlanSiteOpening(entry ? tools::EntryAddress(text) : text, user);
    if (!address)
        return Stopped(user);
    return CommandResult::Answer(*address);
}

} // namespace

void AddToolsCommands(CommandTable& table)
{
    table.Add("arc5", "MODE B1 B2", 3, 3, Arc5);
    table.Add("arc-point", "X1 Y1 X2 Y2 R L D [--major]", 7, 8, ArcPoint);
    // The upper count of 11 is the seven boxes plus --major, --point, --dxf and FILE.
    table.Add("arc-draw", "X1 Y1 X2 Y2 R L D [--major] [--point] [--dxf FILE]", 7, 11, ArcDraw);
    table.Add("arc-table", "X1 Y1 X2 Y2 R K1 K3 K4 [--major]", 8, 9, ArcTable);
    // The kind plus one to four values gives 2 and 5; Steel then checks the exact count for each
    // kind.
    table.Add("steel", "round D | tube D T | ibeam NAME|POS | total A4 A5 A6 B4", 2, 5, Steel);
    table.Add("shutdown-plan", "SECONDS|cancel", 1, 1, ShutdownPlan);
    table.Add("site-address", "[--entry] TEXT", 1, 2, SiteAddress);
}

} // namespace qv::app
