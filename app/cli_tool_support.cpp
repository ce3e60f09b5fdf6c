/*
 * Shared helpers turn command-line box arguments into the optional numbers the tools take, and
 * make a windowless drawing's work visible as text. HeadlessDrawing owns a CadApplication and
 * hands the same shared pointer to its CadConnection, so a tool draws through `cad` while the
 * application's call log and active document fill up. CallLines then pairs each logged Add call
 * with the model-space entity of the same handle to build "draw" lines, and SaveTo writes that
 * same document to a DXF file when asked.
 */
#include "app/cli_tool_support.h"

#include "drawing/dxf.h"
#include "engine/text.h"

#include <map>

namespace qv::app {

namespace {

std::string LayerField(const drawing::Entity& entity)
{
    return std::to_string(drawing::StandardLayerNumber(entity.layer));
}

} // namespace

bool ReadBoxText(
    const std::vector<std::string>& args, std::size_t i, BoxSign sign, std::string& text, CommandResult& result)
{
    return ReadBoxArg(args, i, sign == BoxSign::Signed, text, result);
}

bool ReadBoxArg(const std::vector<std::string>& args, std::size_t i, BoxSign sign, std::optional<double>& value,
    CommandResult& result)
{
    std::string text;
    if (!ReadBoxText(args, i, sign, text, result))
        return false;
    // The box text is "" only for "_", which becomes nullopt; any other text becomes its numeric
    // value.
    value = text.empty() ? std::nullopt : std::optional<double>(engine::NumericValue(text));
    return true;
}

std::vector<std::string> DrawingCallLines(const drawing::CallLog& log, const drawing::Document& document)
{
    // The index by handle lets each logged call find the entity it created; a handle seen twice
    // keeps its last entity.
    std::map<drawing::Handle, const drawing::Entity*> entities;
    for (const drawing::Entity& entity : document.ModelSpace().Entities())
        entities[entity.handle] = &entity;
    std::vector<std::string> lines;
    for (const drawing::CadCall& call : log.Calls()) {
        if (call.name == "SetVariable") {
            // A variable call has no entity, so it is written before the handle lookup, with its
            // first value as VALUE.
            lines.push_back(JoinFields({ "draw", "var", call.text, Number17(call.values.at(0)) }));
            continue;
        }
        const auto found = entities.find(call.handle);
        // Calls with no handle, with a handle missing from model space, or whose name does not
        // start with "Add" give no line.
        if (call.handle == 0 || found == entities.end() || !call.name.starts_with("Add"))
            continue;
        const drawing::Entity& entity = *found->second;
        std::vector<std::string> fields { "draw", LayerField(entity) };
        if (const auto* polyline = entity.As<drawing::Polyline>()) {
            fields.push_back("polyline");
            for (const auto& vertex : polyline->vertices) {
                fields.push_back(Number17(vertex.x));
                fields.push_back(Number17(vertex.y));
            }
        } else if (const auto* line = entity.As<drawing::Line>()) {
            fields.insert(fields.end(),
                { "line", Number17(line->start.x), Number17(line->start.y), Number17(line->end.x),
                    Number17(line->end.y) });
        } else if (const auto* arc = entity.As<drawing::Arc>()) {
            fields.insert(fields.end(),
                { "arc", Number17(arc->centre.x), Number17(arc->centre.y), Number17(arc->radius),
                    Number17(arc->startAngle), Number17(arc->endAngle), std::to_string(entity.color) });
        } else if (const auto* point = entity.As<drawing::Point>()) {
            fields.insert(fields.end(),
                { "point", Number17(point->position.x), Number17(point->position.y), Number17(point->position.z) });
        } else {
            // Entity kinds other than polyline, line, arc and point are skipped silently.
            continue;
        }
        lines.push_back(JoinFields(fields));
    }
    return lines;
}

// `application` is declared before `cad`, so it is constructed first and `cad` receives a live
// pointer to it.
HeadlessDrawing::HeadlessDrawing(engine::UserPort& user)
    : application(std::make_shared<drawing::CadApplication>()), cad(user, application)
{
}

std::vector<std::string> HeadlessDrawing::CallLines() const
{
    return DrawingCallLines(application->Log(), *application->ActiveDocument());
}

bool HeadlessDrawing::SaveTo(const std::string& file, CommandResult& result) const
{
    // An empty name means no DXF was asked for; `result` is left untouched.
    if (file.empty())
        return true;
    try {
        drawing::WriteDxfFile(*application->ActiveDocument(), file);
    } catch (const drawing::CadError& error) {
        // On a CadError the whole result is replaced by the failure, which drops any lines already
        // in it.
        result = CommandResult::Failed(error.what());
        return false;
    }
    // The path is added after whatever lines `result` already holds.
    result.lines.push_back(file);
    return true;
}

} // namespace qv::app
