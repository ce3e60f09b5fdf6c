// structure, structure-add, structures, structures-plan, structure-slope, structure-calc: the work of
// the structures screen and of the stand-alone structure calculator, headless.

#include "app/cli_commands.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "earthwork/structure.h"
#include "earthwork/structure_calculator.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "project/editor_lines.h"
#include "project/workspace.h"
#include "ui/fs_path.h"

#include <algorithm>

namespace qv::app {

namespace {

using earthwork::StructureInputs;

/// True when every character of `text` is a key the box's filter takes.
bool TakenByFilter(std::string_view text, int (*filter)(int))
{
    // An empty text has no character to refuse, so it is always taken, just as an empty box is.
    for (const char c : text) {
        // The char is widened through unsigned char so that bytes above 127 reach the filter as
        // non-negative ints.
        if (filter(static_cast<unsigned char>(c)) == 0)
            return false;
    }
    return true;
}

/// The record as the screen's boxes would hold it; nullopt (and `result` the usage error) when a
/// box's key filter could not take a field.
std::optional<StructureInputs> ReadRecordArg(const std::string& record, CommandResult& result)
{
    // The record is parsed first and then checked field by field. The station box takes signed
    // number keys and the other eleven boxes take only unsigned number keys.
    const StructureInputs in = earthwork::ParseStructureRecord(record);
    bool typable = TakenByFilter(in.station, engine::FilterSignedNumberKey);
    for (const std::string* box : { &in.skew, &in.leftEnd, &in.rightEnd, &in.turn, &in.leftWingLine, &in.rightWingLine,
             &in.left, &in.right, &in.leftWing, &in.rightWing, &in.width })
        typable = typable && TakenByFilter(*box, engine::FilterNumberKey);
    if (!typable) {
        result = CommandResult::Usage("RECORD holds a character its box does not take: " + record);
        return std::nullopt;
    }
    return in;
}

/// The run's engine and the workspace of the project the command names.
struct ProjectRun {
    // mxk is declared before workspace, so it is already bound when workspace is built with it.
    // Swapping the two members would hand the workspace an unbound reference.
    explicit ProjectRun(CliContext& context) : mxk(context.mxk), workspace(ui::FromFsPath(context.dataRoot), mxk)
    {
        // The project and the station prefix are set in the constructor, so any calculation made
        // through the run sees the chosen project.
        workspace.SetCurrentProject(QString::fromStdString(context.project));
        workspace.SetStationPrefix(QString::fromStdString(context.prefix));
    }
    engine::Mxk& mxk;
    project::Workspace workspace;
};

/// The usage error of a command that needs --project and has none, or the failure of a project
/// that does not exist; nullopt when the project is there.
std::optional<CommandResult> MissingProject(const CliContext& context, std::string_view command)
{
    // An empty --project is a usage error. A named project without a folder under the data root is
    // a runtime failure.
    if (context.project.empty())
        return CommandResult::Usage(std::string(command) + " needs --project");
    if (!std::filesystem::is_directory(context.ProjectFolder()))
        return CommandResult::Failed("no project " + context.project + " in " + context.dataRoot.string());
    return std::nullopt;
}

std::filesystem::path RecordFile(const CliContext& context)
{
    // The record file lives in the project's parameter folder under the name the structure module
    // fixes. Both structure-add and the listing read this same path.
    return context.ParameterFolder() / std::string(earthwork::kStructureRecordFileName);
}

CommandResult Structure(CliContext& context, const std::vector<std::string>& args)
{
    if (auto missing = MissingProject(context, "structure"))
        return *missing;
    CommandResult result;
    const std::optional<StructureInputs> inputs = ReadRecordArg(args[0], result);
    if (!inputs)
        return result;
    // The ProjectRun is built after the record is checked, so a record with bad characters never
    // selects a project.
    ProjectRun run(context);
    const earthwork::StructureCalculation s = earthwork::RunStructureCalculation(*inputs, run.mxk, context.user);
    if (s.refusal)
        return CommandResult::Failed(*s.refusal);
    // The answer is x0, y0, z0 and the azimuth, followed by every text the calculation produced,
    // all in one joined line.
    std::vector<std::string> fields { s.x0, s.y0, s.z0, s.azimuth };
    fields.insert(fields.end(), s.texts.begin(), s.texts.end());
    return CommandResult::Answer(JoinFields(fields));
}

CommandResult StructureAdd(CliContext& context, const std::vector<std::string>& args)
{
    if (auto missing = MissingProject(context, "structure-add"))
        return *missing;
    CommandResult result;
    const std::optional<StructureInputs> inputs = ReadRecordArg(args[0], result);
    if (!inputs)
        return result;
    const std::filesystem::path file = RecordFile(context);
    const earthwork::RecordOutcome outcome = earthwork::RunAddStructureRecord(*inputs, file, context.user);
    // If the add writes nothing and gives no refusal, the failure reads "nothing written".
    if (!outcome.written)
        return CommandResult::Failed(outcome.refusal.value_or("nothing written"));
    return CommandResult::Answer(file.string());
}

/// Every line of the record file as the screen's list holds it.
std::vector<StructureInputs> Records(const CliContext& context)
{
    std::vector<StructureInputs> records;
    // A record file that cannot be read yields an empty list, so structures and structures-plan
    // then work on no records at all.
    for (const std::string& line :
        earthwork::ReadStructureRecords(RecordFile(context)).value_or(std::vector<std::string> {}))
        records.push_back(earthwork::ParseStructureRecord(line));
    return records;
}

CommandResult Structures(CliContext& context, const std::vector<std::string>&)
{
    if (auto missing = MissingProject(context, "structures"))
        return *missing;
    ProjectRun run(context);
    CommandResult result;
    std::size_t left = 0;
    // Each record is computed and saved on its own, and one failure does not stop the rest. For
    // example, with three records where the second is not computed, the result lists two paths,
    // exit code 1, and "1 structure(s) not computed or not saved".
    for (const StructureInputs& inputs : Records(context)) {
        const earthwork::StructureCalculation s = earthwork::RunStructureCalculation(inputs, run.mxk, context.user);
        std::optional<std::filesystem::path> saved;
        // Only a computed structure is saved. An uncomputed one leaves `saved` empty and so is
        // counted in `left`.
        if (s.computed)
            saved = earthwork::RunSaveStructureTable(
                s.stationM, context.prefix, s.texts, context.ResultFolder(), context.user);
        if (saved)
            result.lines.push_back(saved->string());
        else
            ++left;
    }
    if (left > 0) {
        result.exitCode = 1;
        result.error = std::to_string(left) + " structure(s) not computed or not saved";
    }
    return result;
}

CommandResult StructuresPlan(CliContext& context, const std::vector<std::string>&)
{
    if (auto missing = MissingProject(context, "structures-plan"))
        return *missing;
    ProjectRun run(context);
    // Each command opens its own CAD connection on a fresh CadApplication.
    drawing::CadConnection cad(context.user, std::make_shared<drawing::CadApplication>());
    const earthwork::StructurePlanOutcome outcome = earthwork::RunStructurePlan(
        Records(context), run.mxk, cad, ui::ToFsPath(run.workspace.PlanDrawingPath()), context.user);
    // With no saved drawing, the failure is the run's stop message if it has one, otherwise "no
    // structure was computed".
    if (!outcome.saved)
        return CommandResult::Failed(outcome.stop.value_or("no structure was computed"));
    CommandResult result = CommandResult::Answer(outcome.saved->string());
    // A partial plan still answers with the saved path, but skipped structures set exit code 1.
    if (outcome.skipped > 0) {
        result.exitCode = 1;
        result.error = std::to_string(outcome.skipped) + " structure(s) not computed";
    }
    return result;
}

CommandResult StructureSlope(CliContext& context, const std::vector<std::string>& args)
{
    // All three arguments are checked with the unsigned number filter before any is used, so a
    // minus sign is refused here.
    for (const std::string& arg : args) {
        if (!TakenByFilter(arg, engine::FilterNumberKey))
            return CommandResult::Usage("H, M and ANGLE take digits and \".\": " + arg);
    }
    return CommandResult::Answer(earthwork::RunSlope(args[0], args[1], args[2], context.user).run);
}

CommandResult StructureCalc(CliContext& context, const std::vector<std::string>& args)
{
    // The table allows one or two arguments. "--save" must be present exactly when there are two,
    // so "--save" alone and two arguments without "--save" first are both usage errors.
    const bool save = args[0] == "--save";
    if (save != (args.size() == 2))
        return CommandResult::Usage("structure-calc takes [--save] X0,Y0,TX,PJ,A,B,C,D,MODE");
    const std::string& list = args.back();
    // Exactly eight commas means nine fields. For example, "1,2,3,4,5,6,7,8,1" passes, and a tenth
    // field is refused here before splitting.
    if (std::count(list.begin(), list.end(), ',') != 8)
        return CommandResult::Usage("structure-calc takes nine comma-separated fields: " + list);
    const std::vector<std::string> f = project::SplitListLine(list, 9);
    // The first eight fields, X0 to D, take signed number keys. MODE is checked on its own below.
    for (std::size_t i = 0; i < 8; ++i) {
        if (!TakenByFilter(f[i], engine::FilterSignedNumberKey))
            return CommandResult::Usage("a field holds a character its box does not take: " + f[i]);
    }
    if (f[8] != "1" && f[8] != "2")
        return CommandResult::Usage("MODE is 1 (斜交斜做) or 2 (斜交正做), not " + f[8]);
    // The last member is true only for MODE 2.
    const earthwork::CornerInputs inputs { f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8] == "2" };
    const earthwork::CornerCalculation corners = earthwork::RunCornerCalculation(inputs, context.user);
    if (corners.refusal)
        return CommandResult::Failed(*corners.refusal);
    // Without --save the answer is the corner texts in one line. With it, the texts are written
    // and only the table's path is answered.
    if (!save)
        return CommandResult::Answer(JoinFields({ corners.texts.begin(), corners.texts.end() }));
    const std::optional<std::filesystem::path> path
        = earthwork::RunSaveCornerTable(corners.texts, context.dataRoot, context.user);
    if (!path)
        return CommandResult::Failed("the table was not written");
    return CommandResult::Answer(path->string());
}

} // namespace

void AddEarthworkStructuresCommands(CommandTable& table)
{
    table.Add("structure", "RECORD", 1, 1, Structure);
    table.Add("structure-add", "RECORD", 1, 1, StructureAdd);
    table.Add("structures", "", 0, 0, Structures);
    table.Add("structures-plan", "", 0, 0, StructuresPlan);
    table.Add("structure-slope", "H M ANGLE", 3, 3, StructureSlope);
    table.Add("structure-calc", "[--save] X0,Y0,TX,PJ,A,B,C,D,MODE", 1, 2, StructureCalc);
}

} // namespace qv::app
