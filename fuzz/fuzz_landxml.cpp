// LandXML: any bytes read as a LandXML file; what converts is written out again.
#include "project/landxml.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qv::project::landxml::Reading reading = qv::project::landxml::Read(bytes);
    if (reading.error.empty())
        (void)qv::project::landxml::Write(reading.alignment, { "fuzz", "2026-01-01", "00:00:00", "0" });
    return 0;
}
