/*
 * Keeps a drawing in memory. The Document owns the model space, the named blocks and the tables of
 * layers, text styles and dimension styles, hands out handles, and records the calls that change
 * the drawing in a shared CallLog. Blocks create entities through Append, which stamps a new
 * handle, the owning block's handle and the active layer on each one before logging it. The Add
 * calls for named entries return the existing entry when the name is already present, so they can
 * be repeated, but each call still writes a log entry. Entity edits check their input and throw
 * CadError on bad values, and SaveAs passes the document to the DXF writer.
 */
#include "drawing/document.h"

#include "drawing/dxf.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>

namespace qv::drawing {

namespace {

// Reserved for the model space block: AddBlock refuses this name and IsModelSpace compares against
// it.
constexpr std::string_view kModelSpaceName = "*Model_Space";

Vertex Translated(const Vertex& v, const Vertex& by)
{
    return { v.x + by.x, v.y + by.y, v.z + by.z };
}

/// Header variables whose type is fixed by the file format: a value of the other number type is
/// converted, so PDSIZE 2 and PDSIZE 2.0 are the same setting.
enum class VariableType { Int, Real };
// Only these variables have their number type forced by Typed; any other variable is stored as
// given.
const std::map<std::string, VariableType, std::less<>> kTypedVariables {
    { "LWDISPLAY", VariableType::Int },
    { "PDMODE", VariableType::Int },
    { "PDSIZE", VariableType::Real },
};

HeaderValue Typed(std::string_view name, HeaderValue value)
{
    // Example: PDMODE 3.6 becomes 4 (lround rounds halves away from zero), and PDSIZE 2 becomes
    // 2.0. A string value passes through unchanged, even for a listed name.
    const auto it = kTypedVariables.find(name);
    if (it == kTypedVariables.end())
        return value;
    if (it->second == VariableType::Real) {
        if (const int* i = std::get_if<int>(&value))
            return double(*i);
    } else if (const double* d = std::get_if<double>(&value)) {
        return int(std::lround(*d));
    }
    return value;
}

/// Coordinates and sizes must be numbers: NaN or infinity would make a file no reader accepts.
void RequireFinite(std::initializer_list<double> values)
{
    // The first failing value aborts the call; the callers in this file run this check before
    // Append, so nothing is recorded.
    for (double v : values)
        if (!std::isfinite(v))
            throw CadError("坐标或尺寸不是有效数值");
}

double Positive(double value, const char* what)
{
    // The negated comparison also rejects NaN. The value is returned so that Offset can check and
    // assign in one expression.
    if (!(value > 0))
        throw CadError(std::string(what) + "必须大于零");
    return value;
}

/// The named table entry (layer, text style, dimension style) of `name`, or null.
template <class T>
T* FindNamed(const std::vector<std::unique_ptr<T>>& entries, std::string_view name)
{
    // Comparison is exact and case-sensitive, and the first match wins.
    for (const auto& entry : entries)
        if (entry->name == name)
            return entry.get();
    return nullptr;
}

} // namespace

std::vector<CadCall> CallLog::Named(std::string_view name) const
{
    std::vector<CadCall> out;
    // Returns copies in the original call order; the result is empty when no call has that name.
    for (const CadCall& call : m_calls)
        if (call.name == name)
            out.push_back(call);
    return out;
}

// ---- Block ------------------------------------------------------------------------------------

Block::Block(Document& document, std::string name, Vertex origin, Handle handle)
    : m_document(document), m_name(std::move(name)), m_origin(origin), m_handle(handle)
{
}

bool Block::IsModelSpace() const
{
    return m_name == kModelSpaceName;
}

Entity& Block::Append(Shape shape, std::string_view callName, std::string text, std::vector<double> values)
{
    Entity entity;
    // The handle is taken before logging so the log entry carries it. The entity takes the active
    // layer at creation, so SetActiveLayer affects only entities added later.
    entity.handle = m_document.NewHandle();
    entity.owner = m_handle;
    entity.layer = m_document.ActiveLayer();
    entity.shape = std::move(shape);
    Entity& added = m_entities.emplace_back(std::move(entity));
    m_document.Record(std::string(callName), std::move(text), std::move(values), added.handle);
    return added;
}

Entity& Block::AddPoint(const Vertex& p)
{
    RequireFinite({ p.x, p.y, p.z });
    return Append(Point { p }, "AddPoint", {}, { p.x, p.y, p.z });
}

Entity& Block::AddLine(const Vertex& s, const Vertex& e)
{
    RequireFinite({ s.x, s.y, s.z, e.x, e.y, e.z });
    return Append(Line { s, e }, "AddLine", {}, { s.x, s.y, s.z, e.x, e.y, e.z });
}

Entity& Block::AddCircle(const Vertex& c, double radius)
{
    RequireFinite({ c.x, c.y, c.z, radius });
    // Checked after RequireFinite, so a radius of 0 or below throws only once every value is
    // finite.
    Positive(radius, "圆的半径");
    return Append(Circle { c, radius }, "AddCircle", {}, { c.x, c.y, c.z, radius });
}

Entity& Block::AddArc(const Vertex& c, double radius, double startAngle, double endAngle)
{
    RequireFinite({ c.x, c.y, c.z, radius, startAngle, endAngle });
    Positive(radius, "圆弧半径");
    return Append(
        Arc { c, radius, startAngle, endAngle }, "AddArc", {}, { c.x, c.y, c.z, radius, startAngle, endAngle });
}

Entity& Block::AddLightWeightPolyline(const std::vector<double>& coordinates)
{
    // Example: four values make two vertices, the minimum; two or five values throw. The vertices
    // are 2D, and each pair becomes one (x, y).
    if (coordinates.size() % 2 != 0 || coordinates.size() < 4)
        throw CadError("多段线需要偶数个且至少4个坐标");
    for (double v : coordinates)
        RequireFinite({ v });
    Polyline polyline;
    for (std::size_t i = 0; i < coordinates.size(); i += 2)
        polyline.vertices.push_back({ coordinates[i], coordinates[i + 1] });
    return Append(std::move(polyline), "AddLightWeightPolyline", {}, coordinates);
}

Entity& Block::AddText(std::string_view text, const Vertex& p, double height)
{
    RequireFinite({ p.x, p.y, p.z, height });
    Positive(height, "文字高度");
    Text shape;
    shape.text = std::string(text);
    shape.position = p;
    // The alignment point starts out equal to the position, and the style is the name of the text
    // style active at creation.
    shape.alignmentPoint = p;
    shape.height = height;
    shape.style = m_document.ActiveTextStyle();
    return Append(std::move(shape), "AddText", std::string(text), { p.x, p.y, p.z, height });
}

Entity& Block::InsertBlock(
    const Vertex& p, std::string_view name, double scaleX, double scaleY, double scaleZ, double rotation)
{
    RequireFinite({ p.x, p.y, p.z, scaleX, scaleY, scaleZ, rotation });
    // The block must already exist. The model space is not in the block list, so inserting it by
    // name throws.
    if (!m_document.FindBlock(name))
        throw CadError("图形中没有名为“" + std::string(name) + "”的图块");
    BlockReference shape { std::string(name), p, scaleX, scaleY, scaleZ, rotation };
    return Append(
        std::move(shape), "InsertBlock", std::string(name), { p.x, p.y, p.z, scaleX, scaleY, scaleZ, rotation });
}

Entity& Block::AddHatch(int patternType, std::string_view pattern, bool associative)
{
    Hatch shape;
    shape.patternType = patternType;
    shape.pattern = std::string(pattern);
    shape.associative = associative;
    // The hatch starts without loops; AppendOuterLoop adds them, and Evaluate marks the hatch
    // evaluated.
    return Append(std::move(shape), "AddHatch", std::string(pattern), { double(patternType), associative ? 1.0 : 0.0 });
}

Entity& Block::AddEntity(Entity entity)
{
    // Keeps the entity's layer and shape but gives it a fresh handle and this block as its owner.
    // Unlike Append, it records nothing, so Offset writes its own log entry.
    entity.handle = m_document.NewHandle();
    entity.owner = m_handle;
    return m_entities.emplace_back(std::move(entity));
}

// ---- Document ---------------------------------------------------------------------------------

Document::Document(std::shared_ptr<CallLog> log) : m_log(log ? std::move(log) : std::make_shared<CallLog>())
{
    // The model space, layer "0", text style "Standard" and dimension style "Standard" take
    // handles from NewHandle in this order.
    m_modelSpace = std::make_unique<Block>(*this, std::string(kModelSpaceName), Vertex {}, NewHandle());
    auto layer = std::make_unique<Layer>();
    layer->name = "0";
    layer->handle = NewHandle();
    m_layers.push_back(std::move(layer));
    auto style = std::make_unique<TextStyle>();
    style->name = "Standard";
    style->typeface = "txt";
    style->handle = NewHandle();
    m_textStyles.push_back(std::move(style));
    // m_dimSettings holds the document-wide dimension settings. The Standard entry starts as a
    // copy of them, and CopyFrom copies from them later.
    m_dimSettings.name = "Standard";
    auto dim = std::make_unique<DimStyle>(m_dimSettings);
    dim->handle = NewHandle();
    m_dimStyles.push_back(std::move(dim));
}

void Document::Record(std::string name, std::string text, std::vector<double> values, Handle handle)
{
    m_log->Add(std::move(name), std::move(text), std::move(values), handle);
}

void Document::SetVariable(std::string_view name, HeaderValue value)
{
    value = Typed(name, std::move(value));
    std::vector<double> values;
    std::string text(name);
    // A number value goes into the log's values, while a string value is appended to the text as
    // NAME=value. The typed value is stored, so GetVariable returns it with its converted type.
    if (const int* i = std::get_if<int>(&value))
        values.push_back(*i);
    else if (const double* d = std::get_if<double>(&value))
        values.push_back(*d);
    else
        text += "=" + std::get<std::string>(value);
    Record("SetVariable", std::move(text), std::move(values));
    m_variables[std::string(name)] = std::move(value);
}

std::optional<HeaderValue> Document::GetVariable(std::string_view name) const
{
    auto it = m_variables.find(std::string(name));
    if (it == m_variables.end())
        return std::nullopt;
    return it->second;
}

void Document::SetLineWeightDisplay(bool on)
{
    Record("Preferences.LineWeightDisplay", {}, { on ? 1.0 : 0.0 });
    // Writes LWDISPLAY directly as an int, so the log shows only the Preferences entry, with no
    // SetVariable entry.
    m_variables["LWDISPLAY"] = on ? 1 : 0;
}

Layer& Document::AddLayer(std::string_view name)
{
    // Recording comes before the lookup, so a name that already exists still leaves a log entry.
    Record("Layers.Add", std::string(name));
    if (Layer* existing = FindNamed(m_layers, name))
        return *existing;
    auto layer = std::make_unique<Layer>();
    layer->name = std::string(name);
    layer->handle = NewHandle();
    return *m_layers.emplace_back(std::move(layer));
}

const Layer* Document::FindLayer(std::string_view name) const
{
    return FindNamed(m_layers, name);
}

void Document::SetLayerColor(Layer& layer, int color)
{
    Record("Layer.Color", layer.name, { double(color) });
    layer.color = color;
}

void Document::SetLayerLineweight(Layer& layer, int lineweight)
{
    Record("Layer.Lineweight", layer.name, { double(lineweight) });
    layer.lineweight = lineweight;
}

void Document::SetActiveLayer(const Layer& layer)
{
    Record("ActiveLayer", layer.name);
    // The active layer is kept by name, and Append copies that name into each new entity.
    m_activeLayer = layer.name;
}

TextStyle& Document::AddTextStyle(std::string_view name)
{
    Record("TextStyles.Add", std::string(name));
    if (TextStyle* existing = FindNamed(m_textStyles, name))
        return *existing;
    auto style = std::make_unique<TextStyle>();
    style->name = std::string(name);
    style->typeface = "txt";
    style->handle = NewHandle();
    return *m_textStyles.emplace_back(std::move(style));
}

const TextStyle* Document::FindTextStyle(std::string_view name) const
{
    return FindNamed(m_textStyles, name);
}

void Document::SetFont(
    TextStyle& style, std::string_view typeface, bool bold, bool italic, int charset, int pitchAndFamily)
{
    // The log text joins the style name and the typeface with '|'.
    Record("TextStyle.SetFont", style.name + "|" + std::string(typeface),
        { bold ? 1.0 : 0.0, italic ? 1.0 : 0.0, double(charset), double(pitchAndFamily) });
    style.typeface = std::string(typeface);
    style.bold = bold;
    style.italic = italic;
    style.charset = charset;
    style.pitchAndFamily = pitchAndFamily;
}

void Document::SetActiveTextStyle(const TextStyle& style)
{
    Record("ActiveTextStyle", style.name);
    m_activeTextStyle = style.name;
}

DimStyle& Document::AddDimStyle(std::string_view name)
{
    Record("DimStyles.Add", std::string(name));
    if (DimStyle* existing = FindNamed(m_dimStyles, name))
        return *existing;
    auto style = std::make_unique<DimStyle>();
    style->name = std::string(name);
    style->handle = NewHandle();
    return *m_dimStyles.emplace_back(std::move(style));
}

const DimStyle* Document::FindDimStyle(std::string_view name) const
{
    return FindNamed(m_dimStyles, name);
}

void Document::CopyFrom(DimStyle& style)
{
    Record("DimStyle.CopyFrom", style.name);
    // Starts from the document settings but keeps the style's own name and handle, so lookups by
    // name and references by handle still find it.
    DimStyle copy = m_dimSettings;
    copy.name = style.name;
    copy.handle = style.handle;
    style = copy;
}

void Document::SetArrowhead1Type(DimStyle& style, int type)
{
    Record("DimStyle.Arrowhead1Type", style.name, { double(type) });
    style.arrowhead1Type = type;
}

void Document::SetArrowhead2Type(DimStyle& style, int type)
{
    Record("DimStyle.Arrowhead2Type", style.name, { double(type) });
    style.arrowhead2Type = type;
}

void Document::SetDimensionLineColor(DimStyle& style, int color)
{
    Record("DimStyle.DimensionLineColor", style.name, { double(color) });
    style.dimensionLineColor = color;
}

void Document::SetVerticalTextPosition(DimStyle& style, int position)
{
    Record("DimStyle.VerticalTextPosition", style.name, { double(position) });
    style.verticalTextPosition = position;
}

void Document::SetActiveDimStyle(const DimStyle& style)
{
    Record("ActiveDimStyle", style.name);
    m_activeDimStyle = style.name;
}

Block& Document::AddBlock(const Vertex& origin, std::string_view name)
{
    Record("Blocks.Add", std::string(name), { origin.x, origin.y, origin.z });
    if (Block* existing = FindBlock(name))
        return *existing;
    // Checked after the lookup. An empty name or the model space name can never be found in the
    // block list, so either one always reaches this check.
    if (name.empty() || name == kModelSpaceName)
        throw CadError("图块名称无效");
    return *m_blocks.emplace_back(std::make_unique<Block>(*this, std::string(name), origin, NewHandle()));
}

Block* Document::FindBlock(std::string_view name)
{
    for (auto& block : m_blocks)
        if (block->Name() == name)
            return block.get();
    return nullptr;
}

const Block* Document::FindBlock(std::string_view name) const
{
    // The const overload reuses the non-const search, which only reads the list.
    return const_cast<Document*>(this)->FindBlock(name);
}

Block& Document::BlockOf(const Entity& entity)
{
    // The model space is checked first. An owner that matches no block throws.
    if (entity.owner == m_modelSpace->GetHandle())
        return *m_modelSpace;
    for (auto& block : m_blocks)
        if (block->GetHandle() == entity.owner)
            return *block;
    throw CadError("该对象不属于此图形");
}

void Document::SetColor(Entity& entity, int color)
{
    // Accepts 0 up to kColorByLayer inclusive.
    if (color < 0 || color > kColorByLayer)
        throw CadError("颜色号超出范围");
    Record("Color", {}, { double(color) }, entity.handle);
    entity.color = color;
}

void Document::SetRotation(Entity& entity, double rotation)
{
    RequireFinite({ rotation });
    // Only Text and BlockReference have a rotation. The call is logged before the type check, so a
    // rejected call still leaves a log entry.
    Record("Rotation", {}, { rotation }, entity.handle);
    if (Text* text = entity.As<Text>())
        text->rotation = rotation;
    else if (BlockReference* reference = entity.As<BlockReference>())
        reference->rotation = rotation;
    else
        throw CadError("该对象没有旋转角");
}

void Document::SetAlignment(Entity& entity, TextAlignment alignment)
{
    Record("Alignment", {}, { double(static_cast<int>(alignment)) }, entity.handle);
    Text* text = entity.As<Text>();
    if (!text)
        throw CadError("该对象没有对齐方式");
    // When text leaves Left alignment, its alignment point is reset to its position. Example: text
    // at (0, 0) set to MiddleCenter and then moved by (5, 7) ends with both points at (5, 7).
    if (text->alignment == TextAlignment::Left)
        text->alignmentPoint = text->position;
    text->alignment = alignment;
}

void Document::Move(Entity& entity, const Vertex& from, const Vertex& to)
{
    RequireFinite({ from.x, from.y, from.z, to.x, to.y, to.z });
    Record("Move", {}, { from.x, from.y, from.z, to.x, to.y, to.z }, entity.handle);
    // Polyline vertices and hatch edges are 2D, so only their x and y are shifted; the z part of
    // the offset applies only to the 3D shapes.
    const Vertex by { to.x - from.x, to.y - from.y, to.z - from.z };
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Point>) {
                s.position = Translated(s.position, by);
            } else if constexpr (std::is_same_v<T, Line>) {
                s.start = Translated(s.start, by);
                s.end = Translated(s.end, by);
            } else if constexpr (std::is_same_v<T, Circle> || std::is_same_v<T, Arc>) {
                s.centre = Translated(s.centre, by);
            } else if constexpr (std::is_same_v<T, Polyline>) {
                for (auto& v : s.vertices) {
                    v.x += by.x;
                    v.y += by.y;
                }
            } else if constexpr (std::is_same_v<T, Text>) {
                s.position = Translated(s.position, by);
                s.alignmentPoint = Translated(s.alignmentPoint, by);
            } else if constexpr (std::is_same_v<T, BlockReference>) {
                s.position = Translated(s.position, by);
            } else if constexpr (std::is_same_v<T, Hatch>) {
                for (auto& loop : s.loops)
                    for (auto& edge : loop.edges) {
                        if (auto* line = std::get_if<HatchLineEdge>(&edge)) {
                            line->start.x += by.x;
                            line->start.y += by.y;
                            line->end.x += by.x;
                            line->end.y += by.y;
                        } else {
                            auto& arc = std::get<HatchArcEdge>(edge);
                            arc.centre.x += by.x;
                            arc.centre.y += by.y;
                        }
                    }
            }
        },
        entity.shape);
}

Entity& Document::Offset(const Entity& entity, double distance)
{
    // Rejects a zero or non-finite distance before anything is copied.
    if (distance == 0 || !std::isfinite(distance))
        throw CadError("偏移距离不能为零");
    Entity copy = entity;
    copy.handle = 0;
    if (Line* line = copy.As<Line>()) {
        const double dx = line->end.x - line->start.x;
        const double dy = line->end.y - line->start.y;
        const double length = std::hypot(dx, dy);
        if (!(length > 0))
            throw CadError("长度为零的直线无法偏移");
        // Unit normal pointing to larger coordinates: +x, or +y for a horizontal line.
        double nx = -dy / length;
        double ny = dx / length;
        if (nx < 0 || (nx == 0 && ny < 0)) {
            nx = -nx;
            ny = -ny;
        }
        line->start.x += distance * nx;
        line->start.y += distance * ny;
        line->end.x += distance * nx;
        line->end.y += distance * ny;
    } else if (Arc* arc = copy.As<Arc>()) {
        // A positive distance grows the radius and a negative one shrinks it. Example: radius 3
        // with distance −3 gives 0, which throws.
        arc->radius = Positive(arc->radius + distance, "偏移后的圆弧半径");
    } else if (Circle* circle = copy.As<Circle>()) {
        circle->radius = Positive(circle->radius + distance, "偏移后的圆半径");
    } else {
        throw CadError("只有直线、圆弧和圆可以偏移");
    }
    // The copy goes into the same block as the original with a fresh handle, while the log entry
    // carries the original's handle.
    Entity& added = BlockOf(entity).AddEntity(std::move(copy));
    Record("Offset", {}, { distance }, entity.handle);
    return added;
}

void Document::Update(const Entity& entity)
{
    // Only records the call; no entity data changes.
    Record("Update", {}, {}, entity.handle);
}

void Document::AppendOuterLoop(Entity& hatch, const std::vector<const Entity*>& objects)
{
    Hatch* shape = hatch.As<Hatch>();
    if (!shape)
        throw CadError("该对象不是填充");
    HatchLoop loop;
    std::vector<double> handles;
    // Each object becomes one edge, in the given order, and a circle becomes a full arc from 0 to
    // 2pi. An unsupported object throws before anything is recorded or added.
    for (const Entity* object : objects) {
        handles.push_back(double(object->handle));
        if (const Line* line = object->As<Line>()) {
            loop.edges.push_back(HatchLineEdge { { line->start.x, line->start.y }, { line->end.x, line->end.y } });
        } else if (const Arc* arc = object->As<Arc>()) {
            loop.edges.push_back(
                HatchArcEdge { { arc->centre.x, arc->centre.y }, arc->radius, arc->startAngle, arc->endAngle, true });
        } else if (const Circle* circle = object->As<Circle>()) {
            loop.edges.push_back(
                HatchArcEdge { { circle->centre.x, circle->centre.y }, circle->radius, 0, 2 * M_PI, true });
        } else {
            throw CadError("填充边界只能由直线、圆弧和圆组成");
        }
    }
    // An empty object list leaves no edges and is rejected here.
    if (loop.edges.empty())
        throw CadError("填充边界至少需要一个对象");
    Record("AppendOuterLoop", {}, std::move(handles), hatch.handle);
    shape->loops.push_back(std::move(loop));
}

void Document::Evaluate(Entity& hatch)
{
    Hatch* shape = hatch.As<Hatch>();
    if (!shape)
        throw CadError("该对象不是填充");
    Record("Evaluate", {}, {}, hatch.handle);
    // Sets a flag only; nothing is computed from the loops here.
    shape->evaluated = true;
}

void Document::Regen()
{
    Record("Regen", {}, { 1 });
    // The regeneration handler is optional; the call is logged either way.
    if (m_regenHandler)
        m_regenHandler();
}

void Document::SaveAs(const std::filesystem::path& path)
{
    // The log entry is written before the file, so a failed write still appears in the log. The
    // stored path changes only after WriteDxfFile returns.
    Record("SaveAs", path.string());
    WriteDxfFile(*this, path);
    m_path = path;
}

} // namespace qv::drawing
