// batch3d, inverse-file: the batch work of the 3D calculation and inverse-station screens, headless.

#include "app/cli_commands.h"
#include "engine/mxk.h"
#include "route/inverse.h"
#include "route/three_d.h"

namespace qv::app {

namespace {

// The command table registers batch3d with 5 and 5 as its argument counts, which is what lets this
// read args[4] without checking the size; args[0] to args[3] become first, last, offset and step.
CommandResult Batch3d(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("batch3d needs --project");
    route::BatchRequest request;
    CommandResult result;
    // The || chain stops at the first argument that does not read as a number; ReadNumberArg has
    // then filled `result`, which is returned unchanged.
    if (!ReadNumberArg(args, 0, request.first, result) || !ReadNumberArg(args, 1, request.last, result)
        || !ReadNumberArg(args, 2, request.offset, result) || !ReadNumberArg(args, 3, request.step, result))
        return result;
    const std::string& mode = args[4];
    // Only the three exact texts are accepted; any other, "Coord" for one, is a usage error that
    // quotes it.
    if (mode == "coord")
        request.mode = route::ThreeDMode::Coordinates;
    else if (mode == "elev")
        request.mode = route::ThreeDMode::Elevation;
    else if (mode == "3d")
        request.mode = route::ThreeDMode::ThreeD;
    else
        return CommandResult::Usage("MODE is coord, elev or 3d, not " + mode);
    request.prefix = context.prefix;
    request.resultFolder = context.ResultFolder();

    engine::NullProgress progress;
    const route::BatchOutcome outcome = route::RunBatch(request, context.mxk, context.user, progress);
    // An empty path in the outcome is the only sign of a refused batch used here.
    if (outcome.file.empty())
        return CommandResult::Failed("the batch was refused");
    // The path is printed even when the write failed part-way, so the caller still finds the
    // partial table, but the exit code turns to 1.
    result = CommandResult::Answer(outcome.file.string());
    if (outcome.writeFailed) {
        result.exitCode = 1;
        result.error = "the table is incomplete";
    }
    return result;
}

CommandResult InverseFile(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("inverse-file needs --project");
    CommandResult result;
    int decimals = 3;
    // DEC is read only when a second argument is present; "inverse-file pts.txt" keeps 3 decimals.
    if (args.size() > 1 && !ReadIntegerArg(args, 1, decimals, result))
        return result;
    const std::optional<route::PointFile> file = route::LoadPointFile(std::filesystem::path(args[0]), context.user);
    if (!file)
        return CommandResult::Failed("the point file was not loaded");

    engine::NullProgress progress;
    // The request is built in member order from the loaded points, the decimals, the prefix and
    // the result folder.
    const route::InverseBatchOutcome outcome = route::RunInverseBatch(
        { file->points, decimals, context.prefix, context.ResultFolder() }, context.mxk, context.user, progress);
    if (outcome.file.empty())
        return CommandResult::Failed("the batch was refused");
    result = CommandResult::Answer(outcome.file.string());
    // Rows left out or a write that failed part-way: the table is incomplete, the run did not succeed.
    // So are points left out because their lines are not GBK text (told at loading).
    if (outcome.incomplete || !file->notGbkLines.empty()) {
        result.exitCode = 1;
        result.error = "the table is incomplete";
    }
    return result;
}

} // namespace

// The two numbers are the lowest and highest argument counts; inverse-file's optional DEC gives 1
// and 2.
void AddRouteCommands(CommandTable& table)
{
    table.Add("batch3d", "A B D H MODE", 5, 5, Batch3d);
    table.Add("inverse-file", "FILE [DEC]", 1, 2, InverseFile);
}

} // namespace qv::app
