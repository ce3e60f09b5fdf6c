// plan …: the plan drawing of the project's route, drawn headless and saved as the project's plan
// drawing (an existing one is replaced).

#include "app/cli_commands.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "route/plan_drawing.h"

namespace qv::app {

namespace {

CommandResult Plan(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("plan needs --project");
    route::PlanDrawingOptions options;
    options.prefix = context.prefix;
    CommandResult result;
    // Options are read left to right, so a repeated --width or --heights keeps the last values
    // given.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--no-ticks") {
            options.ticks = false;
        } else if (arg == "--no-labels") {
            options.labels = false;
        } else if (arg == "--no-table") {
            options.table = false;
        } else if (arg == "--width") {
            if (i + 1 >= args.size())
                return CommandResult::Usage("--width needs W");
            // ++i makes W consumed here, so the loop's own ++i moves past it to the next option.
            if (!ReadNumberArg(args, ++i, options.width, result))
                return result;
        } else if (arg == "--heights") {
            // --heights needs three more arguments: the label, kilometre and hundred text heights,
            // in that order.
            if (i + 3 >= args.size())
                return CommandResult::Usage("--heights needs L T H");
            if (!ReadNumberArg(args, i + 1, options.labelHeight, result)
                || !ReadNumberArg(args, i + 2, options.kilometreHeight, result)
                || !ReadNumberArg(args, i + 3, options.hundredHeight, result))
                return result;
            // i is advanced past L, T and H only after all three have been read.
            i += 3;
        } else {
            return CommandResult::Usage("unknown plan option: " + arg);
        }
    }

    drawing::CadConnection cad(context.user, std::make_shared<drawing::CadApplication>());
    const std::filesystem::path path = context.Paths().PlanDrawing();
    engine::NullProgress progress;
    // Any status other than Drawn is reported with the same failure, with no status detail.
    if (route::RunPlanDrawing(options, path, context.mxk, cad, context.user, progress)
        != route::PlanDrawingStatus::Drawn)
        return CommandResult::Failed("the plan drawing was not drawn and saved");
    return CommandResult::Answer(path.string());
}

} // namespace

void AddPlanCommands(CommandTable& table)
{
    // Nine is the longest valid command: --width W (2), the three --no- flags (3), and --heights L
    // T H (4).
    table.Add("plan", "[--width W] [--no-ticks] [--no-labels] [--no-table] [--heights L T H]", 0, 9, Plan);
}

} // namespace qv::app
