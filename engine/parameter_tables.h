#pragma once
// The parameter files of the current project as the engine reads them: one record reading per
// file, kept between calls only while the file is provably unchanged.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/alignment.h"
#include "engine/breaks.h"
#include "engine/cross_section.h"
#include "engine/element_index.h"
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
/// empty by the reading. A file that cannot be read (a folder, a FIFO, too large, UTF-8 text) or
/// holds a number too large for a double gives no records and a problem text naming it.
template <typename T>
class CachedTable {
public:
    std::span<const T> Get(const std::filesystem::path& path);
    void Clear();

    /// Why the last reading gave no records although the file may hold some; empty when it was read.
    const std::string& Problem() const { return m_problem; }
    /// The stamps of the file at the last reading.
    const FileStamp& Stamp() const { return m_stamp; }
    /// How many times the file has been read (a reused reading does not count).
    std::uint64_t Readings() const { return m_readings; }

private:
    std::filesystem::path m_path;
    FileStamp m_stamp;
    bool m_trusted = false;
    std::vector<T> m_records;
    std::string m_problem;
    std::uint64_t m_readings = 0;
};

/// The seven parameter files of one project folder (its 参数文件). With no folder set every table
/// is empty and nothing is created.
class ParameterTables {
public:
    void SetFolder(std::filesystem::path folder);
    const std::filesystem::path& Folder() const { return m_folder; }

    std::span<const ElementRecord> Elements();
    /// The lookup of the elements `Elements()` gave last (valid until the next call of it).
    const ElementIndex& ElementLookup() const { return m_elementIndex; }
    std::span<const ProfilePoint> Profile();
    // The section tables in ascending order of change stations (see OrderedSectionTable).
    std::span<const SectionRecord> Widths(RoadSide side);
    std::span<const SectionRecord> Slopes(RoadSide side);
    std::span<const BreakRecord> Breaks();

    /// The problem of the last reading of each file (see CachedTable::Problem).
    const std::string& ElementProblem() const { return m_elements.Problem(); }
    const std::string& ProfileProblem() const { return m_profile.Problem(); }
    const std::string& WidthProblem(RoadSide side) const { return m_widths[Side(side)].Problem(); }
    const std::string& SlopeProblem(RoadSide side) const { return m_slopes[Side(side)].Problem(); }
    const std::string& BreakProblem() const { return m_breaks.Problem(); }

    /// The stamps of the seven files as last read, in the order of the file names above.
    std::array<FileStamp, 7> Stamps() const;

private:
    static std::size_t Side(RoadSide side) { return side == RoadSide::Left ? 0 : 1; }
    template <typename T>
    std::span<const T> Read(CachedTable<T>& table, const std::filesystem::path& path);

    std::filesystem::path m_folder;
    // The files' paths in m_folder, in the order of the file names above.
    std::array<std::filesystem::path, 7> m_paths;
    CachedTable<ElementRecord> m_elements;
    ElementIndex m_elementIndex;
    std::uint64_t m_indexedReading = 0;
    CachedTable<ProfilePoint> m_profile;
    std::array<CachedTable<SectionRecord>, 2> m_widths;
    std::array<CachedTable<SectionRecord>, 2> m_slopes;
    CachedTable<BreakRecord> m_breaks;
};

} // namespace qv::engine
