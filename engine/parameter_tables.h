#pragma once
// The parameter files of the current project as the engine reads them: one record reading per
// file, kept between calls only while the file is provably unchanged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/alignment.h"
#include "engine/breaks.h"
#include "engine/cross_section.h"
#include "engine/profile.h"

namespace qv::engine {

/// File names of the parameter files in a project's 参数文件 folder.
inline constexpr std::string_view kElementFileName = "平曲线参数.txt";
inline constexpr std::string_view kProfileFileName = "竖曲线参数.txt";
inline constexpr std::string_view kLeftWidthFileName = "左宽.txt";
inline constexpr std::string_view kRightWidthFileName = "右宽.txt";
inline constexpr std::string_view kLeftSlopeFileName = "左横.txt";
inline constexpr std::string_view kRightSlopeFileName = "右横.txt";
inline constexpr std::string_view kBreakFileName = "断链参数.txt";

/// Which half of the road a cross-section table describes.
enum class RoadSide { Left, Right };

/// Identity and change stamps of a file, from one stat() call.
struct FileStamp {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::intmax_t size = -1;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

/// One parameter file read by record reading into records of type T. Each `Get` stats the file;
/// the records of the previous reading are reused only when the file's device, inode, size,
/// modification and status-change times are all unchanged AND the file had been left alone for
/// longer than the timestamp granularity before it was read (otherwise a write within the same
/// clock tick could go unseen). Anything else reads the file again; a missing file is created
/// empty by the reading.
template <typename T>
class CachedTable {
public:
    std::span<const T> Get(const std::filesystem::path& path);
    void Clear();

private:
    std::filesystem::path m_path;
    FileStamp m_stamp;
    bool m_trusted = false;
    std::vector<T> m_records;
};

/// The seven parameter files of one project folder (its 参数文件). With no folder set every table
/// is empty and nothing is created.
class ParameterTables {
public:
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& Folder() const { return m_folder; }

    std::span<const ElementRecord> Elements();
    std::span<const ProfilePoint> Profile();
    // The section tables in ascending order of change stations (see OrderedSectionTable).
    std::span<const SectionRecord> Widths(RoadSide side);
    std::span<const SectionRecord> Slopes(RoadSide side);
    std::span<const BreakRecord> Breaks();

private:
    template <typename T>
    std::span<const T> Read(CachedTable<T>& table, const std::filesystem::path& path);

    std::filesystem::path m_folder;
    // The files' paths in m_folder, in the order of the file names above.
    std::array<std::filesystem::path, 7> m_paths;
    CachedTable<ElementRecord> m_elements;
    CachedTable<ProfilePoint> m_profile;
    std::array<CachedTable<SectionRecord>, 2> m_widths;
    std::array<CachedTable<SectionRecord>, 2> m_slopes;
    CachedTable<BreakRecord> m_breaks;
};

} // namespace qv::engine
