#pragma once
// What the commands of the stand-alone tools and the crossing share: box arguments ("_" for an
// empty box), the user port that remembers the message a run stopped with, and the drawing calls
// of a headless drawing as output lines.

#include "app/cli_commands.h"
#include "drawing/cad_application.h"
#include "drawing/cad_connection.h"
#include "drawing/document.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::app {

enum class BoxSign { Signed, Unsigned };

/// Reads args[i] as the text of a number box: "_" is the empty box (nullopt); a text holding a key
/// the box's filter refuses is a usage error (false, `result` set); else its leading number.
bool ReadBoxArg(const std::vector<std::string>& args, std::size_t i, BoxSign sign, std::optional<double>& value,
    CommandResult& result);
/// The text of a box argument: "" for "_"; a usage error as ReadBoxArg.
bool ReadBoxText(
    const std::vector<std::string>& args, std::size_t i, BoxSign sign, std::string& text, CommandResult& result);

/// Exit 1 with the last message of the command as the reason.
inline CommandResult Stopped(const CommandUserPort& user)
{
    return CommandResult::Failed(user.LastMessage());
}

/// Our CAD application without a window, for the commands that draw.
struct HeadlessDrawing {
    explicit HeadlessDrawing(engine::UserPort& user);

    /// The drawing calls of the run so far, as DrawingCallLines gives them.
    std::vector<std::string> CallLines() const;
    /// Writes the active drawing to `file` and adds its path to the result's lines; nothing for an
    /// empty `file`. False (and `result` the failure) when the file could not be written.
    bool SaveTo(const std::string& file, CommandResult& result) const;

    std::shared_ptr<drawing::CadApplication> application;
    drawing::CadConnection cad;
};

/// The model-space drawing calls of `log` in order, one line each, in drawing coordinates:
/// draw,LAYER,polyline,x1,y1,… | draw,LAYER,line,x1,y1,x2,y2 | draw,LAYER,arc,cx,cy,r,start,end,COLOUR |
/// draw,LAYER,point,x,y,z | draw,var,NAME,VALUE. LAYER is the standard layer's number.
std::vector<std::string> DrawingCallLines(const drawing::CallLog& log, const drawing::Document& document);

} // namespace qv::app
