// pier, pier-step, bridge, pads, piles, padpile: the bridge screens' work on a record of the
// project's record files, headless.

#include "app/cli_commands.h"
#include "bridge/bridge_drawing.h"
#include "bridge/pad_pile.h"
#include "bridge/pier.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "engine/mxk.h"
#include "engine/progress.h"
#include "project/workspace.h"
#include "ui/fs_path.h"

#include <map>
#include <memory>

namespace qv::app {

namespace {

/// Passes everything to the command line's port but answers the questions named in `answers`.
class AnsweringPort final : public engine::UserPort {
public:
    // The answers are keyed by the exact question text. Only AskOkCancel consults them; AskYesNo
    // and everything else pass straight to `inner`.
    AnsweringPort(engine::UserPort& inner, std::map<std::string, bool> answers)
        : m_inner(inner), m_answers(std::move(answers))
    {
    }
    void Message(std::string_view title, std::string_view text, engine::Icon icon) override
    {
        m_inner.Message(title, text, icon);
    }
    bool AskOkCancel(std::string_view title, std::string_view text, engine::Icon icon) override
    {
        const auto answer = m_answers.find(std::string(text));
        // A question whose text is not in the map falls through to the inner port, which on the
        // command line answers true.
        return answer != m_answers.end() ? answer->second : m_inner.AskOkCancel(title, text, icon);
    }
    bool AskYesNo(std::string_view title, std::string_view text, engine::Icon icon) override
    {
        return m_inner.AskYesNo(title, text, icon);
    }
    bool OpenFile(const std::filesystem::path& file) override { return m_inner.OpenFile(file); }
    bool OpenFolder(const std::filesystem::path& folder) override { return m_inner.OpenFolder(folder); }
    bool EditTextFile(const std::filesystem::path& file) override { return m_inner.EditTextFile(file); }

private:
    // This is held by reference, so the inner port must outlive this object; WithPlanDrawing keeps
    // it only for one call.
    engine::UserPort& m_inner;
    std::map<std::string, bool> m_answers;
};

/// The run's engine, on the project, and the record of a bridge command.
struct BridgeSession {
    // Points at the context's engine, so it is valid only while that CliContext lives.
    engine::Mxk* mxk;
    std::string record;
};

/// Checks the project and reads record REC (args[0]) of the record file `fileName`.
std::optional<BridgeSession> OpenSession(
    CliContext& context, const std::vector<std::string>& args, const char* fileName, CommandResult& result)
{
    // The checks run in this order: a project was given (usage error, status 2), its folder exists
    // (failure, status 1), REC is a whole number (usage error), then the record exists (failure).
    if (context.project.empty()) {
        result = CommandResult::Usage("this command needs --project");
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(context.ProjectFolder())) {
        result = CommandResult::Failed("no project " + context.project + " in " + context.dataRoot.string());
        return std::nullopt;
    }
    int rec = 0;
    if (!ReadIntegerArg(args, 0, rec, result))
        return std::nullopt;
    const std::vector<std::string> lines = bridge::ReadRecordLines(context.ParameterFolder() / fileName);
    // REC counts from 1: REC 3 reads lines[2]. Zero, negative values and values past the last line
    // all give "no record".
    if (rec < 1 || static_cast<std::size_t>(rec) > lines.size()) {
        result = CommandResult::Failed("no record " + args[0] + " in " + fileName);
        return std::nullopt;
    }
    // The engine is prepared again before it is handed out, so it uses the context's current
    // parameter folder and prefix.
    context.PrepareEngine();
    return BridgeSession { &context.mxk, lines[static_cast<std::size_t>(rec - 1)] };
}

/// OpenSession, then the station S of args[1].
std::optional<BridgeSession> OpenAtStation(CliContext& context, const std::vector<std::string>& args,
    const char* fileName, double& station, CommandResult& result)
{
    auto session = OpenSession(context, args, fileName, result);
    // The station S is read only after the session succeeded. The table's minimum counts guarantee
    // that args[1] exists.
    if (!session || !ReadNumberArg(args, 1, station, result))
        return std::nullopt;
    return session;
}

/// Appends X and Y of `point` as drawn (4 decimals).
void AddDrawnPoint(std::vector<std::string>& fields, const bridge::SurveyPoint& point)
{
    // Rounding comes first so the printed coordinates match the drawing. Number17 still prints up
    // to 17 significant digits, so a rounded 0.1 shows as 0.10000000000000001.
    const bridge::SurveyPoint drawn = bridge::Rounded4(point);
    fields.push_back(Number17(drawn.x));
    fields.push_back(Number17(drawn.y));
}

std::vector<std::string> PierFields(const engine::Mxk& mxk, const bridge::PierLayout& layout)
{
    // The engine's alignment status after the run comes first, then each pier box text.
    std::vector<std::string> fields { std::to_string(mxk.alignmentStatus()) };
    for (std::string& text : bridge::PierBoxTexts(layout))
        fields.push_back(std::move(text));
    return fields;
}

CommandResult Refused(const bridge::Refusal& refusal)
{
    // The refusal's text becomes the error, with status 1.
    return CommandResult::Failed(refusal.text);
}

CommandResult Pier(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    double station = 0;
    auto session = OpenAtStation(context, args, bridge::kBridgeRecordFileName, station, result);
    if (!session)
        return result;
    const auto pier = bridge::RunPier(bridge::ParseBridgeRecord(session->record), station, *session->mxk, context.user);
    // The run yields either a Refusal or a PierLayout, so the std::get below cannot fail once the
    // refusal case has returned.
    if (const auto* refusal = std::get_if<bridge::Refusal>(&pier))
        return Refused(*refusal);
    return CommandResult::Answer(JoinFields(PierFields(*session->mxk, std::get<bridge::PierLayout>(pier))));
}

CommandResult PierStep(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    double station = 0;
    auto session = OpenAtStation(context, args, bridge::kBridgeRecordFileName, station, result);
    if (!session)
        return result;
    // The direction is checked after REC and S, so a bad record or station is reported first. The
    // table guarantees exactly three arguments.
    if (args[2] != "next" && args[2] != "prev")
        return CommandResult::Usage("the direction is next or prev, not " + args[2]);
    const auto step = bridge::RunPierStep(
        bridge::ParseBridgeRecord(session->record), station, args[2] == "next", *session->mxk, context.user);
    if (const auto* refusal = std::get_if<bridge::Refusal>(&step))
        return Refused(*refusal);
    const auto& done = std::get<bridge::PierStep>(step);
    // Station as a number, station text and pier number text, followed by the same fields the pier
    // command prints.
    std::vector<std::string> fields { Number17(done.stationM), done.stationText, done.numberText };
    for (std::string& field : PierFields(*session->mxk, done.layout))
        fields.push_back(std::move(field));
    return CommandResult::Answer(JoinFields(fields));
}

/// The options of the drawing commands; false (and `result` a usage error) on an unknown one.
struct DrawingOptions {
    bool newDrawing = false;
    bool noSave = false;
    bridge::PadPileChoice choice;
};
bool ReadDrawingOptions(
    const std::vector<std::string>& args, bool padPile, DrawingOptions& options, CommandResult& result)
{
    // Options start after REC (args[0]) and may repeat. --pads-only and --piles-only are known
    // only when `padPile` is set, so the bridge command reports them as unknown.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--new-drawing")
            options.newDrawing = true;
        else if (args[i] == "--no-save")
            options.noSave = true;
        else if (padPile && args[i] == "--pads-only")
            options.choice.piles = false;
        else if (padPile && args[i] == "--piles-only")
            options.choice.pads = false;
        else {
            result = CommandResult::Usage("unknown option: " + args[i]);
            return false;
        }
    }
    // This is reached when both --pads-only and --piles-only were given, which switches off both
    // parts.
    if (!options.choice.pads && !options.choice.piles) {
        result = CommandResult::Usage("--pads-only and --piles-only exclude each other");
        return false;
    }
    return true;
}

/// Runs `run` on the project's plan drawing with the answers the options give.
template <class Run>
auto WithPlanDrawing(
    CliContext& context, engine::Mxk& mxk, const DrawingOptions& options, const char* saveQuestion, Run&& run)
{
    engine::Mxk& engine = mxk;
    // A workspace on the same engine with the run's project and prefix supplies the project's plan
    // drawing path.
    project::Workspace workspace(ui::FromFsPath(context.dataRoot), engine);
    workspace.SetCurrentProject(QString::fromStdString(context.project));
    workspace.SetStationPrefix(QString::fromStdString(context.prefix));
    drawing::CadConnection cad(context.user, std::make_shared<drawing::CadApplication>());
    const bridge::DrawingPlaces places { mxk, cad, ui::ToFsPath(workspace.PlanDrawingPath()), context.ResultFolder() };
    // --new-drawing answers the no-plan-drawing question false, and --no-save answers the save
    // question false; with neither option, both answers are true. Other questions go to the run's
    // port.
    AnsweringPort user(
        context.user, { { bridge::kNoPlanDrawingQuestion, !options.newDrawing }, { saveQuestion, !options.noSave } });
    // Progress is discarded: the command line shows none.
    engine::NullProgress progress;
    // The plan path is copied out with the outcome because `places`, the workspace, the CAD
    // connection and the answering port all end with this call.
    return std::pair { run(places, user, progress), places.planDrawing };
}

CommandResult Bridge(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    DrawingOptions options;
    auto session = OpenSession(context, args, bridge::kBridgeRecordFileName, result);
    // Options are read only after the session opened, so a bad REC wins over a bad option.
    if (!session || !ReadDrawingOptions(args, false, options, result))
        return result;
    const bridge::BridgeTexts texts = bridge::ParseBridgeRecord(session->record);
    const auto [outcome, plan] = WithPlanDrawing(context, *session->mxk, options, bridge::kSaveBridgeQuestion,
        [&](const bridge::DrawingPlaces& places, engine::UserPort& user, engine::Progress& progress) {
            return bridge::RunBridgeDrawing(texts, places, user, progress);
        });
    using End = bridge::BridgeDrawingOutcome::End;
    // Refused, NotOpened and NotWritten end with status 1 and no line. OutOfRange keeps the
    // written list's path as a line as well as failing, so a single command prints it before the
    // error, while a batch shows only "error: …".
    switch (outcome.end) {
    case End::Refused:
        return Refused(outcome.refusal);
    case End::NotOpened:
        return CommandResult::Failed("the plan drawing was not opened");
    case End::NotWritten:
        return CommandResult::Failed("the coordinate list could not be written");
    case End::OutOfRange:
        result = CommandResult::Answer(outcome.list.string());
        result.exitCode = 1;
        result.error = "a pier lies outside the alignment";
        return result;
    case End::Drawn:
        break;
    }
    // A drawn bridge answers with the plan path (only when saved), then the coordinate list path;
    // a batch joins the two with ",".
    if (outcome.saved)
        result.lines.push_back(plan.string());
    result.lines.push_back(outcome.list.string());
    return result;
}

CommandResult Pads(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    double station = 0;
    auto session = OpenAtStation(context, args, bridge::kPadPileRecordFileName, station, result);
    if (!session)
        return result;
    const auto pads
        = bridge::RunPads(bridge::ParsePadPileRecord(session->record), station, *session->mxk, context.user);
    if (const auto* refusal = std::get_if<bridge::Refusal>(&pads))
        return Refused(*refusal);
    const auto& at = std::get<bridge::AtStation<bridge::Pad>>(pads);
    // The fields are "0" when the station is on the alignment and "1" when not, then the pad
    // count, then X and Y of each corner of each pad in order.
    std::vector<std::string> fields { at.onAlignment ? "0" : "1", std::to_string(at.items.size()) };
    for (const bridge::Pad& pad : at.items) {
        for (const bridge::SurveyPoint& corner : pad.corners)
            AddDrawnPoint(fields, corner);
    }
    return CommandResult::Answer(JoinFields(fields));
}

CommandResult Piles(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    double station = 0;
    auto session = OpenAtStation(context, args, bridge::kPadPileRecordFileName, station, result);
    if (!session)
        return result;
    const bridge::PadPileTexts texts = bridge::ParsePadPileRecord(session->record);
    const auto piles = bridge::RunPiles(texts, station, *session->mxk, context.user);
    if (const auto* refusal = std::get_if<bridge::Refusal>(&piles))
        return Refused(*refusal);
    const auto& at = std::get<bridge::AtStation<bridge::SurveyPoint>>(piles);
    // The fields are the on-alignment flag, the pile count and the pile radius from the record,
    // then X and Y per pile: two piles give 3 + 4 = 7 fields.
    std::vector<std::string> fields { at.onAlignment ? "0" : "1", std::to_string(at.items.size()),
        Number17(bridge::PileRadius(texts)) };
    for (const bridge::SurveyPoint& pile : at.items)
        AddDrawnPoint(fields, pile);
    return CommandResult::Answer(JoinFields(fields));
}

CommandResult PadPile(CliContext& context, const std::vector<std::string>& args)
{
    CommandResult result;
    DrawingOptions options;
    auto session = OpenSession(context, args, bridge::kPadPileRecordFileName, result);
    if (!session || !ReadDrawingOptions(args, true, options, result))
        return result;
    const bridge::PadPileTexts texts = bridge::ParsePadPileRecord(session->record);
    const auto [outcome, plan] = WithPlanDrawing(context, *session->mxk, options, bridge::kSavePadPileQuestion,
        [&](const bridge::DrawingPlaces& places, engine::UserPort& user, engine::Progress& progress) {
            return bridge::RunPadPileDrawing(texts, options.choice, places, user, progress);
        });
    using End = bridge::PadPileOutcome::End;
    // Unlike the bridge command, OutOfRange here is a plain failure with no line, and there is no
    // NotWritten case.
    switch (outcome.end) {
    case End::Refused:
        return Refused(outcome.refusal);
    case End::NotOpened:
        return CommandResult::Failed("the plan drawing was not opened");
    case End::OutOfRange:
        return CommandResult::Failed("a pier lies outside the alignment");
    case End::Drawn:
        break;
    }
    // A drawing that was not saved succeeds with no line at all.
    if (outcome.saved)
        result.lines.push_back(plan.string());
    return result;
}

} // namespace

void AddBridgeCommands(CommandTable& table)
{
    // The counts include REC. Because the table checks them before calling, the handlers can index
    // args[1] and args[2] without testing the size. The drawing commands' maximums leave room for
    // every option they accept: 2 for bridge, 3 for padpile.
    table.Add("pier", "REC S", 2, 2, Pier);
    table.Add("pier-step", "REC S next|prev", 3, 3, PierStep);
    table.Add("bridge", "REC [--new-drawing] [--no-save]", 1, 3, Bridge);
    table.Add("pads", "REC S", 2, 2, Pads);
    table.Add("piles", "REC S", 2, 2, Piles);
    table.Add("padpile", "REC [--pads-only|--piles-only] [--new-drawing] [--no-save]", 1, 4, PadPile);
}

} // namespace qv::app
