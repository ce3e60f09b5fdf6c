#pragma once
// Number texts of the screens where the number of decimals is fixed by the screen itself.

#include <string>

namespace qv::project {

/// RoundText(v, places) for places the caller knows to lie in 0..6, so no message can arise.
std::string RoundTo(double v, int places);

} // namespace qv::project
