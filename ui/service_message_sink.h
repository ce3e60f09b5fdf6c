#pragma once
// Shows the engine's messages through the message service (an OK box with the engine's title).

#include "engine/message_sink.h"
#include "ui/message_service.h"

namespace qv::ui {

class ServiceMessageSink final : public engine::MessageSink {
public:
    explicit ServiceMessageSink(MessageService& messages) : m_messages(messages) { }
    void Show(std::string_view title, std::string_view text) override
    {
        m_messages.Info(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
            QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    }

private:
    MessageService& m_messages;
};

} // namespace qv::ui
