/*
 * Wraps RoundText with a port that drops every message, so a call that gives no rounded text
 * yields an empty string.
 */
#include "project/number_text.h"

#include "engine/user_port.h"
#include "engine/text.h"

namespace qv::project {

std::string RoundTo(double v, int places)
{
    engine::NullUserPort noMessages;
    return engine::RoundText(v, places, noMessages).value_or(std::string());
}

} // namespace qv::project
