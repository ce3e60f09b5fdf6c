#pragma once
// Inside the workbook layer: an .xlsx archive held in memory and read part by part. Sizes are
// checked before anything is expanded, so a damaged or hostile archive is refused with a message
// instead of filling the memory.

#include <zip.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qv::workbook {

/// No part of a workbook of this program comes near this size; a larger one is refused.
inline constexpr zip_uint64_t kMaxPartBytes = 256ull << 20;

/// The part `name` of an open archive, or nullopt when it has no such part or, with `error` set,
/// it cannot be read.
std::optional<std::string> ReadPart(zip_t* zip, const std::string& name, std::string& error);
/// Replaces the part `name` by `data`, which must stay alive until the archive is closed; false
/// when the archive has no such part or it cannot be replaced.
bool ReplacePart(zip_t* zip, const std::string& name, const std::string& data);

class Archive {
public:
    Archive() = default;
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    /// Opens `bytes` (kept alive by the caller) as a zip archive; false with `error` saying why,
    /// naming the file at `path`.
    bool Open(const std::string& bytes, const std::filesystem::path& path, std::string& error);
    /// The part's bytes (see `ReadPart`).
    std::optional<std::string> Read(const std::string& name, std::string& error)
    {
        return ReadPart(m_zip, name, error);
    }

private:
    bool CheckSizes(const std::filesystem::path& path, std::string& error);

    zip_t* m_zip = nullptr;
};

} // namespace qv::workbook
