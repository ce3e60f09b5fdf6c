#include "project/number_text.h"

#include "engine/message_sink.h"
#include "engine/text.h"

namespace qv::project {

std::string RoundTo(double v, int places)
{
    engine::NullMessageSink noMessages;
    return engine::RoundText(v, places, noMessages).value_or(std::string());
}

} // namespace qv::project
