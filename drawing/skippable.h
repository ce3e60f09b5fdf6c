#pragma once
// Drawing runs that go on past a failing call: the call the CAD application refuses is left out.

#include "drawing/document.h"

namespace qv::drawing {

/// Runs one drawing call; a CadError leaves that call out and the run goes on.
template <class Call>
void Skippable(Call&& call)
{
    try {
        call();
    } catch (const CadError&) {
    }
}

} // namespace qv::drawing
