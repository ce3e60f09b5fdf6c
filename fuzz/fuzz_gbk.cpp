// GBK text: any bytes decoded, and the decoded text encoded again.
#include "files/gbk.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const qv::files::GbkDecoding decoded = qv::files::GbkToUtf8(bytes);
    (void)qv::files::Utf8ToGbk(decoded.utf8);
    (void)qv::files::Utf8ToGbk(bytes);
    return 0;
}
