// Measured-point files: any bytes read as the inverse-station screen reads a point file, with the
// messages it shows at loading.
#include "route/inverse.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qv::route::PointFile file
        = qv::route::ParsePointFile(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)qv::route::IncompleteLinesText(file);
    (void)qv::route::NotGbkLinesText(file);
    for (const std::string& line : file.lines)
        (void)qv::route::ListLineCoordinates(line);
    return 0;
}
