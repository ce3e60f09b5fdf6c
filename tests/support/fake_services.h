#pragma once
// Fakes of the desktop services for screen tests: they record what a screen asked for and answer
// from a script. TestServices bundles one of each and hands out the ui::Services of them.

#include "ui/services.h"
#include "ui/window_user_port.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace qv::testsupport {

/// Records every message; answers scripted answers in order, then OK (for OK and OK/Cancel)
/// or Yes (for Yes/No).
class FakeMessageService final : public ui::MessageService {
public:
    struct Message {
        ui::MessageButtons buttons;
        ui::MessageIcon icon;
        QString title; ///< as shown: the application's title when the caller gave none
        QString text;
    };

    ui::MessageAnswer Ask(
        ui::MessageButtons buttons, ui::MessageIcon icon, const QString& title, const QString& text) override;

    /// Queues the answer to the next question (answers are used in order).
    void AnswerNext(ui::MessageAnswer answer) { m_answers.push_back(answer); }
    /// The texts of all messages so far, in order.
    QStringList Texts() const;
    /// The last message; requires at least one.
    const Message& Last() const { return messages.back(); }
    void Clear() { messages.clear(); }

    std::vector<Message> messages;

private:
    std::deque<ui::MessageAnswer> m_answers;
};

/// Records every call; reports success unless `succeed` is false.
class FakeLauncher final : public ui::Launcher {
public:
    enum class Kind { OpenFolder, OpenFile, EditTextFile, StartCommand };
    struct Call {
        Kind kind;
        QString target; ///< the folder, file or program
        QStringList arguments;
    };

    bool OpenFolder(const QString& folder) override { return Record(Kind::OpenFolder, folder); }
    bool OpenFile(const QString& file) override { return Record(Kind::OpenFile, file); }
    bool EditTextFile(const QString& file) override { return Record(Kind::EditTextFile, file); }
    bool StartCommand(const QString& program, const QStringList& arguments) override
    {
        return Record(Kind::StartCommand, program, arguments);
    }

    std::vector<Call> calls;
    bool succeed = true;

private:
    bool Record(Kind kind, const QString& target, const QStringList& arguments = {})
    {
        calls.push_back({ kind, target, arguments });
        return succeed;
    }
};

/// Answers every chooser with the next scripted name (empty, as a cancel, when none is left) and
/// records the captions and filters asked with.
class FakeFileDialogs final : public ui::FileDialogService {
public:
    struct Request {
        QString caption;
        QString folder; ///< the start folder or suggested name
        QString filter;
    };

    void NextName(const QString& name) { m_names.push_back(name); }

    QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override
    {
        return Take({ caption, folder, filter });
    }
    QString ExistingFolder(const QString& caption, const QString& folder) override
    {
        return Take({ caption, folder, {} });
    }
    QString SaveFileName(const QString& caption, const QString& suggested, const QString& filter) override
    {
        return Take({ caption, suggested, filter });
    }

    std::vector<Request> requests;

private:
    QString Take(Request request);
    std::deque<QString> m_names;
};

/// A clock that stands still until moved.
class FakeClock final : public ui::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(8, 30, 0))) : now(std::move(now)) { }
    QDateTime Now() const override { return now; }
    void AdvanceSeconds(qint64 seconds) { now = now.addSecs(seconds); }

    QDateTime now;
};

/// One of each fake, and the services made of them.
struct TestServices {
    FakeMessageService messages;
    FakeLauncher launcher;
    FakeFileDialogs fileDialogs;
    FakeClock clock;
    ui::WindowUserPort user { messages, launcher };
    ui::Services services { messages, launcher, fileDialogs, clock, user };
};

} // namespace qv::testsupport
