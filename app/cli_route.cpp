// batch3d, inverse-file: the batch work of the 3D calculation and inverse-station screens, headless.

#include "app/cli_commands.h"
#include "engine/mxk.h"
#include "route/inverse.h"
#include "route/three_d.h"

namespace qv::app {

namespace {

constexpr const char* kHint = "提示";

CommandResult Batch3d(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("batch3d needs --project");
    route::BatchRequest request;
    CommandResult result;
    if (!ReadNumberArg(args, 0, request.first, result) || !ReadNumberArg(args, 1, request.last, result)
        || !ReadNumberArg(args, 2, request.offset, result) || !ReadNumberArg(args, 3, request.step, result))
        return result;
    const std::string& mode = args[4];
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

    const route::BatchOutcome outcome = route::RunBatch(context.mxk, request);
    if (outcome.refusal)
        context.user.Message(outcome.refusalTitle, *outcome.refusal);
    if (outcome.file.empty())
        return CommandResult::Failed(outcome.refusal.value_or("no result file"));
    result = CommandResult::Answer(outcome.file.string());
    if (outcome.refusal) {
        result.exitCode = 1;
        result.error = *outcome.refusal;
    }
    return result;
}

CommandResult InverseFile(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("inverse-file needs --project");
    CommandResult result;
    int decimals = 3;
    if (args.size() > 1 && !ReadIntegerArg(args, 1, decimals, result))
        return result;
    const std::string& file = args[0];
    if (!route::IsSupportedPointFileName(file)) {
        context.user.Message("警告", "不支持的文件格式，只支持txt、dat格式数据！");
        return CommandResult::Failed("not a .dat or .txt file: " + file);
    }
    if (!route::DecimalsSupported(decimals)) {
        context.user.Message(kHint, "保留位数及格式参数只能是0，1，2，3，4，5，6！");
        return CommandResult::Failed("DEC is 0 to 6");
    }
    const route::PointFileReading reading = route::ReadPointFile(std::filesystem::path(file));
    if (!reading.error.empty()) {
        context.user.Message("错误提示", reading.error);
        return CommandResult::Failed(reading.error);
    }
    if (const std::string incomplete = route::IncompleteLinesText(reading.file); !incomplete.empty())
        context.user.Message("数据提示", incomplete);

    const route::InverseBatchOutcome outcome =
        route::RunInverseBatch(context.mxk, reading.file.points, decimals, context.prefix, context.ResultFolder());
    if (outcome.refusal) {
        context.user.Message("错误提示", *outcome.refusal);
        return CommandResult::Failed(*outcome.refusal);
    }
    if (!outcome.writeProblem.empty())
        context.user.Message("错误提示", outcome.writeProblem);
    context.user.Message(kHint, route::kInverseBatchDoneText);
    result = CommandResult::Answer(outcome.file.string());
    // Rows left out or a write that failed part-way: the table is incomplete, the run did not succeed.
    if (!outcome.writeProblem.empty()) {
        result.exitCode = 1;
        result.error = outcome.writeProblem;
    }
    return result;
}

} // namespace

void AddRouteCommands(CommandTable& table)
{
    table.Add("batch3d", "A B D H MODE", 5, 5, Batch3d);
    table.Add("inverse-file", "FILE [DEC]", 1, 2, InverseFile);
}

} // namespace qv::app
