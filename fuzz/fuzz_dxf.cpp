// Drawing files: any bytes read as a DXF file, and a drawing that reads written and read again.
#include "drawing/dxf.h"
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto document = qv::drawing::ReadDxfFile(qv::fuzz::InputFile("input.dxf", data, size));
        const std::filesystem::path again = qv::fuzz::ScratchFile("again.dxf");
        qv::drawing::WriteDxfFile(*document, again);
        (void)qv::drawing::ReadDxfFile(again);
    } catch (const qv::drawing::CadError&) {
        // Refused with a message: what the reader does with a file it cannot take.
    }
    return 0;
}
