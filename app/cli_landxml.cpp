// landxml-import, landxml-export: the 参数 screen's LandXML exchange, headless.

#include "app/cli_commands.h"
#include "project/landxml_exchange.h"

#include <ctime>
#include <system_error>

namespace qv::app {
namespace {

CommandResult Answer(const project::LandXmlOutcome& outcome, const char* what)
{
    // A stopped import or export still lists every file it did write, under the "… stopped"
    // failure.
    CommandResult result = outcome.completed ? CommandResult() : CommandResult::Failed(std::string(what) + " stopped");
    for (const auto& path : outcome.written)
        result.lines.push_back(path.string());
    return result;
}

bool NeedProject(CliContext& context, const char* command, CommandResult& result)
{
    std::error_code ec;
    // The error_code overload makes a folder that cannot be examined count as missing instead of
    // throwing. Unlike the structure commands, the test is on the parameter folder, not the
    // project folder.
    if (context.project.empty())
        result = CommandResult::Usage(std::string(command) + " needs --project");
    else if (!std::filesystem::is_directory(context.ParameterFolder(), ec))
        result = CommandResult::Failed("no project " + context.project + " in " + context.dataRoot.string());
    else
        return true;
    return false;
}

std::string Now(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r fills a caller-owned tm, so no shared static result is involved.
    localtime_r(&now, &local);
    char text[32];
    // Thirty-two bytes hold the date and time formats used here with room to spare.
    std::strftime(text, sizeof text, format, &local);
    return text;
}

} // namespace

void AddLandXmlCommands(CommandTable& table)
{
    table.Add("landxml-import", "FILE [--alignment NAME]", 1, 3,
        [](CliContext& context, const std::vector<std::string>& args) {
            CommandResult result;
            if (!NeedProject(context, "landxml-import", result))
                return result;
            std::string alignment;
            // The table allows one to three arguments, but only one, or three with "--alignment"
            // second, are accepted. An empty name is left when no alignment is given.
            if (args.size() == 3 && args[1] == "--alignment")
                alignment = args[2];
            else if (args.size() != 1)
                return CommandResult::Usage("landxml-import FILE [--alignment NAME]");
            return Answer(project::RunLandXmlImport({ args[0], context.ParameterFolder(), alignment }, context.user),
                "the import");
        });
    table.Add("landxml-export", "[FILE]", 0, 1, [](CliContext& context, const std::vector<std::string>& args) {
        CommandResult result;
        if (!NeedProject(context, "landxml-export", result))
            return result;
        const std::filesystem::path file
            = args.empty() ? context.ParameterFolder() / (context.project + ".xml") : std::filesystem::path(args[0]);
        return Answer(
            project::RunLandXmlExport(
                { context.ParameterFolder(), file, context.project, Now("%Y-%m-%d"), Now("%H:%M:%S") }, context.user),
            "the export");
    });
}

} // namespace qv::app
