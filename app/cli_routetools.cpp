// The route tools headless: coordinate forward and inverse, the single element, the PI conversion,
// the spiral parameters and the spiral solver with its files in the data folder.

#include "app/cli_commands.h"
#include "engine/mxk.h"
#include "engine/text.h"
#include "route/coordinates.h"
#include "route/element_calc.h"
#include "route/pi_elements.h"
#include "route/spiral_params.h"
#include "route/spiral_solve.h"
#include "ui/clock.h"

#include <QDateTime>

#include <array>

namespace qv::app {

namespace {

// The box texts of `count` signed boxes from args[first].
bool ReadBoxes(
    const std::vector<std::string>& args, std::size_t first, std::vector<std::string*> boxes, CommandResult& result)
{
    // Reads args[first], args[first + 1] and so on into each pointed-to string in turn, as signed
    // boxes; it stops at the first refused box, which leaves the earlier strings filled and
    // `result` holding the usage error.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!ReadBoxArg(args, first + i, true, *boxes[i], result))
            return false;
    }
    return true;
}

// The answer line of a run that may stop: printed either way, exit 1 with the message when stopped.
CommandResult Answer(std::string line, bool stopped, const CommandUserPort& user)
{
    // The line is kept even for a stopped run, so partial box texts still print; the error is
    // whatever the user port last recorded.
    CommandResult result = CommandResult::Answer(std::move(line));
    if (stopped) {
        result.exitCode = 1;
        result.error = user.LastMessage();
    }
    return result;
}

// A file written, or the message of a run that wrote nothing.
CommandResult Written(bool written, const std::filesystem::path& file, const CommandUserPort& user)
{
    // No line is printed unless the file was written; otherwise the failure carries the user
    // port's last message.
    return written ? CommandResult::Answer(file.string()) : CommandResult::Failed(user.LastMessage());
}

// The date-time line of the files: --now YYYY-MM-DDTHH:MM:SS after the box texts, or the clock.
bool ReadNow(const std::vector<std::string>& args, std::size_t at, std::string& now, CommandResult& result)
{
    // The clock is used only when nothing follows the boxes.
    QDateTime time = QDateTime::currentDateTime();
    if (args.size() > at) {
        // Anything after the boxes must be exactly two more arguments, "--now" and its value; a
        // lone "--now", or any other word, is a usage error.
        if (args[at] != "--now" || args.size() != at + 2) {
            result = CommandResult::Usage("after the boxes only --now YYYY-MM-DDTHH:MM:SS");
            return false;
        }
        // Parsed as an ISO date-time such as 2000-01-02T03:04:05; a text that Qt cannot read gives
        // an invalid time and a usage error.
        time = QDateTime::fromString(QString::fromStdString(args[at + 1]), Qt::ISODate);
        if (!time.isValid()) {
            result = CommandResult::Usage("not a date and time: " + args[at + 1]);
            return false;
        }
    }
    // Either way, the time reaches the files only as the text of ui::DateTimeWeekdayText.
    now = ui::DateTimeWeekdayText(time);
    return true;
}

// The values of four signed boxes, or the usage error.
bool ReadFourValues(const std::vector<std::string>& args, std::array<double, 4>& values, CommandResult& result)
{
    // The four box texts come from args[0..3], and each is then turned into a number with
    // engine::NumericValue.
    std::array<std::string, 4> texts;
    if (!ReadBoxes(args, 0, { &texts[0], &texts[1], &texts[2], &texts[3] }, result))
        return false;
    for (std::size_t i = 0; i < texts.size(); ++i)
        values[i] = engine::NumericValue(texts[i]);
    return true;
}

CommandResult CoordForward(CliContext&, const std::vector<std::string>& args)
{
    std::array<double, 4> v {};
    CommandResult result;
    if (!ReadFourValues(args, v, result))
        return result;
    const route::ForwardTexts b = route::CoordinateForward(v[0], v[1], v[2], v[3]);
    return CommandResult::Answer(JoinFields({ b.x, b.y }));
}

CommandResult CoordInverse(CliContext&, const std::vector<std::string>& args)
{
    std::array<double, 4> v {};
    CommandResult result;
    if (!ReadFourValues(args, v, result))
        return result;
    // Arguments are X1 Y1 X2 Y2; the answer puts the distance text before the azimuth text.
    const route::InverseTexts bearing = route::CoordinateInverse(v[0], v[1], v[2], v[3]);
    return CommandResult::Answer(JoinFields({ bearing.distance, bearing.azimuth }));
}

CommandResult ElementCalc(CliContext& context, const std::vector<std::string>& args)
{
    route::ElementCalcRequest request;
    CommandResult result;
    // The boxes are read in the order of request.element's own boxes, then station, then offset,
    // which matches the usage text ending in PK PD.
    std::vector<std::string*> boxes;
    for (std::string& box : request.element)
        boxes.push_back(&box);
    boxes.push_back(&request.station);
    boxes.push_back(&request.offset);
    if (!ReadBoxes(args, 0, boxes, result))
        return result;
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    const route::ElementCalcOutcome outcome = route::RunElementCalc(request, mxk, user);
    // The next start azimuth is worked out only from a computed run; a stopped run leaves that
    // last field empty.
    const std::string next = outcome.computed ? route::NextStartAzimuth(outcome.azimuth) : "";
    // The first field is "0" for a computed run and "1" for a stopped one, so a caller can tell
    // the two apart on stdout as well as from the exit code.
    return Answer(JoinFields({ outcome.computed ? "0" : "1", outcome.startRadius, outcome.endRadius, outcome.x,
                      outcome.y, outcome.azimuth, next }),
        !outcome.computed, user);
}

// The options and box texts of pi-elements and pi-elements-save.
bool ReadPiRequest(const std::vector<std::string>& args, route::PiElementsRequest& request, CommandResult& result)
{
    // Each choice accepts exactly one of two words, and the first word sets the flag to true; "zh
    // left complete" gives givenAtIntersection false, turnsRight false and completeCurve true.
    const auto choice = [&](std::size_t i, const char* yes, const char* no, bool& value) {
        if (args[i] != yes && args[i] != no) {
            result = CommandResult::Usage(std::string("expected ") + yes + " or " + no + ", not " + args[i]);
            return false;
        }
        value = args[i] == yes;
        return true;
    };
    // The three words fill args[0..2] and the eleven boxes fill args[3..13], 14 in all, matching
    // the registered count; the && chain stops at the first failure.
    return choice(0, "pi", "zh", request.givenAtIntersection) && choice(1, "right", "left", request.turnsRight)
        && choice(2, "complete", "incomplete", request.completeCurve)
        && ReadBoxes(args, 3,
            { &request.station, &request.x, &request.y, &request.azimuth, &request.tangent, &request.spiral1,
                &request.length, &request.spiral2, &request.radius, &request.parameter1, &request.parameter2 },
            result);
}

// 计算转换, then with `save` also 保存.
CommandResult PiElements(CliContext& context, const std::vector<std::string>& args, bool save)
{
    route::PiElementsRequest request;
    CommandResult result;
    if (!ReadPiRequest(args, request, result))
        return result;
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    const route::PiElementsOutcome outcome = route::RunPiElements(request, mxk, user);
    if (save) {
        // The file always goes to the data folder under the fixed kPiElementsFileName.
        const std::filesystem::path file = context.dataRoot / route::kPiElementsFileName;
        // Because of the &&, the save runs only after a computed conversion; a stopped one writes
        // nothing and reports the user port's last message.
        return Written(outcome.computed && route::RunPiElementsSave(outcome.columns, file, user), file, user);
    }
    // The flat line is the status field, then for each column its title followed by all its box
    // texts, in column order.
    std::vector<std::string> fields { outcome.computed ? "0" : "1" };
    for (const route::PiColumn& column : outcome.columns) {
        fields.push_back(column.title);
        fields.insert(fields.end(), column.boxes.begin(), column.boxes.end());
    }
    return Answer(JoinFields(fields), !outcome.computed, user);
}

CommandResult SpiralParams(CliContext&, const std::vector<std::string>& args)
{
    std::array<std::string, 14> inputs;
    CommandResult result;
    // Exactly one argument means the word "default", which copies the stored defaults; exactly 14
    // means the box texts; any count from 2 to 13 gets the same usage error.
    if (args.size() == 1) {
        if (args[0] != "default")
            return CommandResult::Usage("spiral-params takes \"default\" or the 14 box texts");
        std::copy(route::kSpiralParamsDefaults.begin(), route::kSpiralParamsDefaults.end(), inputs.begin());
    } else if (args.size() == inputs.size()) {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // These 14 boxes are read unsigned (false), unlike the signed boxes of the other route
            // tools.
            if (!ReadBoxArg(args, i, false, inputs[i], result))
                return result;
        }
    } else {
        return CommandResult::Usage("spiral-params takes \"default\" or the 14 box texts");
    }
    const std::array<std::string, 9> outputs = route::SpiralParamsResults(inputs);
    // The nine result texts are printed in the order SpiralParamsResults returns them.
    return CommandResult::Answer(JoinFields({ outputs.begin(), outputs.end() }));
}

bool ReadSpiralInputs(const std::vector<std::string>& args, route::SpiralInputs& in, CommandResult& result)
{
    // Seven signed boxes from args[0..6], in the order X1 Y1 R1 X2 Y2 R2 L of the usage text.
    return ReadBoxes(args, 0, { &in.x1, &in.y1, &in.r1, &in.x2, &in.y2, &in.r2, &in.length }, result);
}

std::string SpiralLine(const route::SpiralResults& boxes)
{
    return JoinFields({ boxes.length, boxes.parameter, boxes.turn, boxes.startAzimuth, boxes.endAzimuth });
}

CommandResult SpiralSolve(CliContext& context, const std::vector<std::string>& args)
{
    route::SpiralInputs inputs;
    CommandResult result;
    if (!ReadSpiralInputs(args, inputs, result))
        return result;
    CommandUserPort& user = context.user;
    engine::Mxk& mxk = context.mxk;
    // The boxes are printed even when the solve stopped, with exit 1 and the user port's message.
    const route::SpiralSolveOutcome outcome = route::RunSpiralSolve(inputs, mxk, user);
    return Answer(SpiralLine(outcome.boxes), !outcome.computed, user);
}

// 保存数据, or with `result` 计算结果 then 保存结果 (nothing saved when 计算结果 stops).
CommandResult SpiralSave(CliContext& context, const std::vector<std::string>& args, bool result)
{
    route::SpiralInputs inputs;
    std::string now;
    CommandResult usage;
    // The optional --now pair starts at args[7], straight after the seven boxes; the error holder
    // is named `usage` because `result` here is the mode flag.
    if (!ReadSpiralInputs(args, inputs, usage) || !ReadNow(args, 7, now, usage))
        return usage;
    CommandUserPort& user = context.user;
    if (!result) {
        const std::filesystem::path file = context.dataRoot / route::kSpiralDataFileName;
        // The data file is written from the raw box texts without solving first.
        return Written(route::RunSpiralSaveData(inputs, file, now, user), file, user);
    }
    engine::Mxk& mxk = context.mxk;
    const route::SpiralSolveOutcome outcome = route::RunSpiralSolve(inputs, mxk, user);
    const std::filesystem::path file = context.dataRoot / route::kSpiralResultFileName;
    // The result file is written only when the solve computed; the same `now` stamps it as would
    // stamp the data file.
    return Written(outcome.computed && route::RunSpiralSaveResult(inputs, outcome.boxes, file, now, user), file, user);
}

CommandResult SpiralLoad(CliContext& context, const std::vector<std::string>&)
{
    CommandUserPort& user = context.user;
    // Reads the same fixed data-folder file that spiral-save-data writes; a failed load answers
    // with the user port's last message.
    const std::optional<route::SpiralInputs> loaded
        = route::RunSpiralLoad(context.dataRoot / route::kSpiralDataFileName, user);
    if (!loaded)
        return CommandResult::Failed(user.LastMessage());
    // The seven texts come out in the argument order of spiral-solve.
    return CommandResult::Answer(
        JoinFields({ loaded->x1, loaded->y1, loaded->r1, loaded->x2, loaded->y2, loaded->r2, loaded->length }));
}

} // namespace

void AddRouteToolsCommands(CommandTable& table)
{
    table.Add("coord-forward", "X1 Y1 I AZ", 4, 4, CoordForward);
    table.Add("coord-inverse", "X1 Y1 X2 Y2", 4, 4, CoordInverse);
    table.Add("element-calc", "KS KZ X0 Y0 A0 BBB CCC PK PD", 9, 9, ElementCalc);
    // The pi usage text is shared by both pi commands, which differ only in the save flag bound by
    // their lambdas.
    const std::string pi = "pi|zh right|left complete|incomplete K X Y AZ T1 LS1 L LS2 R A1 A2";
    table.Add("pi-elements", pi, 14, 14,
        [](CliContext& c, const std::vector<std::string>& args) { return PiElements(c, args, false); });
    table.Add("pi-elements-save", pi, 14, 14,
        [](CliContext& c, const std::vector<std::string>& args) { return PiElements(c, args, true); });
    // The 1 and 14 cover both forms; SpiralParams itself refuses the counts between them.
    table.Add("spiral-params", "default | T1 T2 T4 T5 T7 T8 T10 T11 T12 T15 T16 T17 T20 T21", 1, 14, SpiralParams);
    table.Add("spiral-solve", "X1 Y1 R1 X2 Y2 R2 L", 7, 7, SpiralSolve);
    const std::string save = "X1 Y1 R1 X2 Y2 R2 L [--now YYYY-MM-DDTHH:MM:SS]";
    table.Add("spiral-save-data", save, 7, 9,
        [](CliContext& c, const std::vector<std::string>& args) { return SpiralSave(c, args, false); });
    table.Add("spiral-load", "", 0, 0, SpiralLoad);
    // Like pi-elements, the two spiral save commands share one usage and are told apart only by
    // the bool their lambdas pass to SpiralSave.
    table.Add("spiral-save-result", save, 7, 9,
        [](CliContext& c, const std::vector<std::string>& args) { return SpiralSave(c, args, true); });
}

} // namespace qv::app
