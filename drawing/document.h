#pragma once
// The drawing document of our own CAD application: header variables, layers, text styles,
// dimension styles, blocks and model-space entities, each with its handle. Every operation of the
// object model records its name and values in the call log, in order, so that tests can check
// what a screen asked for and the viewer can follow it.
//
// Coordinates are drawing coordinates (x east, y north, z up), metres. Angles are radians,
// counterclockwise from the +x axis.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv::drawing {

/// A failure of the CAD application (an object that cannot do what was asked, a file that cannot
/// be written or read). The primitives do not catch it: it reaches the calling screen.
class CadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A point in drawing order (x, y, z).
struct Vertex {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

/// Object handle, unique in its document (written as hex in the drawing file).
using Handle = std::uint64_t;

constexpr int kColorByBlock = 0; ///< colour index: the colour of the block reference
constexpr int kColorByLayer = 256; ///< colour index: the colour of the entity's layer

/// Text alignment codes of the CAD application's object model.
enum class TextAlignment : int {
    Left = 0,
    Center = 1,
    Right = 2,
    Aligned = 3,
    Middle = 4,
    Fit = 5,
    TopLeft = 6,
    TopCenter = 7,
    TopRight = 8,
    MiddleLeft = 9,
    MiddleCenter = 10,
    MiddleRight = 11,
    BottomLeft = 12,
    BottomCenter = 13,
    BottomRight = 14,
};

// ---- Entity shapes ----------------------------------------------------------------------------

struct Point {
    Vertex position;
};

struct Line {
    Vertex start;
    Vertex end;
};

struct Circle {
    Vertex centre;
    double radius = 0; ///< metres
};

/// Arc drawn counterclockwise from startAngle to endAngle (radians).
struct Arc {
    Vertex centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
};

/// Lightweight polyline: vertices in the xy plane.
struct Polyline {
    struct Vertex2 {
        double x = 0;
        double y = 0;
        friend bool operator==(const Vertex2&, const Vertex2&) = default;
    };
    std::vector<Vertex2> vertices;
    bool closed = false;
};

/// Single-line text. `position` is the insertion point (left end of the baseline);
/// `alignmentPoint` is the point the alignment refers to (equal to `position` for Left).
struct Text {
    std::string text; ///< UTF-8
    Vertex position;
    Vertex alignmentPoint;
    double height = 0; ///< metres
    double rotation = 0; ///< radians, counterclockwise
    double widthFactor = 1;
    TextAlignment alignment = TextAlignment::Left;
    std::string style; ///< text style name
};

/// Reference to a block definition.
struct BlockReference {
    std::string name;
    Vertex position;
    double scaleX = 1;
    double scaleY = 1;
    double scaleZ = 1;
    double rotation = 0; ///< radians, counterclockwise
};

/// One edge of a hatch boundary loop (2D).
struct HatchLineEdge {
    Polyline::Vertex2 start;
    Polyline::Vertex2 end;
};
/// Arc edge; counterclockwise from startAngle to endAngle (radians) when `counterclockwise`.
struct HatchArcEdge {
    Polyline::Vertex2 centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    bool counterclockwise = true;
};
using HatchEdge = std::variant<HatchLineEdge, HatchArcEdge>;

struct HatchLoop {
    std::vector<HatchEdge> edges;
    bool outer = true;
};

/// Hatch; pattern "SOLID" fills the loops.
struct Hatch {
    int patternType = 0; ///< 0 predefined, 1 user defined, 2 custom
    std::string pattern = "SOLID";
    bool associative = false;
    std::vector<HatchLoop> loops;
    bool evaluated = false; ///< the fill has been computed (Evaluate called or read from a file)
};

using Shape = std::variant<Point, Line, Circle, Arc, Polyline, Text, BlockReference, Hatch>;

/// A drawn object: its shape plus the common properties.
struct Entity {
    Handle handle = 0;
    Handle owner = 0; ///< handle of the block (or model space) holding it
    std::string layer;
    int color = kColorByLayer; ///< colour index 0..256
    Shape shape;

    template <class T>
    T* As()
    {
        return std::get_if<T>(&shape);
    }
    template <class T>
    const T* As() const
    {
        return std::get_if<T>(&shape);
    }
};

// ---- Tables -----------------------------------------------------------------------------------

struct Layer {
    std::string name;
    int color = 7;
    std::optional<int> lineweight; ///< hundredths of a millimetre; empty: the application's default
    Handle handle = 0;
};

struct TextStyle {
    std::string name;
    std::string typeface; ///< font name, e.g. "txt" or "宋体"
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
    double height = 0; ///< fixed height, 0 = not fixed
    double widthFactor = 1;
    Handle handle = 0;
};

/// The dimension settings the system uses (arrowhead type numbers of the object model).
struct DimStyle {
    std::string name;
    int arrowhead1Type = 0;
    int arrowhead2Type = 0;
    int dimensionLineColor = 0; ///< colour index, 0 = by block
    int verticalTextPosition = 0; ///< 0 centred, 1 above, …
    double arrowSize = 2.5;
    double textHeight = 2.5;
    Handle handle = 0;
};

using HeaderValue = std::variant<int, double, std::string>;

// ---- Call log ---------------------------------------------------------------------------------

/// One operation of the object model with its values, e.g. {"Layer.Color", "点", {2}}.
struct CadCall {
    std::string name;
    std::string text; ///< the object's name or the text argument, when there is one
    std::vector<double> values;
    Handle handle = 0; ///< the object acted on or created, when there is one
    friend bool operator==(const CadCall&, const CadCall&) = default;
};

/// Every call in order. Shared by an application and its documents.
class CallLog {
public:
    void Add(CadCall call) { m_calls.push_back(std::move(call)); }
    void Add(std::string name, std::string text = {}, std::vector<double> values = {}, Handle handle = 0)
    {
        m_calls.push_back(CadCall { std::move(name), std::move(text), std::move(values), handle });
    }
    const std::vector<CadCall>& Calls() const { return m_calls; }
    /// The calls with the given name, in order.
    std::vector<CadCall> Named(std::string_view name) const;
    void Clear() { m_calls.clear(); }

private:
    std::vector<CadCall> m_calls;
};

class Document;

/// A block definition, or the model space (name "*Model_Space"). Entities added here get the
/// document's current layer (and current text style for texts).
class Block {
public:
    Block(Document& document, std::string name, Vertex origin, Handle handle);
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    const std::string& Name() const { return m_name; }
    const Vertex& Origin() const { return m_origin; }
    Handle GetHandle() const { return m_handle; }
    bool IsModelSpace() const;
    /// The entities in the order they were added. References stay valid while the block lives.
    const std::deque<Entity>& Entities() const { return m_entities; }
    std::deque<Entity>& Entities() { return m_entities; }

    Entity& AddPoint(const Vertex& position);
    Entity& AddLine(const Vertex& start, const Vertex& end);
    Entity& AddCircle(const Vertex& centre, double radius);
    /// Counterclockwise from startAngle to endAngle (radians).
    Entity& AddArc(const Vertex& centre, double radius, double startAngle, double endAngle);
    /// `coordinates` = x1, y1, x2, y2, …; throws CadError when the count is odd or below 4.
    Entity& AddLightWeightPolyline(const std::vector<double>& coordinates);
    Entity& AddText(std::string_view text, const Vertex& position, double height);
    /// Throws CadError when no block of that name is defined.
    Entity& InsertBlock(
        const Vertex& position, std::string_view name, double scaleX, double scaleY, double scaleZ, double rotation);
    Entity& AddHatch(int patternType, std::string_view pattern, bool associative);

    /// Adds a copy of an entity with a new handle (used by Offset and by reading files).
    Entity& AddEntity(Entity entity);

private:
    Entity& Append(Shape shape, std::string_view callName, std::string text, std::vector<double> values);

    Document& m_document;
    std::string m_name;
    Vertex m_origin;
    Handle m_handle;
    std::deque<Entity> m_entities;
};

/// One drawing. Not copyable; held by the application (or by whoever loaded it).
class Document {
public:
    /// A new drawing with layer "0", text style "Standard" and dimension style "Standard".
    /// Calls go to `log` (a log of its own when null).
    explicit Document(std::shared_ptr<CallLog> log = nullptr);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    CallLog& Log() { return *m_log; }
    const CallLog& Log() const { return *m_log; }
    /// Sends later calls to `log` (a document read from a file joins its application's log).
    void SetLog(std::shared_ptr<CallLog> log) { m_log = std::move(log); }

    /// The file the document was opened from or last saved to; empty for a new drawing.
    const std::filesystem::path& Path() const { return m_path; }

    // Header variables ($ is not part of the name: "PDMODE").
    void SetVariable(std::string_view name, HeaderValue value);
    std::optional<HeaderValue> GetVariable(std::string_view name) const;
    const std::map<std::string, HeaderValue>& Variables() const { return m_variables; }
    /// Preferences.LineWeightDisplay (header variable LWDISPLAY).
    void SetLineWeightDisplay(bool on);

    // Layers.
    /// The layer of that name, created (colour 7, default lineweight) when missing.
    Layer& AddLayer(std::string_view name);
    const Layer* FindLayer(std::string_view name) const;
    const std::vector<std::unique_ptr<Layer>>& Layers() const { return m_layers; }
    void SetLayerColor(Layer& layer, int color);
    void SetLayerLineweight(Layer& layer, int lineweight);
    void SetActiveLayer(const Layer& layer);
    const std::string& ActiveLayer() const { return m_activeLayer; }

    // Text styles.
    TextStyle& AddTextStyle(std::string_view name);
    const TextStyle* FindTextStyle(std::string_view name) const;
    const std::vector<std::unique_ptr<TextStyle>>& TextStyles() const { return m_textStyles; }
    void SetFont(TextStyle& style, std::string_view typeface, bool bold, bool italic, int charset, int pitchAndFamily);
    void SetActiveTextStyle(const TextStyle& style);
    const std::string& ActiveTextStyle() const { return m_activeTextStyle; }

    // Dimension styles.
    DimStyle& AddDimStyle(std::string_view name);
    const DimStyle* FindDimStyle(std::string_view name) const;
    const std::vector<std::unique_ptr<DimStyle>>& DimStyles() const { return m_dimStyles; }
    /// Copies the document's current dimension settings into the style (its name and handle stay).
    void CopyFrom(DimStyle& style);
    void SetArrowhead1Type(DimStyle& style, int type);
    void SetArrowhead2Type(DimStyle& style, int type);
    void SetDimensionLineColor(DimStyle& style, int color);
    void SetVerticalTextPosition(DimStyle& style, int position);
    void SetActiveDimStyle(const DimStyle& style);
    const std::string& ActiveDimStyle() const { return m_activeDimStyle; }

    // Blocks.
    Block& ModelSpace() { return *m_modelSpace; }
    const Block& ModelSpace() const { return *m_modelSpace; }
    /// The block of that name, created at `origin` when missing (an existing block is returned as it is).
    Block& AddBlock(const Vertex& origin, std::string_view name);
    Block* FindBlock(std::string_view name);
    const Block* FindBlock(std::string_view name) const;
    /// Block definitions in creation order, the model space not included.
    const std::vector<std::unique_ptr<Block>>& Blocks() const { return m_blocks; }

    // Operations on drawn objects.
    void SetColor(Entity& entity, int color);
    void SetRotation(Entity& entity, double rotation);
    /// Sets a text's alignment; the alignment point takes the insertion point when it changes
    /// from Left, so the text stays where it is.
    void SetAlignment(Entity& entity, TextAlignment alignment);
    void Move(Entity& entity, const Vertex& from, const Vertex& to);
    /// Parallel copy at a signed distance, added beside the original. Lines: a positive distance
    /// goes to the side of larger coordinates (x, then y for a horizontal line), a negative one
    /// to the smaller; arcs and circles: the radius grows by the distance. Throws CadError for
    /// other objects, a zero distance or a radius that would not stay positive.
    Entity& Offset(const Entity& entity, double distance);
    void Update(const Entity& entity);
    /// Adds an outer loop bounded by lines, arcs or circles (in the given order).
    void AppendOuterLoop(Entity& hatch, const std::vector<const Entity*>& objects);
    void Evaluate(Entity& hatch);

    /// Regenerates all viewports: recorded, then the regen handler is called.
    void Regen();
    /// Called by Regen (the application passes it on to its window).
    void SetRegenHandler(std::function<void()> handler) { m_regenHandler = std::move(handler); }

    /// Writes the drawing as DXF to `path`, replacing a file of that name; throws CadError.
    void SaveAs(const std::filesystem::path& path);

    /// A new handle. The next free one is the drawing's handle seed.
    Handle NewHandle() { return m_nextHandle++; }
    Handle HandleSeed() const { return m_nextHandle; }

    /// Sets the file path without writing (after reading a file).
    void SetPath(std::filesystem::path path) { m_path = std::move(path); }

private:
    friend class Block;
    void Record(std::string name, std::string text = {}, std::vector<double> values = {}, Handle handle = 0);
    Block& BlockOf(const Entity& entity);

    std::shared_ptr<CallLog> m_log;
    std::filesystem::path m_path;
    Handle m_nextHandle = 0x30;
    std::map<std::string, HeaderValue> m_variables;
    std::vector<std::unique_ptr<Layer>> m_layers;
    std::vector<std::unique_ptr<TextStyle>> m_textStyles;
    std::vector<std::unique_ptr<DimStyle>> m_dimStyles;
    DimStyle m_dimSettings;
    std::unique_ptr<Block> m_modelSpace;
    std::vector<std::unique_ptr<Block>> m_blocks;
    std::string m_activeLayer = "0";
    std::string m_activeTextStyle = "Standard";
    std::string m_activeDimStyle = "Standard";
    std::function<void()> m_regenHandler;
};

} // namespace qv::drawing
