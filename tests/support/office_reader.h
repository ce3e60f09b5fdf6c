#pragma once
// Reads workbooks with an independent program, LibreOffice Calc, to check that what we write opens
// elsewhere: every sheet converted to UTF-8 CSV, cells as shown (number formats applied). Tests skip when soffice is
// not installed.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace qv::testsupport {

inline bool OfficeAvailable()
{
    return std::filesystem::exists("/usr/bin/soffice");
}

/// Sheet name → the sheet's CSV lines; nullopt when the conversion failed.
inline std::optional<std::map<std::string, std::vector<std::string>>> SheetsAsCsv(const std::filesystem::path& workbook)
{
    const std::filesystem::path work = std::filesystem::temp_directory_path()
        / ("qv-office-" + std::to_string(::getpid()) + "-" + workbook.stem().string());
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "out");
    std::filesystem::copy_file(workbook, work / "book.xlsx");
    // A profile of our own, so a desktop session or another test run cannot get in the way.
    const std::string command = "cd '" + work.string() + "' && soffice -env:UserInstallation=file://" + work.string()
        + "/profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,"
          "false,-1' --outdir out book.xlsx >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::map<std::string, std::vector<std::string>> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(work / "out")) {
        std::string name = entry.path().stem().string();
        if (name.rfind("book-", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        sheets[name.substr(5)] = lines;
    }
    std::filesystem::remove_all(work);
    if (sheets.empty())
        return std::nullopt;
    return sheets;
}

} // namespace qv::testsupport
