/*
 * Implements the shared machinery behind every command. It covers engine setup on the context, the
 * three kinds of result, the command table and locale-free argument parsing. CommandTable::Run
 * ties these together: it matches the longest registered words at the start of the line, takes the
 * rest as arguments, clears the port's last message, checks the argument count and only then calls
 * the handler. Handlers use the parse helpers, which report bad input by setting a usage-error
 * result.
 */
#include "app/cli_commands.h"

#include "engine/text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qv::app {

void CliContext::PrepareEngine()
{
    mxk.SetParameterFolder(ParameterFolder());
    mxk.SetStationPrefix(prefix);
}

bool CliContext::ProjectExists()
{
    // The error_code overload makes a filesystem error count as "not found" instead of throwing.
    std::error_code error;
    // Once true, it stays true without touching the disk again; a false result is checked again on
    // the next call.
    projectFound = projectFound || (!project.empty() && std::filesystem::is_directory(ProjectFolder(), error));
    return projectFound;
}

CommandResult CommandResult::Answer(std::string line)
{
    CommandResult result;
    result.lines.push_back(std::move(line));
    return result;
}

CommandResult CommandResult::Usage(std::string reason)
{
    CommandResult result;
    // Status 2 makes RunCli print the usage text after the reason.
    result.exitCode = 2;
    result.error = std::move(reason);
    return result;
}

CommandResult CommandResult::Failed(std::string reason)
{
    CommandResult result;
    // Status 1 prints only the reason.
    result.exitCode = 1;
    result.error = std::move(reason);
    return result;
}

void CommandTable::Add(
    std::string_view words, std::string arguments, std::size_t minArgs, std::size_t maxArgs, CommandHandler run)
{
    Command command;
    std::size_t start = 0;
    while (start < words.size()) {
        // Splits at single blanks and drops empty pieces, so "format  station" gives {"format",
        // "station"}. An empty `words` gives a command with no words, which Find never matches.
        const std::size_t end = std::min(words.find(' ', start), words.size());
        if (end > start)
            command.words.emplace_back(words.substr(start, end - start));
        start = end + 1;
    }
    command.arguments = std::move(arguments);
    command.minArgs = minArgs;
    command.maxArgs = maxArgs;
    command.run = std::move(run);
    m_commands.push_back(std::move(command));
}

const CommandTable::Command* CommandTable::Find(
    const std::vector<std::string>& commandLine, std::size_t& consumed) const
{
    const Command* best = nullptr;
    consumed = 0;
    for (const Command& command : m_commands) {
        // Skipping n <= consumed keeps the longest match and, between equal lengths, the first one
        // added. With "format" and "format station" both added, "format station 3" consumes 2.
        const std::size_t n = command.words.size();
        // The size test also keeps std::equal from reading past the end of `commandLine`.
        if (n <= consumed || n > commandLine.size())
            continue;
        if (std::equal(command.words.begin(), command.words.end(), commandLine.begin())) {
            best = &command;
            consumed = n;
        }
    }
    return best;
}

CommandResult CommandTable::Run(CliContext& context, const std::vector<std::string>& commandLine) const
{
    if (commandLine.empty())
        return CommandResult::Usage("no command");
    std::size_t consumed = 0;
    const Command* command = Find(commandLine, consumed);
    if (!command) {
        std::string words = commandLine[0];
        // The error shows at most the first two words, since the unknown command may have had two.
        if (commandLine.size() > 1)
            words += " " + commandLine[1];
        return CommandResult::Usage("unknown command: " + words);
    }
    const std::vector<std::string> args(commandLine.begin() + static_cast<std::ptrdiff_t>(consumed), commandLine.end());
    // Cleared before the count check, so even a usage error starts the command with no remembered
    // message.
    context.user.ForgetMessages();
    // Only the words after the command's own words count: "format station 3" has one argument.
    if (args.size() < command->minArgs || args.size() > command->maxArgs) {
        std::string usage = command->words[0];
        for (std::size_t i = 1; i < command->words.size(); ++i)
            usage += " " + command->words[i];
        return CommandResult::Usage("usage: " + usage + (command->arguments.empty() ? "" : " " + command->arguments));
    }
    return command->run(context, args);
}

std::vector<std::string> CommandTable::UsageLines() const
{
    std::vector<std::string> lines;
    for (const Command& command : m_commands) {
        std::string line;
        for (const std::string& word : command.words)
            line += (line.empty() ? "" : " ") + word;
        if (!command.arguments.empty())
            line += " " + command.arguments;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<double> ParseNumber(std::string_view text)
{
    // One leading '+' is removed because from_chars rejects it; a second '+', as in "++1", is
    // refused.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, out-of-range values are errors, and inf or nan are refused:
    // "1e3" gives 1000, while "1x" fails.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseInteger(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A lone "+" becomes empty and is refused. "3.5" fails because parsing stops at '.', and
    // "99999999999" fails as out of range for int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Number17(double v)
{
    char text[64];
    // Uses the general format with 17 significant digits and no locale; 64 characters hold any
    // double, and a failure gives an empty string.
    const auto [end, error] = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
    return error == std::errc() ? std::string(text, end) : std::string();
}

bool ReadNumberArg(const std::vector<std::string>& args, std::size_t i, double& value, CommandResult& result)
{
    // The caller must make sure i < args.size(), which the table's argument counts do.
    const std::optional<double> number = ParseNumber(args[i]);
    if (!number) {
        result = CommandResult::Usage("not a number: " + args[i]);
        return false;
    }
    value = *number;
    return true;
}

bool ReadIntegerArg(const std::vector<std::string>& args, std::size_t i, int& value, CommandResult& result)
{
    const std::optional<int> number = ParseInteger(args[i]);
    if (!number) {
        result = CommandResult::Usage("not a whole number: " + args[i]);
        return false;
    }
    value = *number;
    return true;
}

bool ReadBoxText(const std::string& arg, bool signedBox, std::string& text, CommandResult& result)
{
    // An empty box (from "_") passes, since there are no characters to check.
    text = arg == "_" ? std::string() : arg;
    for (const char c : text) {
        // A filter result of 0 means the key is refused; every character must be accepted.
        const int accepted = signedBox ? engine::FilterSignedNumberKey(c) : engine::FilterNumberKey(c);
        if (accepted == 0) {
            result = CommandResult::Usage("the box does not take \"" + arg + "\"");
            return false;
        }
    }
    return true;
}

bool ReadBoxArg(
    const std::vector<std::string>& args, std::size_t i, bool signedBox, std::string& text, CommandResult& result)
{
    return ReadBoxText(args[i], signedBox, text, result);
}

} // namespace qv::app
