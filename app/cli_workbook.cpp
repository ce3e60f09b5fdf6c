// workbook-export, workbook-import: the route-data workbook of the 参数 screen, headless. Questions
// are answered OK; nothing is opened on the desktop.

#include "app/cli_commands.h"
#include "engine/mxk.h"
#include "project/route_data_workbook.h"

#include <system_error>

namespace qv::app {

namespace {

// The exchange's files as the answer; exit 1 when it stopped.
CommandResult Answer(const project::ExchangeOutcome& outcome, const char* what)
{
    // Completed gives a plain result; otherwise it fails as "<what> stopped". Both list every file
    // written, so a stopped exchange still shows what reached disk.
    CommandResult result = outcome.completed ? CommandResult() : CommandResult::Failed(std::string(what) + " stopped");
    for (const auto& path : outcome.written)
        result.lines.push_back(path.string());
    return result;
}

template <typename Run>
CommandResult WithProject(CliContext& context, const char* command, Run run)
{
    if (context.project.empty())
        return CommandResult::Usage(std::string(command) + " needs --project");
    std::error_code ec;
    // The error_code overload makes an unreadable folder count as a missing project instead of
    // throwing.
    if (!std::filesystem::is_directory(context.ParameterFolder(), ec))
        return CommandResult::Failed("no project " + context.project + " in " + context.dataRoot.string());
    // The exchange gets only the parameter folder and the prefix; the run lambda chooses export or
    // import.
    return run(project::RouteDataPlace { context.ParameterFolder(), context.prefix });
}

} // namespace

void AddWorkbookCommands(CommandTable& table)
{
    table.Add("workbook-export", "", 0, 0, [](CliContext& context, const std::vector<std::string>&) {
        return WithProject(context, "workbook-export", [&](const project::RouteDataPlace& place) {
            return Answer(project::ExportRouteData(place, context.user), "the export");
        });
    });
    // Import also gets the engine (context.mxk); export needs only the place and the user port.
    table.Add("workbook-import", "", 0, 0, [](CliContext& context, const std::vector<std::string>&) {
        return WithProject(context, "workbook-import", [&](const project::RouteDataPlace& place) {
            return Answer(project::ImportRouteData(place, context.mxk, context.user), "the import");
        });
    });
}

} // namespace qv::app
