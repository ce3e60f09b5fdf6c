// subgrade-open, subgrade-view, subgrade-step, subgrade-stakes, subgrade-breaks, sections: the
// subgrade screen 路基 headless. Arguments are the texts of the screen's boxes ("_" an empty box).

#include "app/cli_commands.h"
#include "drawing/cad_application.h"
#include "earthwork/section_drawing.h"
#include "earthwork/subgrade.h"
#include "engine/mxk.h"
#include "engine/text.h"

namespace qv::app {

namespace {

/// The box text `text` as the screen reads it: "_" (or nothing) is an empty box, else its leading
/// numeric value. False (and `result` the usage error) for a character the box's key filter refuses.
bool ReadBox(const std::string& text, bool signedBox, std::optional<double>& value, CommandResult& result)
{
    std::string box;
    if (!ReadBoxText(text, signedBox, box, result))
        return false;
    // A non-empty box keeps only its leading numeric value.
    value = box.empty() ? std::nullopt : std::optional<double>(engine::NumericValue(box));
    return true;
}

/// A box whose emptiness does not matter: an empty box reads 0.
bool ReadBoxValue(const std::string& text, bool signedBox, double& value, CommandResult& result)
{
    std::optional<double> box;
    if (!ReadBox(text, signedBox, box, result))
        return false;
    // For example, "_" reads 0, the same as a box holding "0".
    value = box.value_or(0);
    return true;
}

bool ReadRange(
    const std::vector<std::string>& args, std::size_t from, earthwork::SubgradeRange& range, CommandResult& result)
{
    // The first and last stations may stay empty (nullopt), but an empty step reads 0. All three
    // are read as signed boxes, and && stops at the first refusal.
    return ReadBox(args[from], true, range.firstStationM, result)
        && ReadBox(args[from + 1], true, range.lastStationM, result)
        && ReadBoxValue(args[from + 2], true, range.stepM, result);
}

CommandResult SubgradeOpen(CliContext& context, const std::vector<std::string>&)
{
    // Only the presence of --project is checked here; the folder's existence is not tested.
    if (context.project.empty())
        return CommandResult::Usage("subgrade-open needs --project");
    // The engine is prepared before the reference to it is taken and used.
    context.PrepareEngine();
    engine::Mxk& mxk = context.mxk;
    const earthwork::SubgradeOpening opening = earthwork::RunOpening(mxk, context.prefix, context.user);
    return CommandResult::Answer(
        JoinFields({ opening.rangeLabel, opening.firstStation, opening.firstStation, opening.lastStation }));
}

CommandResult SubgradeView(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("subgrade-view needs --project");
    CommandResult result;
    double station = 0;
    // The station box is signed. In subgrade-step the step box (PDJ) is unsigned.
    if (!ReadBoxValue(args[0], true, station, result))
        return result;
    context.PrepareEngine();
    engine::Mxk& mxk = context.mxk;
    return CommandResult::Answer(JoinFields(earthwork::ViewSection(mxk, station, context.prefix).Texts()));
}

CommandResult SubgradeStep(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("subgrade-step needs --project");
    if (args[0] != "prev" && args[0] != "next")
        return CommandResult::Usage("subgrade-step takes prev or next, not " + args[0]);
    CommandResult result;
    double station = 0;
    double step = 0;
    if (!ReadBoxValue(args[1], true, station, result) || !ReadBoxValue(args[2], false, step, result))
        return result;
    context.PrepareEngine();
    engine::Mxk& mxk = context.mxk;
    // The step is kept within the range the alignment and profile share, as LearnRanges reports
    // it.
    const engine::CommonRange range = engine::LearnRanges(mxk).common;
    const double next = earthwork::StepSection(station, step, args[0] == "next", range);
    // The answer starts with the new station, then that section's texts, so the caller learns
    // where the step landed.
    std::vector<std::string> fields { engine::GeneralNumberText(next) };
    for (std::string& text : earthwork::ViewSection(mxk, next, context.prefix).Texts())
        fields.push_back(std::move(text));
    return CommandResult::Answer(JoinFields(fields));
}

/// The nine offset boxes from LIST: nine entries joined by ",", an empty entry an empty box.
bool ReadOffsets(const std::string& list, earthwork::StakeOffsets& offsets, CommandResult& result)
{
    // The list starts with one empty entry and each comma adds another, so n commas give n+1
    // entries. For example, "a,,b" gives three entries with an empty middle box, and a trailing
    // comma adds an empty last box.
    std::vector<std::string> entries { "" };
    for (const char c : list) {
        if (c == ',')
            entries.emplace_back();
        else
            entries.back() += c;
    }
    // The entry count must equal offsets.size(). The message names nine boxes, so nine entries, or
    // exactly eight commas, are needed.
    if (entries.size() != offsets.size()) {
        result = CommandResult::Usage("--offsets takes nine entries LZ4,LZ3,LZ2,LZ1,LZY,LY1,LY2,LY3,LY4");
        return false;
    }
    for (std::size_t i = 0; i < offsets.size(); ++i)
        if (!ReadBox(entries[i], true, offsets[i], result))
            return false;
    return true;
}

CommandResult Table(CliContext& context, const std::vector<std::string>& args, bool sideStakes)
{
    const char* name = sideStakes ? "subgrade-stakes" : "subgrade-breaks";
    if (context.project.empty())
        return CommandResult::Usage(std::string(name) + " needs --project");
    earthwork::SubgradeTableRequest request;
    CommandResult result;
    std::size_t first = 0;
    // "--offsets" is recognised only as the first argument of subgrade-stakes. With it, exactly
    // six arguments are required: the flag, LIST, and the four values.
    if (sideStakes && args[0] == "--offsets") {
        if (args.size() != 6)
            return CommandResult::Usage("subgrade-stakes --offsets LIST A B STEP H");
        if (!ReadOffsets(args[1], request.offsetsM, result))
            return result;
        first = 2;
    }
    // After any offsets there must be exactly four values. For example, five arguments without
    // "--offsets" is a usage error here.
    if (args.size() != first + 4)
        return CommandResult::Usage(std::string(name) + " takes A B STEP H");
    // The layer thickness H is a signed box, and an empty H reads 0.
    if (!ReadRange(args, first, request.range, result)
        || !ReadBoxValue(args[first + 3], true, request.layerThicknessM, result))
        return result;
    request.prefix = context.prefix;
    request.resultFolder = context.ResultFolder();

    CommandUserPort& user = context.user;
    context.PrepareEngine();
    engine::Mxk& mxk = context.mxk;
    engine::NullProgress progress;
    const earthwork::SubgradeTableOutcome outcome = sideStakes
        ? earthwork::RunSideStakes(request, mxk, user, progress)
        : earthwork::RunBreakPoints(request, mxk, user, progress);
    // No file means the table was not written. The failure text is the last message the run gave
    // the user port.
    if (outcome.file.empty())
        return CommandResult::Failed(user.LastMessage());
    result = CommandResult::Answer(outcome.file.string());
    // A file that exists while the run ended in Failed still answers with its path, but with exit
    // code 1 and the last message as the error.
    if (outcome.end == earthwork::SubgradeTableOutcome::End::Failed) {
        result.exitCode = 1;
        result.error = user.LastMessage();
    }
    return result;
}

CommandResult Sections(CliContext& context, const std::vector<std::string>& args)
{
    if (context.project.empty())
        return CommandResult::Usage("sections needs --project");
    earthwork::SectionDrawingRequest request;
    CommandResult result;
    if (!ReadRange(args, 0, request.range, result))
        return result;
    request.prefix = context.prefix;
    // The drawing path comes from the result folder and the project name, and it is answered as
    // given when the drawing is saved.
    request.drawingPath = earthwork::SectionDrawingPath(context.ResultFolder(), context.project);

    CommandUserPort& user = context.user;
    context.PrepareEngine();
    engine::Mxk& mxk = context.mxk;
    drawing::CadConnection cad(user, std::make_shared<drawing::CadApplication>());
    engine::NullProgress progress;
    using End = earthwork::SectionDrawingOutcome::End;
    // Saved answers the drawing path, and Stopped has its own fixed message. Refused, NotConnected
    // and NotSaved fall through to the last message the user port got.
    switch (earthwork::RunSectionDrawing(request, mxk, cad, user, progress).end) {
    case End::Saved:
        return CommandResult::Answer(request.drawingPath.string());
    case End::Stopped:
        return CommandResult::Failed("a cross-section table has fewer than two records; nothing was saved");
    case End::Refused:
    case End::NotConnected:
    case End::NotSaved:
        break;
    }
    return CommandResult::Failed(user.LastMessage());
}

} // namespace

void AddEarthworkSubgradeCommands(CommandTable& table)
{
    table.Add("subgrade-open", "", 0, 0, SubgradeOpen);
    table.Add("subgrade-view", "S", 1, 1, SubgradeView);
    table.Add("subgrade-step", "prev|next PD PDJ", 3, 3, SubgradeStep);
    table.Add("subgrade-stakes", "[--offsets LIST] A B STEP H", 4, 6,
        [](CliContext& context, const std::vector<std::string>& args) { return Table(context, args, true); });
    table.Add("subgrade-breaks", "A B STEP H", 4, 4,
        [](CliContext& context, const std::vector<std::string>& args) { return Table(context, args, false); });
    table.Add("sections", "A B STEP", 3, 3, Sections);
}

} // namespace qv::app
