// format …: the engine's station, angle and number texts.

#include <variant>

#include "app/cli_commands.h"
#include "engine/text.h"

namespace qv::app {

void AddFormatCommands(CommandTable& table)
{
    // The station is read as the engine reads a typed station: its leading number.
    table.Add("format station", "V", 1, 1, [](CliContext& context, const std::vector<std::string>& args) {
        // The text goes to StationText unparsed, so a non-numeric argument is not refused here as
        // it is by the other format commands.
        return CommandResult::Answer(engine::StationText(std::string_view(args[0]), context.prefix));
    });
    table.Add("format fixed", "V", 1, 1, [](CliContext& context, const std::vector<std::string>& args) {
        CommandResult result;
        double v = 0;
        // "format fixed" and "format round" both read V as a number first, and a text that is not
        // a number ends with the usage result ReadNumberArg sets.
        if (!ReadNumberArg(args, 0, v, result))
            return result;
        return CommandResult::Answer(engine::StationTextFixed(v, context.prefix));
    });
    table.Add("format round", "V N", 2, 2, [](CliContext& context, const std::vector<std::string>& args) {
        CommandResult result;
        double v = 0;
        int places = 0;
        // If V is refused, || skips reading N, so only the first bad argument is reported.
        if (!ReadNumberArg(args, 0, v, result) || !ReadIntegerArg(args, 1, places, result))
            return result;
        // Places outside 0..6: the engine's message on stderr, and the command fails.
        const std::optional<std::string> text = engine::RoundText(v, places, context.user);
        // A nullopt means the engine refused the places count, and its message has already gone to
        // the user port.
        if (!text)
            return CommandResult::Failed("N is 0 to 6, not " + args[1]);
        return CommandResult::Answer(*text);
    });
    table.Add("format angle", "MODE V", 2, 2, [](CliContext& context, const std::vector<std::string>& args) {
        CommandResult result;
        int mode = 0;
        if (!ReadIntegerArg(args, 0, mode, result))
            return result;
        std::optional<engine::AngleValue> angle;
        // Only mode 5 passes V to the engine as text. Every other mode needs V to read as a number
        // first.
        if (mode == 5) {
            angle = engine::ConvertAngle(std::string_view(args[1]), mode, context.user);
        } else {
            double v = 0;
            if (!ReadNumberArg(args, 1, v, result))
                return result;
            angle = engine::ConvertAngle(v, mode, context.user);
        }
        // A nullopt here means the engine refused the mode, not the value.
        if (!angle)
            return CommandResult::Failed("MODE is 0 to 6, not " + args[0]);
        // The converted angle is either a number, printed with Number17, or a text answered as it
        // stands.
        if (const double* number = std::get_if<double>(&*angle))
            return CommandResult::Answer(Number17(*number));
        return CommandResult::Answer(std::get<std::string>(*angle));
    });
    table.Add("format bearing", "X1 Y1 X2 Y2", 4, 4, [](CliContext&, const std::vector<std::string>& args) {
        CommandResult result;
        double v[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            if (!ReadNumberArg(args, i, v[i], result))
                return result;
        }
        // The arguments are taken as point 1 (X1, Y1) and point 2 (X2, Y2). The answer is the
        // distance, then the azimuth in radians, degrees and the engine's Dms form, then its text.
        const engine::BearingResult b = engine::DistanceAzimuth(v[0], v[1], v[2], v[3]);
        return CommandResult::Answer(JoinFields({ Number17(b.distance), Number17(b.azimuthRad), Number17(b.azimuthDeg),
            Number17(b.azimuthDms), b.azimuthText }));
    });
}

} // namespace qv::app
