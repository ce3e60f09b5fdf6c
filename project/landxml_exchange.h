#pragma once
// The LandXML import and export of a project: reading a file into the parameter files (all of its
// records or none) and writing the parameter files out, with the messages the user sees.

#include "engine/user_port.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qv::project {

inline constexpr const char* kLandXmlErrorTitle = "错误提示";
inline constexpr const char* kLandXmlHintTitle = "提示";
/// The file dialogs' filter of LandXML files.
inline constexpr const char* kLandXmlFilter = "LandXML文件(*.xml *.XML)";

/// The parameter files of the project folder the exchange reads and appends to.
inline constexpr const char* kElementFileName = "平曲线参数.txt";
inline constexpr const char* kProfileFileName = "竖曲线参数.txt";
inline constexpr const char* kBreakFileName = "断链参数.txt";

struct LandXmlImportRequest {
    std::filesystem::path file;
    std::filesystem::path parameterFolder;
    std::string alignmentName; ///< empty: the first alignment of the file
};

struct LandXmlOutcome {
    bool completed = false;
    std::vector<std::filesystem::path> written; ///< in order; the last is the main file
};

/// The names of the alignments of a LandXML file (empty when it cannot be read), so a caller can
/// let the user choose one before the import.
std::vector<std::string> LandXmlAlignmentNames(const std::filesystem::path& file);

/// Asks, alignment by alignment (Yes/No), which of several to import; the only one without asking.
/// Nothing when there is none or every one was declined.
std::optional<std::string> AskLandXmlAlignment(const std::vector<std::string>& names, engine::UserPort& user);

/// Converts the chosen alignment and appends its line elements, grade-change points and station
/// equations to the parameter files. Everything is checked before the first line is written: a
/// file that stops the conversion leaves the parameter files as they were.
LandXmlOutcome RunLandXmlImport(const LandXmlImportRequest& request, engine::UserPort& user);

struct LandXmlExportRequest {
    std::filesystem::path parameterFolder;
    std::filesystem::path file; ///< the LandXML file to write (replaced)
    std::string projectName;
    std::string date; ///< yyyy-MM-dd
    std::string time; ///< HH:mm:ss
};

/// Writes the project's line elements, profile and chainage breaks as one LandXML alignment named
/// after the project.
LandXmlOutcome RunLandXmlExport(const LandXmlExportRequest& request, engine::UserPort& user);

} // namespace qv::project
