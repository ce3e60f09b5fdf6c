#pragma once
// How logic talks to its user: messages, OK/Cancel and Yes/No questions, and showing a file or
// folder it wrote. The window puts them in message boxes and hands files to the desktop, the
// command-line tool prints messages on standard error and answers every question OK/Yes, tests
// script the answers and record everything.

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::engine {

/// The icon of a message box.
enum class Icon { None, Information, Question, Warning, Critical };

class UserPort {
public:
    virtual ~UserPort() = default;
    /// A modal message with an OK button. An empty `title` shows the application's title.
    virtual void Message(std::string_view title, std::string_view text, Icon icon = Icon::None) = 0;
    /// OK/Cancel: true for OK.
    virtual bool AskOkCancel(std::string_view title, std::string_view text, Icon icon = Icon::Question) = 0;
    /// Yes/No: true for Yes.
    virtual bool AskYesNo(std::string_view title, std::string_view text, Icon icon = Icon::Question) = 0;
    /// Shows a file with the desktop's program for its type (a table, a workbook, a drawing).
    /// False when nothing could be started.
    virtual bool OpenFile(const std::filesystem::path& file) = 0;
    /// Shows a folder in the file manager. False when nothing could be started.
    virtual bool OpenFolder(const std::filesystem::path& folder) = 0;
    /// Opens a text file in the text editor. False when nothing could be started.
    virtual bool EditTextFile(const std::filesystem::path& file) = 0;
};

/// Drops every message, answers every question OK/Yes and opens nothing (for callers that have
/// checked their input already).
class NullUserPort final : public UserPort {
public:
    void Message(std::string_view, std::string_view, Icon) override { }
    bool AskOkCancel(std::string_view, std::string_view, Icon) override { return true; }
    bool AskYesNo(std::string_view, std::string_view, Icon) override { return true; }
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool OpenFolder(const std::filesystem::path&) override { return true; }
    bool EditTextFile(const std::filesystem::path&) override { return true; }
};

/// Keeps every message and question in order and answers questions from `answers` (OK/Yes when
/// it runs out); tests read `messages`, `questions` and `opened`.
class RecordingUserPort final : public UserPort {
public:
    void Message(std::string_view title, std::string_view text, Icon) override { messages.emplace_back(title, text); }
    bool AskOkCancel(std::string_view title, std::string_view text, Icon) override { return Answer(title, text); }
    bool AskYesNo(std::string_view title, std::string_view text, Icon) override { return Answer(title, text); }
    bool OpenFile(const std::filesystem::path& file) override { return Opened(file); }
    bool OpenFolder(const std::filesystem::path& folder) override { return Opened(folder); }
    bool EditTextFile(const std::filesystem::path& file) override { return Opened(file); }

    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::pair<std::string, std::string>> questions;
    std::deque<bool> answers;
    std::vector<std::filesystem::path> opened;
    bool openSucceeds = true;

private:
    bool Answer(std::string_view title, std::string_view text)
    {
        questions.emplace_back(title, text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool Opened(const std::filesystem::path& path)
    {
        opened.push_back(path);
        return openSucceeds;
    }
};

} // namespace qv::engine
