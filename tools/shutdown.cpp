/*
 * Turns a countdown typed in seconds into the shutdown command after checking the text, and gives
 * the fixed cancel command.
 */
#include "tools/shutdown.h"

#include "engine/text.h"

#include <charconv>
#include <cmath>

namespace qv::tools {

namespace {

constexpr const char* kShutdownProgram = "shutdown";
constexpr double kSecondsPerMinute = 60;

/// The seconds of a countdown text: digits with at most one decimal point, an optional "+" before.
std::optional<double> CountdownSeconds(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Only digits and points may remain, so a minus sign is refused, and with it any negative
    // countdown; a lone "+" is refused as well.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    double seconds = 0;
    const auto [end, error]
        = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    // from_chars must consume the whole text: "1.2.3" stops at the second point and is refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

} // namespace

std::optional<Command> PlanShutdown(std::string_view countdownText, engine::UserPort& user)
{
    const std::optional<double> seconds = CountdownSeconds(countdownText);
    if (!seconds) {
        user.Message(engine::kHintTitle, kBadCountdownText);
        return std::nullopt;
    }
    // Rounds up to whole minutes: 1800 s gives 30, 61 s gives 2 and 0 gives 0, which shuts down at
    // once.
    const double minutes = std::ceil(*seconds / kSecondsPerMinute);
    return Command { kShutdownProgram, { "-h", "+" + engine::GeneralNumberText(minutes) } };
}

Command CancelShutdownCommand()
{
    return Command { kShutdownProgram, { "-c" } };
}

} // namespace qv::tools
