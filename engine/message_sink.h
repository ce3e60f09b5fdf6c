#pragma once
// How the engine shows its messages: the GUI puts them in a message box, the command-line tool
// prints them on standard error, tests record them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::engine {

/// Receives a modal information message (OK button only) with its title.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void Show(std::string_view title, std::string_view text) = 0;
};

/// Drops every message (for callers that have checked their input already).
class NullMessageSink final : public MessageSink {
public:
    void Show(std::string_view, std::string_view) override { }
};

/// Keeps every message in order; tests read `messages`.
class RecordingMessageSink final : public MessageSink {
public:
    void Show(std::string_view title, std::string_view text) override { messages.emplace_back(title, text); }
    std::vector<std::pair<std::string, std::string>> messages;
};

} // namespace qv::engine
