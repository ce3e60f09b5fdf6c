// Parameter-file records: any bytes read as records of 2, 3, 4 and 7 fields.
#include "files/records.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const std::size_t fields : { 2, 3, 4, 7 })
        (void)qv::files::ParseRecords(bytes, fields);
    return 0;
}
