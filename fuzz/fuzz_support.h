#pragma once
// What the fuzz targets of the file readers share: the input written to a file of a scratch folder
// of their own, as the readers take paths.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qv::fuzz {

/// `name` in a scratch folder made once per run.
inline std::filesystem::path ScratchFile(const char* name)
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder / name;
}

/// The scratch file `name` holding the input bytes.
inline std::filesystem::path InputFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path path = ScratchFile(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace qv::fuzz
