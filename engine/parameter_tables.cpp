#include "engine/parameter_tables.h"

#include <algorithm>

#include <sys/stat.h>
#include <time.h>

#include "files/records.h"

namespace qv::engine {

namespace {

// A file whose last change is not older than this when it is read may still change within the
// same timestamp tick (a few milliseconds on local disks, two seconds on FAT) without its stamps
// changing; such a reading is used once and never reused.
constexpr std::int64_t kSettledNs = 2'100'000'000;

std::int64_t Nanoseconds(const timespec& t)
{
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool Stat(const std::filesystem::path& path, FileStamp& stamp)
{
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    return true;
}

std::int64_t NowNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

template <typename T>
struct Layout;

template <>
struct Layout<ElementRecord> {
    static constexpr std::size_t kFields = 7;
    static ElementRecord From(std::span<const double> f) { return { f[0], f[1], f[2], f[3], f[4], f[5], f[6] }; }
};

template <>
struct Layout<ProfilePoint> {
    static constexpr std::size_t kFields = 3;
    static ProfilePoint From(std::span<const double> f) { return { f[0], f[1], f[2] }; }
};

template <>
struct Layout<SectionRecord> {
    static constexpr std::size_t kFields = 4;
    static SectionRecord From(std::span<const double> f) { return { f[0], { f[1], f[2], f[3] } }; }
    // Interpolation wants the change stations in order; sorted once per reading, not per call.
    static void Arrange(std::vector<SectionRecord>& records) { records = OrderedSectionTable(records); }
};

template <>
struct Layout<BreakRecord> {
    static constexpr std::size_t kFields = 2;
    static BreakRecord From(std::span<const double> f) { return { f[0], f[1] }; }
};

} // namespace

template <typename T>
std::span<const T> CachedTable<T>::Get(const std::filesystem::path& path)
{
    FileStamp stamp;
    const bool exists = Stat(path, stamp);
    if (exists && m_trusted && path == m_path && stamp == m_stamp)
        return m_records;

    const files::RecordTable table = files::ReadRecords(path, Layout<T>::kFields);
    ++m_readings;
    m_records.clear();
    m_problem = files::RecordProblem(path, table);
    if (m_problem.empty()) {
        m_records.reserve(table.Count());
        for (std::size_t r = 0; r < table.Count(); ++r)
            m_records.push_back(Layout<T>::From(table.Record(r)));
    }
    if constexpr (requires { Layout<T>::Arrange(m_records); })
        Layout<T>::Arrange(m_records);
    // The stamps taken before the reading: a change during or after it shows as other stamps.
    m_path = path;
    m_stamp = stamp;
    m_trusted = exists && table.status == files::FileStatus::Ok
        && NowNs() - std::max(stamp.modifiedNs, stamp.changedNs) > kSettledNs;
    return m_records;
}

template <typename T>
void CachedTable<T>::Clear()
{
    m_path.clear();
    m_stamp = {};
    m_trusted = false;
    m_records.clear();
    m_problem.clear();
}

template class CachedTable<ElementRecord>;
template class CachedTable<ProfilePoint>;
template class CachedTable<SectionRecord>;
template class CachedTable<BreakRecord>;

void ParameterTables::SetFolder(std::filesystem::path folder)
{
    m_folder = std::move(folder);
    const std::string_view names[] = { kElementFileName, kProfileFileName, kLeftWidthFileName, kRightWidthFileName,
        kLeftSlopeFileName, kRightSlopeFileName, kBreakFileName };
    for (std::size_t i = 0; i < m_paths.size(); ++i)
        m_paths[i] = m_folder.empty() ? std::filesystem::path() : m_folder / names[i];
}

template <typename T>
std::span<const T> ParameterTables::Read(CachedTable<T>& table, const std::filesystem::path& path)
{
    if (path.empty()) {
        table.Clear();
        return {};
    }
    return table.Get(path);
}

std::span<const ElementRecord> ParameterTables::Elements()
{
    const std::span<const ElementRecord> elements = Read(m_elements, m_paths[0]);
    // Built once per reading: the records stay where they are until the file is read again.
    if (m_indexedReading != m_elements.Readings() || elements.empty()) {
        m_elementIndex = ElementIndex(elements);
        m_indexedReading = m_elements.Readings();
    }
    return elements;
}

std::array<FileStamp, 7> ParameterTables::Stamps() const
{
    return { m_elements.Stamp(), m_profile.Stamp(), m_widths[0].Stamp(), m_widths[1].Stamp(), m_slopes[0].Stamp(),
        m_slopes[1].Stamp(), m_breaks.Stamp() };
}
std::span<const ProfilePoint> ParameterTables::Profile()
{
    return Read(m_profile, m_paths[1]);
}
std::span<const BreakRecord> ParameterTables::Breaks()
{
    return Read(m_breaks, m_paths[6]);
}

std::span<const SectionRecord> ParameterTables::Widths(RoadSide side)
{
    return Read(m_widths[Side(side)], m_paths[2 + Side(side)]);
}

std::span<const SectionRecord> ParameterTables::Slopes(RoadSide side)
{
    return Read(m_slopes[Side(side)], m_paths[4 + Side(side)]);
}

} // namespace qv::engine
