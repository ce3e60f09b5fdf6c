// Reading a DXF file into a document: dxflib for the entities and tables, a scan of our own for
// what dxflib does not hand over.

#include "drawing/dxf.h"
#include "drawing/dxf_format.h"
#include "drawing/dxf_text.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "files/text_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>
#include <new>
#include <optional>
#include <streambuf>

namespace qv::drawing {

namespace {

/// dxflib reads a line into a buffer of 1023 characters (a CR before the LF among them) and stops
/// for good at a longer one: longer lines are refused before it sees them.
constexpr std::size_t kMaxLineBytes = 1022;
static_assert(kMaxValueBytes <= kMaxLineBytes, "the writer's values must be readable");

/// One group of a DXF file; the value points into the file's text.
struct Group {
    int code = 0;
    std::string_view value;
};

/// Walks the groups of an ASCII DXF text; values keep their bytes, trailing CR and blanks removed.
class GroupCursor {
public:
    explicit GroupCursor(std::string_view content) : m_content(content), m_rest(content) { }

    /// The next group; false at the end, at a code line that is not a number and at a line
    /// longer than kMaxLineBytes (LongLine()).
    bool Next(Group& group)
    {
        std::string_view codeLine;
        if (!Line(codeLine) || !Line(group.value))
            return false;
        while (!codeLine.empty() && codeLine.front() == ' ')
            codeLine.remove_prefix(1);
        const auto [end, ec] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), group.code);
        return ec == std::errc() && end == codeLine.data() + codeLine.size();
    }

    /// The number of the last line read (1-based).
    std::size_t LineNumber() const { return m_line; }
    /// The number of the line that was too long, 0 when none was.
    std::size_t LongLine() const { return m_longLine; }
    /// The bytes read so far.
    std::size_t Offset() const { return m_content.size() - m_rest.size(); }

private:
    bool Line(std::string_view& line)
    {
        if (m_rest.empty() || m_longLine != 0)
            return false;
        const std::size_t end = m_rest.find('\n');
        line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        ++m_line;
        if (line.size() - (line.ends_with('\r') ? 1 : 0) > kMaxLineBytes) {
            m_longLine = m_line;
            return false;
        }
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return true;
    }

    std::string_view m_content;
    std::string_view m_rest;
    std::size_t m_line = 0;
    std::size_t m_longLine = 0;
};

template <class T>
T NumberValue(std::string_view text)
{
    T value = 0;
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int IntValue(std::string_view text)
{
    return NumberValue<int>(text);
}
double RealValue(std::string_view text)
{
    return NumberValue<double>(text);
}

/// A group that tells dxflib how many values of `itemCode` follow in a record of type `record`:
/// dxflib allocates room for that many as soon as it reads the count.
struct CountGroup {
    std::string_view record;
    int code;
    int itemCode;
};
constexpr CountGroup kCountGroups[] = {
    { "LWPOLYLINE", 90, 10 }, // vertices
    { "SPLINE", 72, 40 }, // knots
    { "SPLINE", 73, 10 }, // control points
    { "SPLINE", 74, 11 }, // fit points
    { "LEADER", 76, 10 }, // vertices
};

/// What can be handed to dxflib: the text up to the end of its "0 EOF" group, every line short
/// enough and every count no larger than the values its record holds.
struct CheckedText {
    std::size_t length = 0; ///< bytes up to the end of "0 EOF"; 0 without one
    std::size_t longLine = 0; ///< the first line too long for dxflib, or 0
    std::size_t countLine = 0; ///< the line of a count larger than its values, or 0
    int count = 0; ///< that count
};

CheckedText CheckText(std::string_view content)
{
    CheckedText checked;
    GroupCursor cursor(content);
    // dxflib starts a record at every group 0 or 9, of the type its value names.
    std::string_view record;
    struct Declared {
        std::size_t group; // in kCountGroups
        int count;
        std::size_t line;
    };
    std::vector<Declared> counts; // of the record
    std::array<int, std::size(kCountGroups)> items {}; // the record's values of each count group
    const auto recordEnds = [&] {
        for (const Declared& declared : counts)
            if (declared.count > items[declared.group]) {
                checked.countLine = declared.line;
                checked.count = declared.count;
                return false;
            }
        counts.clear();
        items.fill(0);
        return true;
    };
    Group g;
    while (cursor.Next(g)) {
        if (g.code == 0 || g.code == 9) {
            if (!recordEnds())
                return checked;
            if (g.code == 0 && g.value == "EOF") {
                checked.length = cursor.Offset();
                return checked;
            }
            record = g.value;
            continue;
        }
        for (std::size_t k = 0; k < std::size(kCountGroups); ++k) {
            const CountGroup& group = kCountGroups[k];
            if (group.record != record)
                continue;
            if (g.code == group.itemCode) {
                ++items[k];
            } else if (g.code == group.code) {
                // Read as dxflib reads it: strtol, kept in an int.
                const int declared = static_cast<int>(std::strtol(std::string(g.value).c_str(), nullptr, 10));
                counts.push_back({ k, declared, cursor.LineNumber() });
            }
        }
    }
    checked.longLine = cursor.LongLine();
    return checked;
}

/// What dxflib does not hand over: the code page, dimension styles and the hatch flags.
struct RawScan {
    std::string version;
    std::string codePage;
    std::vector<std::vector<Group>> dimStyles;
    struct HatchFlags {
        bool associative = false;
        int patternType = 1;
    };
    std::vector<HatchFlags> hatches; ///< in file order
};

RawScan ScanRaw(std::string_view content)
{
    RawScan scan;
    GroupCursor cursor(content);
    Group g;
    bool more = cursor.Next(g);
    while (more) {
        if (g.code == 9 && (g.value == "$ACADVER" || g.value == "$DWGCODEPAGE")) {
            const bool version = g.value == "$ACADVER";
            if (!(more = cursor.Next(g)))
                break;
            (version ? scan.version : scan.codePage) = std::string(g.value);
            continue;
        }
        if (g.code == 0 && (g.value == "DIMSTYLE" || g.value == "HATCH")) {
            const bool dimStyle = g.value == "DIMSTYLE";
            std::vector<Group> record;
            while ((more = cursor.Next(g)) && g.code != 0)
                record.push_back(g);
            if (dimStyle) {
                scan.dimStyles.push_back(std::move(record));
            } else {
                RawScan::HatchFlags flags;
                for (const Group& r : record) {
                    if (r.code == 71)
                        flags.associative = IntValue(r.value) != 0;
                    else if (r.code == 76)
                        flags.patternType = IntValue(r.value);
                }
                scan.hatches.push_back(flags);
            }
            continue; // g holds the next record's 0 group
        }
        more = cursor.Next(g);
    }
    return scan;
}

/// Builds a document from dxflib's callbacks.
class DocumentReader final : public DL_CreationAdapter {
public:
    DocumentReader(Document& document, const RawScan& scan) : m_doc(document), m_scan(scan)
    {
        const bool utf8 = !scan.version.empty() && scan.version >= "AC1021";
        m_gbk = !utf8 && (scan.codePage.empty() || scan.codePage == kGbkCodePage || scan.codePage == "ansi_936");
    }

    /// Applies what can only be applied once every table is read.
    void Finish()
    {
        for (const std::vector<Group>& record : m_scan.dimStyles)
            DimStyleRecord(record);
        if (const Layer* layer = m_doc.FindLayer(m_currentLayer))
            m_doc.SetActiveLayer(*layer);
        if (const TextStyle* style = m_doc.FindTextStyle(m_currentTextStyle))
            m_doc.SetActiveTextStyle(*style);
        if (const DimStyle* style = m_doc.FindDimStyle(m_currentDimStyle))
            m_doc.SetActiveDimStyle(*style);
    }

    void setVariableString(const std::string& key, const std::string& value, int code) override
    {
        if (key == "$CLAYER")
            m_currentLayer = Decode(value);
        else if (key == "$TEXTSTYLE")
            m_currentTextStyle = Decode(value);
        else if (key == "$DIMSTYLE")
            m_currentDimStyle = Decode(value);
        else if (key == "$LWDISPLAY")
            m_doc.SetVariable(Name(key), IntValue(value)); // a boolean group (290), handed over as text
        else if (code == 1 && key != "$ACADVER")
            m_doc.SetVariable(Name(key), Decode(value));
    }
    void setVariableInt(const std::string& key, int value, int code) override
    {
        if (code == 70 || code == 290)
            m_doc.SetVariable(Name(key), value);
    }
    void setVariableDouble(const std::string& key, double value, int code) override
    {
        if (code == 40)
            m_doc.SetVariable(Name(key), value);
    }

    void addLayer(const DL_LayerData& data) override
    {
        Layer& layer = m_doc.AddLayer(Decode(data.name));
        layer.color = std::abs(attributes.getColor()); // an "off" layer has a negative colour
        const int width = attributes.getWidth();
        layer.lineweight = width >= 0 ? std::optional<int>(width) : std::nullopt;
    }

    void addXDataApp(const std::string& app) override
    {
        m_xdataApp = app;
        m_xdataTypeface.reset();
        m_xdataFlags.reset();
    }
    void addXDataString(int code, const std::string& value) override
    {
        if (m_xdataApp == "ACAD" && code == 1000)
            m_xdataTypeface = Decode(value);
    }
    void addXDataInt(int code, int value) override
    {
        if (m_xdataApp == "ACAD" && code == 1071)
            m_xdataFlags = value;
    }

    void addTextStyle(const DL_StyleData& data) override
    {
        TextStyle& style = m_doc.AddTextStyle(Decode(data.name));
        style.typeface = m_xdataTypeface ? *m_xdataTypeface : Decode(data.primaryFontFile);
        style.height = data.fixedTextHeight;
        style.widthFactor = data.widthFactor > 0 ? data.widthFactor : 1;
        if (m_xdataFlags) {
            const long flags = *m_xdataFlags;
            style.pitchAndFamily = int(flags & 0xFF);
            style.charset = int((flags >> 8) & 0xFF);
            style.italic = (flags & 0x1000000L) != 0;
            style.bold = (flags & 0x2000000L) != 0;
        }
        m_xdataApp.clear();
        m_xdataTypeface.reset();
        m_xdataFlags.reset();
    }

    void addBlock(const DL_BlockData& data) override
    {
        const std::string name = Decode(data.name);
        if (name.size() && name[0] == '*') {
            // Model and paper space definitions hold no entities of ours.
            m_block = name == "*Model_Space" || name == "*MODEL_SPACE" ? &m_doc.ModelSpace() : nullptr;
            m_skipBlock = m_block == nullptr;
            return;
        }
        m_block = &m_doc.AddBlock({ data.bpx, data.bpy, data.bpz }, name);
        m_skipBlock = false;
    }
    void endBlock() override
    {
        m_block = nullptr;
        m_skipBlock = false;
    }

    void addPoint(const DL_PointData& d) override { Add(drawing::Point { { d.x, d.y, d.z } }); }
    void addLine(const DL_LineData& d) override { Add(Line { { d.x1, d.y1, d.z1 }, { d.x2, d.y2, d.z2 } }); }
    void addCircle(const DL_CircleData& d) override { Add(Circle { { d.cx, d.cy, d.cz }, d.radius }); }
    void addArc(const DL_ArcData& d) override
    {
        Add(Arc { { d.cx, d.cy, d.cz }, d.radius, Radians(d.angle1), Radians(d.angle2) });
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        Polyline polyline;
        polyline.closed = (d.flags & 1) != 0;
        m_polyline = Add(std::move(polyline));
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (m_polyline)
            if (Polyline* polyline = m_polyline->As<Polyline>())
                polyline->vertices.push_back({ d.x, d.y });
    }

    void addText(const DL_TextData& d) override
    {
        drawing::Text text;
        text.text = Decode(d.text);
        text.position = { d.ipx, d.ipy, d.ipz };
        text.alignment = AlignmentOf(d.hJustification, d.vJustification);
        text.alignmentPoint = text.alignment == TextAlignment::Left ? text.position : Vertex { d.apx, d.apy, d.apz };
        text.height = d.height;
        text.rotation = d.angle;
        text.widthFactor = d.xScaleFactor > 0 ? d.xScaleFactor : 1;
        text.style = Decode(d.style);
        Add(std::move(text));
    }

    void addInsert(const DL_InsertData& d) override
    {
        Add(BlockReference { Decode(d.name), { d.ipx, d.ipy, d.ipz }, d.sx, d.sy, d.sz, Radians(d.angle) });
    }

    void addHatch(const DL_HatchData& d) override
    {
        Hatch hatch;
        hatch.pattern = Decode(d.pattern);
        if (m_hatchIndex < m_scan.hatches.size()) {
            hatch.associative = m_scan.hatches[m_hatchIndex].associative;
            hatch.patternType = std::max(0, m_scan.hatches[m_hatchIndex].patternType - 1);
        }
        ++m_hatchIndex;
        hatch.evaluated = true;
        m_hatch = Add(std::move(hatch));
    }
    void addHatchLoop(const DL_HatchLoopData&) override
    {
        if (m_hatch)
            if (Hatch* hatch = m_hatch->As<Hatch>())
                hatch->loops.emplace_back();
    }
    void addHatchEdge(const DL_HatchEdgeData& d) override
    {
        if (!m_hatch)
            return;
        Hatch* hatch = m_hatch->As<Hatch>();
        if (!hatch || hatch->loops.empty())
            return;
        if (d.type == 1)
            hatch->loops.back().edges.push_back(HatchLineEdge { { d.x1, d.y1 }, { d.x2, d.y2 } });
        else if (d.type == 2)
            hatch->loops.back().edges.push_back(HatchArcEdge { { d.cx, d.cy }, d.radius, d.angle1, d.angle2, d.ccw });
    }

private:
    static std::string Name(const std::string& key) { return key.size() && key[0] == '$' ? key.substr(1) : key; }

    /// File bytes to UTF-8. Names repeat on every entity, so decoded values are kept.
    std::string Decode(std::string_view bytes)
    {
        const auto known = m_decoded.find(bytes);
        if (known != m_decoded.end())
            return known->second;
        const std::string text = DecodeText(bytes, m_gbk);
        m_decoded.emplace(std::string(bytes), text);
        return text;
    }

    Entity* Add(drawing::Shape shape)
    {
        m_polyline = nullptr;
        m_hatch = nullptr;
        if (m_skipBlock)
            return nullptr;
        Block& target = m_block ? *m_block : m_doc.ModelSpace();
        Entity entity;
        entity.layer = Decode(attributes.getLayer());
        const int color = attributes.getColor();
        entity.color = color >= 0 && color <= kColorByLayer ? color : kColorByLayer;
        entity.shape = std::move(shape);
        return &target.AddEntity(std::move(entity));
    }

    void DimStyleRecord(const std::vector<Group>& record)
    {
        std::string name;
        for (const Group& g : record)
            if (g.code == 2)
                name = Decode(g.value);
        if (name.empty())
            return;
        DimStyle& style = m_doc.AddDimStyle(name);
        bool ours = false;
        int arrowhead = 0;
        for (const Group& g : record) {
            switch (g.code) {
            case 41:
                style.arrowSize = RealValue(g.value);
                break;
            case 77:
                style.verticalTextPosition = IntValue(g.value);
                break;
            case 140:
                style.textHeight = RealValue(g.value);
                break;
            case 176:
                style.dimensionLineColor = IntValue(g.value);
                break;
            case 1001:
                ours = g.value == kAppName;
                break;
            case 1070:
                if (ours && arrowhead == 0)
                    style.arrowhead1Type = IntValue(g.value);
                else if (ours && arrowhead == 1)
                    style.arrowhead2Type = IntValue(g.value);
                arrowhead += ours ? 1 : 0;
                break;
            default:
                break;
            }
        }
    }

    Document& m_doc;
    const RawScan& m_scan;
    bool m_gbk = true;
    std::map<std::string, std::string, std::less<>> m_decoded;
    std::string m_currentLayer = "0";
    std::string m_currentTextStyle = "Standard";
    std::string m_currentDimStyle = "Standard";
    std::string m_xdataApp;
    std::optional<std::string> m_xdataTypeface;
    std::optional<long> m_xdataFlags;
    Block* m_block = nullptr;
    bool m_skipBlock = false;
    Entity* m_polyline = nullptr;
    Entity* m_hatch = nullptr;
    std::size_t m_hatchIndex = 0;
};

/// The file's text as dxflib's input stream, without a copy.
class TextBuffer final : public std::streambuf {
public:
    explicit TextBuffer(std::string& text, std::size_t length) { setg(text.data(), text.data(), text.data() + length); }
};

std::unique_ptr<Document> ReadDocument(const std::filesystem::path& path, std::shared_ptr<CallLog> log)
{
    const std::string name = path.string();
    files::BytesResult file = files::ReadBytes(path);
    switch (file.status) {
    case files::FileStatus::Ok:
        break;
    case files::FileStatus::TooLarge:
        throw CadError(
            "图形文件 " + name + " 超过 " + std::to_string(files::kMaxTextFileBytes >> 20) + " MB，已拒绝打开");
    case files::FileStatus::Missing:
        throw CadError("找不到文件 " + name);
    default: {
        std::error_code error;
        const bool other = std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error);
        throw CadError("无法打开文件 " + name + (other ? "：它不是普通文件" : ""));
    }
    }
    std::string& content = file.bytes;
    const CheckedText checked = CheckText(content);
    if (checked.longLine != 0)
        throw CadError("图形文件 " + name + " 第 " + std::to_string(checked.longLine) + " 行长于 "
            + std::to_string(kMaxLineBytes) + " 个字节，无法读取");
    if (checked.countLine != 0)
        throw CadError("图形文件 " + name + " 第 " + std::to_string(checked.countLine) + " 行的个数 "
            + std::to_string(checked.count) + " 多于其后实有的数据，无法读取");
    if (checked.length == 0)
        throw CadError("不是完整的图形文件 " + name);
    const RawScan scan = ScanRaw(std::string_view(content).substr(0, checked.length));

    // Reading records nothing: the calls that built the file were made before it was saved.
    auto document = std::make_unique<Document>();
    DocumentReader reader(*document, scan);
    TextBuffer buffer(content, checked.length);
    std::istream stream(&buffer);
    DL_Dxf dxf;
    if (!dxf.in(stream, &reader))
        throw CadError("无法读取文件 " + name);
    reader.Finish();
    document->SetPath(path);
    document->SetLog(log ? std::move(log) : std::make_shared<CallLog>());
    return document;
}

} // namespace

std::unique_ptr<Document> ReadDxfFile(const std::filesystem::path& path, std::shared_ptr<CallLog> log)
{
    try {
        return ReadDocument(path, std::move(log));
    } catch (const CadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw CadError("内存不足，无法读取文件 " + path.string());
    } catch (const std::exception&) {
        throw CadError("无法读取文件 " + path.string());
    }
}

} // namespace qv::drawing
