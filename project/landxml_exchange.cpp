/*
 * Carries LandXML alignments between a project's three parameter files and a LandXML file, and
 * tells the user every outcome through UserPort messages. Import reads the file's bytes, has
 * landxml::Read convert one alignment, turns each record into a line of fields, and appends to the
 * break, profile and element files in a single AppendToFiles call; any failure is reported before
 * outcome.completed is set. Export reads the three files as record tables of fixed width, builds
 * one Alignment named after the project, and saves the text from landxml::Write.
 * LandXmlAlignmentNames and AskLandXmlAlignment let a caller pick the alignment before the import.
 */
#include "project/landxml_exchange.h"

#include "engine/text.h"
#include "files/records.h"
#include "files/text_file.h"
#include "project/landxml.h"

#include <fstream>
#include <system_error>

namespace qv::project {
namespace {

// Joins names with the Chinese enumeration comma, putting no separator before the first:
// {"A","B","C"} gives "A、B、C", and an empty list gives an empty text.
std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : "、") + name;
    return text;
}

// Every field written to a parameter file goes through the engine's general number text, so import
// lines match the engine's own number format.
std::string N(double v)
{
    return engine::GeneralNumberText(v);
}

// Falls back to a generic "cannot read" when the reader gave no detail, so the message never ends
// in empty parentheses.
std::string FileProblem(const files::BytesResult& bytes)
{
    return bytes.detail.empty() ? std::string("无法读取") : bytes.detail;
}

// The records of one parameter file, or the reason it cannot be read.
bool ReadTable(const std::filesystem::path& path, std::size_t fields, files::RecordTable& table, engine::UserPort& user)
{
    // The table is replaced whatever the status. On failure the message names the path and adds
    // the detail in full-width parentheses only when there is one.
    table = files::ReadRecords(path, fields);
    if (table.status == files::FileStatus::Ok)
        return true;
    user.Message(kLandXmlErrorTitle,
        "参数文件无法读取：" + path.string() + (table.detail.empty() ? "" : "（" + table.detail + "）"));
    return false;
}

} // namespace

std::vector<std::string> LandXmlAlignmentNames(const std::filesystem::path& file)
{
    // An unreadable file gives an empty list here, the same as a file with no alignments.
    const files::BytesResult bytes = files::ReadBytes(file);
    if (bytes.status != files::FileStatus::Ok)
        return {};
    return landxml::AlignmentNames(bytes.bytes);
}

std::optional<std::string> AskLandXmlAlignment(const std::vector<std::string>& names, engine::UserPort& user)
{
    // A single alignment is taken without a question; an empty list asks nothing and ends in
    // nullopt.
    if (names.size() == 1)
        return names.front();
    // Names are offered one by one in file order and the first Yes wins: with three names and
    // answers No, Yes, the second is imported and the third is never asked.
    for (const std::string& name : names) {
        if (user.AskYesNo(kLandXmlHintTitle,
                "文件中有" + std::to_string(names.size()) + "个线形（" + Join(names) + "），导入线形“" + name
                    + "”吗？"))
            return name;
    }
    return std::nullopt;
}

LandXmlOutcome RunLandXmlImport(const LandXmlImportRequest& request, engine::UserPort& user)
{
    LandXmlOutcome outcome;
    const files::BytesResult bytes = files::ReadBytes(request.file);
    if (bytes.status != files::FileStatus::Ok) {
        user.Message(
            kLandXmlErrorTitle, "LandXML文件无法读取：" + request.file.string() + "（" + FileProblem(bytes) + "）");
        return outcome;
    }
    // An empty alignmentName lets Read take the first alignment of the file.
    const landxml::Reading reading = landxml::Read(bytes.bytes, request.alignmentName);
    // A conversion error stops here, before any parameter file is opened for writing.
    if (!reading.error.empty()) {
        user.Message(kLandXmlErrorTitle, "LandXML导入中断，参数文件未作任何改动：" + reading.error);
        return outcome;
    }
    // Left-out content is only a notice; the import goes on with what was converted.
    if (!reading.leftOut.empty())
        user.Message(kLandXmlHintTitle, "以下LandXML内容不属于线元、竖曲线或断链，未导入：" + Join(reading.leftOut));

    const landxml::Alignment& alignment = reading.alignment;
    std::vector<std::string> elementLines;
    // Seven fields in the element file's column order (start and end station, start X and Y, start
    // azimuth in D.MMSS, start and end radius), the same order RunLandXmlExport reads back with
    // At(r, 0..6).
    for (const engine::ElementRecord& e : alignment.elements)
        elementLines.push_back(files::JoinFields({ N(e.startStation), N(e.endStation), N(e.startX), N(e.startY),
            N(e.startAzimuth), N(e.startRadius), N(e.endRadius) }));
    std::vector<std::string> profileLines;
    for (const engine::ProfilePoint& p : alignment.profile)
        profileLines.push_back(files::JoinFields({ N(p.station), N(p.elevation), N(p.radius) }));
    std::vector<std::string> breakLines;
    for (const engine::BreakRecord& b : alignment.breaks)
        breakLines.push_back(files::JoinFields({ N(b.before), N(b.after) }));

    // Every file takes its lines or none does.
    std::vector<files::FileLines> appends;
    // The break, profile, element order puts the element file last whenever it has lines, matching
    // LandXmlOutcome's rule that the last written path is the main file.
    for (const auto& [name, lines] : { std::pair { kBreakFileName, &breakLines }, { kProfileFileName, &profileLines },
             { kElementFileName, &elementLines } }) {
        // An empty record list adds no append, so an alignment without profile or breaks leaves
        // those files untouched.
        if (!lines->empty())
            appends.push_back({ request.parameterFolder / name, *lines });
    }
    const files::WriteResult written = files::AppendToFiles(appends);
    if (!written.ok()) {
        user.Message(kLandXmlErrorTitle,
            "参数文件写入失败：" + written.file.string()
                + (written.detail.empty() ? "" : "（" + written.detail + "）"));
        return outcome;
    }
    // written lists only the files that received lines, in append order.
    for (const files::FileLines& append : appends)
        outcome.written.push_back(append.path);
    std::string done = "LandXML导入完毕：线形“" + alignment.name + "”的" + std::to_string(alignment.elements.size())
        + "个线元、" + std::to_string(alignment.profile.size()) + "个变坡点、" + std::to_string(alignment.breaks.size())
        + "个断链已追加到参数文件。";
    // Only these two units are named in the message; for metres convertedUnit is empty and nothing
    // is added.
    if (reading.convertedUnit == "foot")
        done += "文件的长度单位为英尺（foot），已换算为米。";
    else if (reading.convertedUnit == "USSurveyFoot")
        done += "文件的长度单位为美国测量英尺（USSurveyFoot），已换算为米。";
    user.Message(kLandXmlHintTitle, done);
    outcome.completed = true;
    return outcome;
}

LandXmlOutcome RunLandXmlExport(const LandXmlExportRequest& request, engine::UserPort& user)
{
    LandXmlOutcome outcome;
    files::RecordTable elements;
    files::RecordTable profile;
    files::RecordTable breaks;
    // The reads short-circuit: the first table that fails shows its own message and the later
    // files are not read. Column counts 7, 3 and 2 match the lines the import writes.
    if (!ReadTable(request.parameterFolder / kElementFileName, 7, elements, user)
        || !ReadTable(request.parameterFolder / kProfileFileName, 3, profile, user)
        || !ReadTable(request.parameterFolder / kBreakFileName, 2, breaks, user))
        return outcome;
    // Profile and breaks may be empty; only the element table is required.
    if (elements.Count() == 0) {
        user.Message(kLandXmlErrorTitle, "平曲线参数中没有线元，无法导出LandXML！");
        return outcome;
    }
    landxml::Alignment alignment;
    alignment.name = request.projectName;
    for (std::size_t r = 0; r < elements.Count(); ++r)
        alignment.elements.push_back({ elements.At(r, 0), elements.At(r, 1), elements.At(r, 2), elements.At(r, 3),
            elements.At(r, 4), elements.At(r, 5), elements.At(r, 6) });
    for (std::size_t r = 0; r < profile.Count(); ++r)
        alignment.profile.push_back({ profile.At(r, 0), profile.At(r, 1), profile.At(r, 2) });
    // A break row whose before and after are both zero is skipped: "0,0" adds no station equation,
    // while "0,12.5" does.
    for (std::size_t r = 0; r < breaks.Count(); ++r)
        if (breaks.At(r, 0) != 0 || breaks.At(r, 1) != 0)
            alignment.breaks.push_back({ breaks.At(r, 0), breaks.At(r, 1) });
    const std::string document
        = landxml::Write(alignment, { request.projectName, request.date, request.time, QUORVANE_VERSION });
    // outcome.written is filled only after the save succeeds, so a failed save returns an empty
    // outcome.
    const files::WriteResult saved = files::SaveAtomically(request.file, document);
    if (saved.status != files::FileStatus::Ok) {
        user.Message(kLandXmlErrorTitle,
            "LandXML文件保存失败：" + request.file.string() + (saved.detail.empty() ? "" : "（" + saved.detail + "）"));
        return outcome;
    }
    outcome.written.push_back(request.file);
    outcome.completed = true;
    user.Message(kLandXmlHintTitle, "LandXML导出完毕：" + request.file.string());
    return outcome;
}

} // namespace qv::project
