/*
 * Implements the scripted answers of the message and file-dialog fakes: each call is recorded
 * first, then answered from the front of its queue, or with a default once the queue is empty.
 */
#include "tests/support/fake_services.h"

namespace qv::testsupport {

ui::MessageAnswer FakeMessageService::Ask(
    ui::MessageButtons buttons, ui::MessageIcon icon, const QString& title, const QString& text)
{
    messages.push_back({ buttons, icon, title.isEmpty() ? ui::kApplicationTitle : title, text });
    if (!m_answers.empty()) {
        const ui::MessageAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With no script left, Yes/No questions get Yes and every other kind of question gets Ok.
    return buttons == ui::MessageButtons::YesNo ? ui::MessageAnswer::Yes : ui::MessageAnswer::Ok;
}

QStringList FakeMessageService::Texts() const
{
    QStringList texts;
    for (const Message& message : messages)
        texts << message.text;
    return texts;
}

QString FakeFileDialogs::Take(Request request)
{
    requests.push_back(std::move(request));
    if (m_names.empty())
        return {};
    QString name = m_names.front();
    m_names.pop_front();
    return name;
}

} // namespace qv::testsupport
