/*
 * Runs the command-line tool. Leading options fill a CliContext, and the remaining arguments name
 * one command of a CommandTable built from the groups listed in app/cli_groups.h; with --batch,
 * each line of `in` is a command instead. Engine messages reach `err` through StreamUserPort,
 * which the context's CommandUserPort wraps. Every command runs through RunGuarded, so an
 * exception becomes a failed result. A usage error prints its reason and the usage to `err` and
 * gives status 2.
 */
#include "app/cli.h"

#include <exception>
#include <istream>
#include <ostream>

#include "app/cli_commands.h"
#include "app/data_root.h"
#include "files/gbk.h"
#include "files/project_paths.h"

namespace qv::app {
namespace {

// Starts every usage-error and failure line on standard error, and is the program name shown in
// the usage text.
constexpr std::string_view kProgram = "quorvane-cli";
constexpr std::string_view kApplicationTitle = "Quorvane";

// The user port of the command line: messages as lines "TITLE: TEXT" on standard error, every
// question answered OK/Yes and not printed, nothing opened on the desktop.
class StreamUserPort final : public engine::UserPort {
public:
    explicit StreamUserPort(std::ostream& err) : m_err(err) { }
    void Message(std::string_view title, std::string_view text, engine::Icon) override
    {
        // An empty title falls back to the application title, and each CR and LF becomes a blank
        // so that one message is one line: "A" CR LF "B" prints as "A  B", with two blanks.
        std::string line(title.empty() ? kApplicationTitle : title);
        line += ": ";
        for (const char c : text)
            line += (c == '\r' || c == '\n') ? ' ' : c;
        m_err << line << '\n' << std::flush;
    }
    // Each question is answered true without being shown, so a command never waits for input and
    // always takes the OK or Yes branch.
    bool AskOkCancel(std::string_view, std::string_view, engine::Icon) override { return true; }
    bool AskYesNo(std::string_view, std::string_view, engine::Icon) override { return true; }
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool OpenFolder(const std::filesystem::path&) override { return true; }
    bool EditTextFile(const std::filesystem::path&) override { return true; }

private:
    std::ostream& m_err;
};

CommandTable BuildCommandTable()
{
    CommandTable table;
// Each QV_CLI_GROUP(Name) line of the included list expands to Add<Name>Commands(table), so the
// order of that list sets the order of registration and of the usage lines.
#define QV_CLI_GROUP(Name) Add##Name##Commands(table);
#include "app/cli_groups.h"
#undef QV_CLI_GROUP
    return table;
}

void PrintUsage(std::ostream& stream, const CommandTable& table)
{
    stream << "Usage: " << kProgram << " [--data-root DIR] [--project NAME] [--prefix TEXT] COMMAND [ARG...]\n"
           << "       " << kProgram << " [--data-root DIR] [--project NAME] [--prefix TEXT] --batch\n"
           << "Commands:\n";
    for (const std::string& line : table.UsageLines())
        stream << "  " << line << '\n';
}

int UsageError(std::ostream& err, const CommandTable& table, std::string_view reason)
{
    err << kProgram << ": " << reason << '\n';
    PrintUsage(err, table);
    return 2;
}

// Blank-separated words of one batch line.
std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    // Spaces, tabs and CR separate words, so a CRLF line ends cleanly. There is no quoting. A
    // blank line gives no words, which the table reports as "no command".
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Runs one command; a failure inside it becomes a failed result, never an escaping exception.
CommandResult RunGuarded(const CommandTable& table, CliContext& context, const std::vector<std::string>& words)
{
    try {
        return table.Run(context, words);
    } catch (const std::exception& e) {
        return CommandResult::Failed(e.what());
    } catch (...) {
        return CommandResult::Failed("unexpected failure");
    }
}

int RunBatch(const CommandTable& table, CliContext& context, std::istream& in, std::ostream& out)
{
    // A failing line does not stop the batch. Any failure, usage errors included, makes the final
    // status 1, never 2.
    bool anyError = false;
    std::string line;
    while (std::getline(in, line)) {
        const CommandResult result = RunGuarded(table, context, SplitWords(line));
        if (result.exitCode != 0) {
            anyError = true;
            out << "error: " << result.error << '\n';
        } else {
            // Exactly one answer line per input line: a several-line answer is joined by ",".
            out << JoinFields(result.lines) << '\n';
        }
        // The output is flushed after each line, so a program that feeds the batch one line at a
        // time gets each answer before it sends the next.
        out.flush();
    }
    return anyError ? 1 : 0;
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    const CommandTable table = BuildCommandTable();
    StreamUserPort user(err);
    // The fields are filled in declaration order: default data root, no project, prefix K, the
    // command port wrapping StreamUserPort, then the streams; the engine member is built from that
    // port.
    CliContext context { DefaultDataRoot(), {}, "K", user, out, err };
    bool batch = false;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(out, table);
            return 0;
        }
        if (arg == "--batch") {
            batch = true;
            continue;
        }
        if (arg == "--") {
            ++i;
            break;
        }
        // The first argument that does not start with "--" ends the options and begins the
        // command; "-h" is the only single-dash option.
        if (arg.rfind("--", 0) != 0)
            break;
        // --name VALUE or --name=VALUE
        std::string name = arg;
        std::optional<std::string> value;
        // The split is at the first '=', so "--prefix=" gives an empty value, while "--prefix"
        // alone takes the next argument verbatim, even one that starts with "--".
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name != "--data-root" && name != "--project" && name != "--prefix")
            return UsageError(err, table, "unknown option: " + arg);
        if (!value) {
            if (i + 1 >= args.size())
                return UsageError(err, table, "missing value after " + name);
            value = args[++i];
        }
        if (name == "--data-root") {
            if (value->empty())
                return UsageError(err, table, "empty data folder");
            context.dataRoot = *value;
        } else if (name == "--project") {
            // An empty --project is accepted and clears a name given earlier; any later occurrence
            // of an option overrides the earlier one.
            if (!value->empty() && !files::IsSafeProjectName(*value))
                return UsageError(err, table, "not a project name: " + *value);
            context.project = *value;
        } else {
            // As in the main window: an empty prefix means the default K, one GBK cannot hold is refused.
            if (const files::GbkEncoding encoded = files::Utf8ToGbk(*value); !encoded.ok)
                return UsageError(err, table, files::UnencodableMessage(encoded.badCharacter));
            context.prefix = value->empty() ? "K" : *value;
        }
    }
    const std::vector<std::string> command(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    // This runs only after every option is read, so the engine gets the final parameter folder and
    // prefix.
    context.PrepareEngine();
    if (batch) {
        if (!command.empty())
            return UsageError(err, table, "--batch takes its commands from standard input, not from the command line");
        return RunBatch(table, context, in, out);
    }
    if (command.empty())
        return UsageError(err, table, "no command");
    const CommandResult result = RunGuarded(table, context, command);
    // Lines are printed even for a failed result, before the error, so a command can give both an
    // answer and a failure status.
    for (const std::string& line : result.lines)
        out << line << '\n';
    out.flush();
    // A command's own usage error is reported like an option error, with the usage text and status
    // 2.
    if (result.exitCode == 2)
        return UsageError(err, table, result.error);
    if (result.exitCode != 0)
        err << kProgram << ": " << result.error << '\n';
    return result.exitCode;
}

} // namespace qv::app
