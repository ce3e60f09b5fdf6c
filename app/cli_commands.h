#pragma once
// The command table of quorvane-cli and what a command gets to work with.
//
// A command group lives in its own file app/cli_<group>.cpp that defines
// `void Add<Group>Commands(CommandTable&)`, registered by one line in app/cli_groups.h.
// A command answers through CommandResult::lines, never by writing to standard output itself, so
// that --batch can answer every input line with exactly one line.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mxk.h"
#include "engine/user_port.h"
#include "files/project_paths.h"
#include "files/records.h"

namespace qv::app {

/// The user port of a command: everything goes on to the run's port, and the last message of the
/// command is kept, the reason a command that a message stopped reports. Forgotten before each
/// command.
class CommandUserPort final : public engine::UserPort {
public:
    CommandUserPort(engine::UserPort& run) : m_run(run) { }
    void Message(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::None) override
    {
        m_lastMessage = text;
        m_run.Message(title, text, icon);
    }
    bool AskOkCancel(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override
    {
        return m_run.AskOkCancel(title, text, icon);
    }
    bool AskYesNo(std::string_view title, std::string_view text, engine::Icon icon = engine::Icon::Question) override
    {
        return m_run.AskYesNo(title, text, icon);
    }
    bool OpenFile(const std::filesystem::path& file) override { return m_run.OpenFile(file); }
    bool OpenFolder(const std::filesystem::path& folder) override { return m_run.OpenFolder(folder); }
    bool EditTextFile(const std::filesystem::path& file) override { return m_run.EditTextFile(file); }

    /// The text of the last message since the command began (empty when none).
    const std::string& LastMessage() const { return m_lastMessage; }
    void ForgetMessages() { m_lastMessage.clear(); }

private:
    engine::UserPort& m_run;
    std::string m_lastMessage;
};

/// What every command works with, from the options of the run.
struct CliContext {
    std::filesystem::path dataRoot; ///< --data-root, default ~/Quorvane
    std::string project; ///< --project; empty when none was given (never a name leaving dataRoot)
    std::string prefix = "K"; ///< --prefix, the station prefix (never empty)
    CommandUserPort user; ///< messages on standard error as "TITLE: TEXT", questions answered OK/Yes
    std::ostream& out; ///< standard output (answers go through CommandResult::lines instead)
    std::ostream& err; ///< standard error
    /// The one engine of the run, as the program holds one for its whole run: every command of a
    /// --batch works on it, so records a command leaves alone keep what an earlier line put there
    /// and the parsed parameter tables stay cached while their files are unchanged.
    engine::Mxk mxk { user };

    /// Points the engine at the project's parameter folder and the station prefix of the run.
    void PrepareEngine();
    /// Whether the project folder is there. Once found it is taken to stay for the rest of the run,
    /// so a long --batch does not look for it at every line.
    bool ProjectExists();
    bool projectFound = false; ///< what ProjectExists found

    /// The paths of the project of the run (empty paths while no project is given).
    files::ProjectPaths Paths() const { return { dataRoot, project }; }
    std::filesystem::path ProjectFolder() const { return Paths().ProjectFolder(); }
    std::filesystem::path ParameterFolder() const { return Paths().ParameterFolder(); }
    std::filesystem::path ResultFolder() const { return Paths().ResultFolder(); }
};

/// The answer of one command.
struct CommandResult {
    int exitCode = 0; ///< 0 done, 1 the work stopped (its messages went to stderr), 2 usage error
    std::vector<std::string> lines; ///< printed on standard output, one per line
    std::string error; ///< the reason when exitCode is not 0

    static CommandResult Answer(std::string line);
    static CommandResult Usage(std::string reason);
    static CommandResult Failed(std::string reason);
};

using CommandHandler = std::function<CommandResult(CliContext& context, const std::vector<std::string>& args)>;

/// The commands by their words ("point", or "format station"): the longest matching words win.
class CommandTable {
public:
    struct Command {
        std::vector<std::string> words; ///< e.g. {"format", "station"}
        std::string arguments; ///< shown in the usage, e.g. "V"
        std::size_t minArgs = 0; ///< argument counts the table checks before calling
        std::size_t maxArgs = 0;
        CommandHandler run;
    };

    /// Adds a command; `words` is the command's words separated by blanks ("format station").
    void Add(
        std::string_view words, std::string arguments, std::size_t minArgs, std::size_t maxArgs, CommandHandler run);

    /// The command whose words start `commandLine`; `consumed` is their count. nullptr when none.
    const Command* Find(const std::vector<std::string>& commandLine, std::size_t& consumed) const;

    /// Finds and runs the command of `commandLine` (words then arguments), checking the count of
    /// arguments first.
    CommandResult Run(CliContext& context, const std::vector<std::string>& commandLine) const;

    /// One usage line per command, in the order added.
    std::vector<std::string> UsageLines() const;

private:
    std::vector<Command> m_commands;
};

// ---- Helpers for commands ----------------------------------------------------------------------

/// A number argument: the whole text must be a finite decimal number ("12.5", "-3", "1e3").
std::optional<double> ParseNumber(std::string_view text);
/// A whole-number argument ("3", "-1").
std::optional<int> ParseInteger(std::string_view text);
/// A number as a record holds it: 17 significant digits, like printf %.17g, locale-free.
std::string Number17(double v);
/// Fields joined by ",".
using files::JoinFields;

/// Reads args[i] as a number into `value`; false (and `result` set to the usage error) when not.
bool ReadNumberArg(const std::vector<std::string>& args, std::size_t i, double& value, CommandResult& result);
bool ReadIntegerArg(const std::vector<std::string>& args, std::size_t i, int& value, CommandResult& result);

/// Reads `arg` as the text typed into a number box: "_" stands for an empty box, and a character
/// the box's key filter refuses (a sign in an unsigned box, a letter) is a usage error.
bool ReadBoxText(const std::string& arg, bool signedBox, std::string& text, CommandResult& result);
/// ReadBoxText of args[i].
bool ReadBoxArg(
    const std::vector<std::string>& args, std::size_t i, bool signedBox, std::string& text, CommandResult& result);

// One declaration per group of app/cli_groups.h.
#define QV_CLI_GROUP(Name) void Add##Name##Commands(CommandTable& table);
#include "app/cli_groups.h"
#undef QV_CLI_GROUP

} // namespace qv::app
