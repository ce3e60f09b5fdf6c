#pragma once
// The timed shutdown: the operating system's shutdown command for a countdown typed in seconds,
// and the command that cancels a pending shutdown. The caller starts the command and waits for
// nothing; the operating system does the waiting.

#include "engine/user_port.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::tools {

/// A program and its arguments, started without a shell.
struct Command {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const Command&, const Command&) = default;
};

/// Refusal of a countdown that is empty, not a number or negative (title "提示").
inline constexpr std::string_view kBadCountdownText = "请输入正确的倒计时时长(秒)！";

/// The command that shuts the computer down after `countdownText` seconds: shutdown -h +M with
/// M = ceil(seconds / 60), the whole minutes the command takes (0 means now). A countdown that is
/// not a plain number ≥ 0 is refused with a message and gives nullopt.
std::optional<Command> PlanShutdown(std::string_view countdownText, engine::UserPort& user);

/// The command that cancels a pending shutdown: shutdown -c.
Command CancelShutdownCommand();

} // namespace qv::tools
