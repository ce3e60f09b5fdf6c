/*
 * Reads and rewrites the parts of an .xlsx held in memory, using libzip. Archive::Open wraps the
 * caller's bytes in a read-only source, opens it with consistency checks, and runs CheckSizes over
 * every entry before any part is expanded. Read goes through ReadPart, which finds a part by name
 * ignoring case and reads exactly its declared size. ReplacePart swaps in a caller-owned buffer.
 * The destructor discards the archive, so nothing is written back through it.
 */
#include "workbook/archive.h"

#include "workbook/package.h"

namespace qv::workbook {

namespace {

// Limits that no workbook of this program comes near; beyond them an archive is refused as a
// "zip bomb" rather than expanded into memory.
constexpr zip_uint64_t kMaxExpandedBytes = 1ull << 30;
// Together with kMaxPartBytes these bound what CheckSizes accepts: at most 100000 entries, each at
// most 256 MiB, all together at most 1 GiB.
constexpr zip_int64_t kMaxEntries = 100000;

} // namespace

std::optional<std::string> ReadPart(zip_t* zip, const std::string& name, std::string& error)
{
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
    // A missing part gives nullopt with `error` untouched, which is how a caller tells "absent"
    // from "unreadable".
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = "工作簿的部件" + name + "无法读取。";
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        error = "工作簿的部件" + name + "无法读取（" + std::string(zip_strerror(zip)) + "）。";
        return std::nullopt;
    }
    // One byte more than declared, to notice an entry that expands beyond its stated size.
    std::string data(static_cast<std::size_t>(stat.size) + 1, '\0');
    zip_int64_t total = 0;
    // Reads until the buffer is full or the data ends (0). An error (negative) is recorded as -1,
    // so the size check below fails.
    while (total < static_cast<zip_int64_t>(data.size())) {
        const zip_int64_t got = zip_fread(file, data.data() + total, data.size() - static_cast<std::size_t>(total));
        if (got <= 0) {
            if (got < 0)
                total = -1;
            break;
        }
        total += got;
    }
    zip_fclose(file);
    // The total must equal the declared size exactly. With 100 declared, reading 99 means
    // truncation and reading 101 means the entry expanded past its claim; both are refused.
    if (total != static_cast<zip_int64_t>(stat.size)) {
        error = "工作簿的部件" + name + "已损坏。";
        return std::nullopt;
    }
    data.resize(static_cast<std::size_t>(stat.size));
    return data;
}

bool ReplacePart(zip_t* zip, const std::string& name, const std::string& data)
{
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE);
    // A missing part returns false before any source is made. The buffer source does not own
    // `data`, hence the caller must keep it alive.
    zip_source_t* source = index < 0 ? nullptr : zip_source_buffer(zip, data.data(), data.size(), 0);
    if (source == nullptr)
        return false;
    if (zip_file_replace(zip, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        // On failure the source is still ours to free; on success the archive owns it.
        zip_source_free(source);
        return false;
    }
    return true;
}

Archive::~Archive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool Archive::Open(const std::string& bytes, const std::filesystem::path& path, std::string& error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // With 0 for freep the source does not take ownership of `bytes`.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (source == nullptr) {
        error = "无法读取工作簿" + FileLabel(path) + "。";
        zip_error_fini(&zipError);
        return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (m_zip == nullptr) {
        const int code = zip_error_code_zip(&zipError);
        // A failed open leaves the source with the caller, hence the free here.
        zip_source_free(source);
        error = code == ZIP_ER_NOZIP ? "文件" + FileLabel(path) + "不是 .xlsx 工作簿。"
                                     : "工作簿" + FileLabel(path) + "已损坏（" + zip_error_strerror(&zipError) + "）。";
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    // m_zip stays set even when the sizes are refused; the destructor discards it either way.
    return CheckSizes(path, error);
}

bool Archive::CheckSizes(const std::filesystem::path& path, std::string& error)
{
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    zip_uint64_t total = 0;
    bool tooLarge = count > kMaxEntries;
    for (zip_int64_t i = 0; i < count && !tooLarge; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        total += stat.size;
        // The loop stops at the first entry that breaks either limit. For example, six entries of
        // 200 MiB each pass the part limit, but the sixth brings the total to 1200 MiB, above 1024
        // MiB, so the archive is refused.
        tooLarge = stat.size > kMaxPartBytes || total > kMaxExpandedBytes;
    }
    if (tooLarge)
        error = "工作簿" + FileLabel(path) + "解压后大得不合常理，已拒绝打开。";
    return !tooLarge;
}

} // namespace qv::workbook
