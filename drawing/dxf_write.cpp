// Writing a document as DXF R2000 text through dxflib's writer interface.

#include "drawing/dxf.h"
#include "drawing/dxf_format.h"
#include "drawing/dxf_text.h"
#include "drawing/extents.h"

#include "files/text_file.h"

#include <dxflib/dl_writer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

namespace qv::drawing {

namespace {

// Written for a layer whose lineweight is unset; the reader turns any negative width back into an
// unset lineweight.
constexpr int kLineweightDefault = -3; ///< DXF lineweight: the application's default

// Header variables written from the document's own state or with a fixed group code.
constexpr std::string_view kVariableLineweightDisplay = "LWDISPLAY";

// Uppercase hexadecimal with no leading zeros, the way DXF handles are written: 255 gives "FF",
// and 0, used as the owner of tables and of the root dictionary, gives "0".
std::string HexHandle(Handle handle)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(handle));
    return buffer;
}

/// Group codes and values into a string, through dxflib's writer interface.
class StringWriter final : public DL_Writer {
public:
    // AC1015 is the R2000 version that the header's $ACADVER also names.
    StringWriter() : DL_Writer(DL_Codes::AC1015) { }

    void dxfReal(int gc, double value) const override
    {
        // value == 0 also holds for -0.0, so both zeros, any NaN and any infinity are all written
        // as 0.
        if (value == 0 || !std::isfinite(value))
            value = 0; // no "-0", no "nan" in the file
        char buffer[400];
        // Without a precision, fixed to_chars gives the shortest digits that read back as the same
        // double, e.g. 1.5 as "1.5" and 1e-7 as "0.0000001"; 400 bytes hold even the largest
        // double in fixed form.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (ec != std::errc())
            end = buffer + std::snprintf(buffer, sizeof buffer, "%.17g", value);
        Code(gc);
        m_out.append(buffer, end);
        m_out += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        Code(gc);
        m_out += std::to_string(value);
        m_out += '\n';
    }
    void dxfHex(int gc, int value) const override { dxfString(gc, HexHandle(static_cast<unsigned>(value))); }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value)); }
    void dxfString(int gc, const std::string& value) const override
    {
        Code(gc);
        m_out += value;
        m_out += '\n';
    }

    // Every string from the document passes EncodeText, so it lands in GBK with its escapes and is
    // cut to kMaxValueBytes, which the reader's line limit accepts.
    void Text(int gc, std::string_view utf8) const { dxfString(gc, EncodeText(utf8)); }
    void HandleValue(int gc, Handle handle) const { dxfString(gc, HexHandle(handle)); }
    // The y and z codes follow DXF's rule of +10 and +20: Point(10, …) writes 10, 20, 30 and
    // Point(11, …) writes 11, 21, 31; Point2 writes only the first two.
    void Point(int gc, double x, double y, double z) const
    {
        dxfReal(gc, x);
        dxfReal(gc + 10, y);
        dxfReal(gc + 20, z);
    }
    void Point2(int gc, double x, double y) const
    {
        dxfReal(gc, x);
        dxfReal(gc + 10, y);
    }
    const std::string& Result() const { return m_out; }

private:
    // Codes are right-aligned to three columns, so 0 is written as "  0" and 1001 as it is; the
    // reader's GroupCursor strips the leading blanks.
    void Code(int gc) const
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%3d\n", gc);
        m_out += buffer;
    }
    // It is mutable because dxflib's writer methods are const; the whole file accumulates here
    // before it is saved.
    mutable std::string m_out;
};

/// Writes a whole document. Handles of the tables, block entities and objects are given out after
/// the document's own, so $HANDSEED is known before the header is written.
class DocumentWriter {
public:
    // Handles given out by New() continue from the document's handle seed. The extents are
    // computed once and serve both the header and the initial view.
    explicit DocumentWriter(const Document& document)
        : m_doc(document), m_next(document.HandleSeed()), m_extents(ModelSpaceExtents(document))
    {
    }

    // The order is needed: handles must be allocated before the header writes $HANDSEED and before
    // BLOCKS looks up the BLOCK and ENDBLK handles. The closing 0 EOF is what the reader's
    // CheckText looks for before it reads anything.
    std::string Write()
    {
        AllocateHandles();
        Header();
        Tables();
        Blocks();
        EntitiesSection();
        Objects();
        w.dxfString(0, "EOF");
        return w.Result();
    }

private:
    Handle New() { return m_next++; }

    // Example: with a seed of 0x20 and one block, the 9 tables, the active viewport, 3 line types,
    // 2 application ids, paper space, 2 handles for each of 3 block records and 2 dictionaries
    // take 0x20 to 0x37, so $HANDSEED is 0x38.
    void AllocateHandles()
    {
        m_tables.vport = New();
        m_tables.ltype = New();
        m_tables.layer = New();
        m_tables.style = New();
        m_tables.view = New();
        m_tables.ucs = New();
        m_tables.appid = New();
        m_tables.dimstyle = New();
        m_tables.blockRecord = New();
        m_vportActive = New();
        // These loops fill exactly as many handles as the name arrays in Tables() hold: three line
        // types and two application ids.
        for (Handle& h : m_ltypes)
            h = New();
        for (Handle& h : m_appids)
            h = New();
        // Paper space has no handle in the document, unlike model space, whose own handle keys its
        // BLOCK and ENDBLK pair.
        m_paperSpace = New();
        m_blockEntity[m_doc.ModelSpace().GetHandle()] = { New(), New() };
        m_blockEntity[m_paperSpace] = { New(), New() };
        for (const auto& block : m_doc.Blocks())
            m_blockEntity[block->GetHandle()] = { New(), New() };
        m_rootDictionary = New();
        m_groupDictionary = New();
    }

    void Variable(std::string_view name) const { w.dxfString(9, "$" + std::string(name)); }

    void Header()
    {
        w.section("HEADER");
        // The fixed variables come first; with AC1015 and the GBK code page, the reader decodes
        // the file's non-ASCII strings as GBK.
        Variable("ACADVER");
        w.dxfString(1, "AC1015");
        Variable("DWGCODEPAGE");
        w.dxfString(3, std::string(kGbkCodePage));
        Variable("HANDSEED");
        w.HandleValue(5, m_next);
        Variable("INSBASE");
        w.Point(10, 0, 0, 0);
        // Extents are left out when ModelSpaceExtents yields none.
        if (m_extents) {
            Variable("EXTMIN");
            w.Point(10, m_extents->min.x, m_extents->min.y, m_extents->min.z);
            Variable("EXTMAX");
            w.Point(10, m_extents->max.x, m_extents->max.y, m_extents->max.z);
        }
        Variable("CLAYER");
        w.Text(8, m_doc.ActiveLayer());
        Variable("TEXTSTYLE");
        w.Text(7, m_doc.ActiveTextStyle());
        Variable("DIMSTYLE");
        w.Text(2, m_doc.ActiveDimStyle());
        // Names already written above are skipped, so no variable appears twice.
        for (const auto& [name, value] : m_doc.Variables()) {
            if (name == "ACADVER" || name == "DWGCODEPAGE" || name == "HANDSEED" || name == "INSBASE"
                || name == "CLAYER" || name == "TEXTSTYLE" || name == "DIMSTYLE")
                continue;
            Variable(name);
            // The group code follows the value's type, matching what the reader keeps: 290 for
            // LWDISPLAY (0 if it does not hold an int), 70 for ints, 40 for doubles and 1 for
            // strings.
            if (name == kVariableLineweightDisplay)
                w.dxfInt(290, std::holds_alternative<int>(value) ? std::get<int>(value) : 0);
            else if (const int* i = std::get_if<int>(&value))
                w.dxfInt(70, *i);
            else if (const double* d = std::get_if<double>(&value))
                w.dxfReal(40, *d);
            else
                w.Text(1, std::get<std::string>(value));
        }
        w.sectionEnd();
    }

    void TableBegin(std::string_view name, Handle handle, int count) const
    {
        w.dxfString(0, "TABLE");
        w.dxfString(2, std::string(name));
        w.HandleValue(5, handle);
        // Tables have no owner, which is written as handle 0.
        w.HandleValue(330, 0);
        w.dxfString(100, "AcDbSymbolTable");
        // The number of records that follow in this table.
        w.dxfInt(70, count);
    }

    // DIMSTYLE records put their handle under group 105 instead of 5, hence handleCode.
    void Record(std::string_view type, Handle handle, Handle table, std::string_view subclass, int handleCode = 5) const
    {
        w.dxfString(0, std::string(type));
        w.HandleValue(handleCode, handle);
        w.HandleValue(330, table);
        w.dxfString(100, "AcDbSymbolTableRecord");
        w.dxfString(100, std::string(subclass));
    }

    void Tables()
    {
        w.section("TABLES");

        TableBegin("VPORT", m_tables.vport, 1);
        Record("VPORT", m_vportActive, m_tables.vport, "AcDbViewportTableRecord");
        w.dxfString(2, "*Active");
        w.dxfInt(70, 0);
        w.Point2(10, 0, 0);
        w.Point2(11, 1, 1);
        // The initial view shows the whole drawing.
        double centreX = 0;
        double centreY = 0;
        double height = kEmptyViewHeight;
        // Example: x from 0 to 30 and y from 0 to 10 give centre (15, 5) and height max(10, 30 /
        // 1.5) * 1.05 = 21, so the 1.5 aspect also fits the full width.
        if (m_extents) {
            centreX = (m_extents->min.x + m_extents->max.x) / 2;
            centreY = (m_extents->min.y + m_extents->max.y) / 2;
            const double width = m_extents->max.x - m_extents->min.x;
            height = std::max(m_extents->max.y - m_extents->min.y, width / kViewAspect) * kViewMargin;
            // Catches zero extents, such as a lone point, and a NaN height as well.
            if (!(height > 0))
                height = kEmptyViewHeight;
        }
        w.Point2(12, centreX, centreY);
        w.dxfReal(40, height);
        w.dxfReal(41, kViewAspect);
        w.tableEnd();

        TableBegin("LTYPE", m_tables.ltype, int(m_ltypes.size()));
        // Three names and descriptions, one for each handle in m_ltypes. Group 72 is 65 ('A');
        // with no dashes (73 is 0) and a pattern length of 0, each line type is solid.
        const char* ltypeNames[] = { "ByBlock", "ByLayer", "Continuous" };
        const char* ltypeDescriptions[] = { "", "", "Solid line" };
        for (std::size_t i = 0; i < m_ltypes.size(); ++i) {
            Record("LTYPE", m_ltypes[i], m_tables.ltype, "AcDbLinetypeTableRecord");
            w.dxfString(2, ltypeNames[i]);
            w.dxfInt(70, 0);
            w.dxfString(3, ltypeDescriptions[i]);
            w.dxfInt(72, 65);
            w.dxfInt(73, 0);
            w.dxfReal(40, 0);
        }
        w.tableEnd();

        TableBegin("LAYER", m_tables.layer, int(m_doc.Layers().size()));
        for (const auto& layer : m_doc.Layers()) {
            Record("LAYER", layer->handle, m_tables.layer, "AcDbLayerTableRecord");
            w.Text(2, layer->name);
            w.dxfInt(70, 0);
            w.dxfInt(62, layer->color);
            w.dxfString(6, "Continuous");
            // An unset lineweight is written as the application default, -3.
            w.dxfInt(370, layer->lineweight.value_or(kLineweightDefault));
        }
        w.tableEnd();

        TableBegin("STYLE", m_tables.style, int(m_doc.TextStyles().size()));
        for (const auto& style : m_doc.TextStyles()) {
            Record("STYLE", style->handle, m_tables.style, "AcDbTextStyleTableRecord");
            w.Text(2, style->name);
            w.dxfInt(70, 0);
            w.dxfReal(40, style->height);
            w.dxfReal(41, style->widthFactor);
            w.dxfReal(50, 0);
            w.dxfInt(71, 0);
            w.dxfReal(42, 2.5);
            w.Text(3, style->typeface);
            w.dxfString(4, "");
            // The font as the object model sets it: typeface and packed flags
            // (pitch and family, character set << 8, italic bit 24, bold bit 25).
            const long flags = long(style->pitchAndFamily & 0xFF) | (long(style->charset & 0xFF) << 8)
                | (style->italic ? 0x1000000L : 0) | (style->bold ? 0x2000000L : 0);
            // Example: pitch and family 0x22, character set 134 and bold pack to 0x22 | 0x8600 |
            // 0x2000000 = 0x2008622. The reader unpacks the same bits from the 1071 value of the
            // ACAD data.
            w.dxfString(1001, "ACAD");
            w.Text(1000, style->typeface);
            // The packed flags are written as decimal text under 1071.
            w.dxfString(1071, std::to_string(flags));
        }
        w.tableEnd();

        // VIEW and UCS are written empty, with a count of 0.
        TableBegin("VIEW", m_tables.view, 0);
        w.tableEnd();
        TableBegin("UCS", m_tables.ucs, 0);
        w.tableEnd();

        TableBegin("APPID", m_tables.appid, int(m_appids.size()));
        // Both names are registered because STYLE records carry ACAD data and DIMSTYLE records
        // carry ours; there are two names for the two handles in m_appids.
        const std::string_view appNames[] = { "ACAD", kAppName };
        for (std::size_t i = 0; i < m_appids.size(); ++i) {
            Record("APPID", m_appids[i], m_tables.appid, "AcDbRegAppTableRecord");
            w.dxfString(2, std::string(appNames[i]));
            w.dxfInt(70, 0);
        }
        w.tableEnd();

        TableBegin("DIMSTYLE", m_tables.dimstyle, int(m_doc.DimStyles().size()));
        w.dxfString(100, "AcDbDimStyleTable");
        w.dxfInt(71, 0);
        // Its handle goes in group 340 of each dimension style; when there is no Standard text
        // style, that group is left out.
        const TextStyle* standard = m_doc.FindTextStyle("Standard");
        for (const auto& style : m_doc.DimStyles()) {
            Record("DIMSTYLE", style->handle, m_tables.dimstyle, "AcDbDimStyleTableRecord", 105);
            w.Text(2, style->name);
            w.dxfInt(70, 0);
            w.dxfReal(41, style->arrowSize);
            w.dxfInt(77, style->verticalTextPosition);
            w.dxfReal(140, style->textHeight);
            w.dxfInt(176, style->dimensionLineColor);
            if (standard)
                w.HandleValue(340, standard->handle);
            // Arrowhead types have no plain group code: they travel as our application's data.
            w.dxfString(1001, std::string(kAppName));
            // Order matters: the reader takes the first 1070 after our 1001 as arrowhead 1 and the
            // second as arrowhead 2.
            w.dxfInt(1070, style->arrowhead1Type);
            w.dxfInt(1070, style->arrowhead2Type);
        }
        w.tableEnd();

        // Two more than the document's blocks, for model space and paper space.
        TableBegin("BLOCK_RECORD", m_tables.blockRecord, int(m_doc.Blocks().size()) + 2);
        BlockRecord(m_doc.ModelSpace().GetHandle(), "*Model_Space");
        BlockRecord(m_paperSpace, "*Paper_Space");
        for (const auto& block : m_doc.Blocks())
            BlockRecord(block->GetHandle(), block->Name());
        w.tableEnd();

        w.sectionEnd();
    }

    void BlockRecord(Handle handle, std::string_view name) const
    {
        Record("BLOCK_RECORD", handle, m_tables.blockRecord, "AcDbBlockTableRecord");
        w.Text(2, name);
    }

    void BlockBegin(Handle record, std::string_view name, const Vertex& origin) const
    {
        w.dxfString(0, "BLOCK");
        // at() throws for a record that AllocateHandles did not cover; every caller passes model
        // space, paper space or a document block, all of which it covers.
        w.HandleValue(5, m_blockEntity.at(record).first);
        w.HandleValue(330, record);
        w.dxfString(100, "AcDbEntity");
        w.dxfString(8, "0");
        w.dxfString(100, "AcDbBlockBegin");
        w.Text(2, name);
        w.dxfInt(70, 0);
        w.Point(10, origin.x, origin.y, origin.z);
        // The block name is written under both 2 and 3.
        w.Text(3, name);
        w.dxfString(1, "");
    }

    void BlockEnd(Handle record) const
    {
        w.dxfString(0, "ENDBLK");
        w.HandleValue(5, m_blockEntity.at(record).second);
        w.HandleValue(330, record);
        w.dxfString(100, "AcDbEntity");
        w.dxfString(8, "0");
        w.dxfString(100, "AcDbBlockEnd");
    }

    void Blocks()
    {
        w.section("BLOCKS");
        // Model and paper space definitions stay empty because model-space entities go in
        // ENTITIES; the reader skips the paper-space block.
        BlockBegin(m_doc.ModelSpace().GetHandle(), "*Model_Space", {});
        BlockEnd(m_doc.ModelSpace().GetHandle());
        BlockBegin(m_paperSpace, "*Paper_Space", {});
        BlockEnd(m_paperSpace);
        for (const auto& block : m_doc.Blocks()) {
            BlockBegin(block->GetHandle(), block->Name(), block->Origin());
            for (const Entity& entity : block->Entities())
                EntityRecord(entity);
            BlockEnd(block->GetHandle());
        }
        w.sectionEnd();
    }

    void EntitiesSection()
    {
        w.section("ENTITIES");
        for (const Entity& entity : m_doc.ModelSpace().Entities())
            EntityRecord(entity);
        w.sectionEnd();
    }

    // A root dictionary with one entry, ACAD_GROUP, pointing at an empty group dictionary that
    // names the root as its owner through group 330.
    void Objects()
    {
        w.section("OBJECTS");
        w.dxfString(0, "DICTIONARY");
        w.HandleValue(5, m_rootDictionary);
        w.HandleValue(330, 0);
        w.dxfString(100, "AcDbDictionary");
        w.dxfInt(281, 1);
        w.dxfString(3, "ACAD_GROUP");
        w.HandleValue(350, m_groupDictionary);
        w.dxfString(0, "DICTIONARY");
        w.HandleValue(5, m_groupDictionary);
        w.HandleValue(330, m_rootDictionary);
        w.dxfString(100, "AcDbDictionary");
        w.dxfInt(281, 1);
        w.sectionEnd();
    }

    void EntityHead(const Entity& entity, std::string_view type) const
    {
        w.dxfString(0, std::string(type));
        w.HandleValue(5, entity.handle);
        w.HandleValue(330, entity.owner);
        w.dxfString(100, "AcDbEntity");
        // An empty layer name is written as layer "0".
        w.Text(8, entity.layer.empty() ? std::string("0") : entity.layer);
        // Group 62 is left out for ByLayer; the reader maps any colour outside 0 to kColorByLayer
        // back to ByLayer.
        if (entity.color != kColorByLayer)
            w.dxfInt(62, entity.color);
    }

    void EntityRecord(const Entity& entity) const
    {
        // std::visit picks the Shape overload for the variant's current alternative, so each shape
        // type needs an overload here for this to compile.
        std::visit([&](const auto& shape) { Shape(entity, shape); }, entity.shape);
    }

    void Shape(const Entity& e, const drawing::Point& s) const
    {
        EntityHead(e, "POINT");
        w.dxfString(100, "AcDbPoint");
        w.Point(10, s.position.x, s.position.y, s.position.z);
    }

    void Shape(const Entity& e, const Line& s) const
    {
        EntityHead(e, "LINE");
        w.dxfString(100, "AcDbLine");
        w.Point(10, s.start.x, s.start.y, s.start.z);
        w.Point(11, s.end.x, s.end.y, s.end.z);
    }

    void Shape(const Entity& e, const Circle& s) const
    {
        EntityHead(e, "CIRCLE");
        w.dxfString(100, "AcDbCircle");
        w.Point(10, s.centre.x, s.centre.y, s.centre.z);
        w.dxfReal(40, s.radius);
    }

    void Shape(const Entity& e, const Arc& s) const
    {
        EntityHead(e, "ARC");
        w.dxfString(100, "AcDbCircle");
        w.Point(10, s.centre.x, s.centre.y, s.centre.z);
        w.dxfReal(40, s.radius);
        w.dxfString(100, "AcDbArc");
        // Angles are kept in radians and written in degrees, so π/2 becomes 90; the reader
        // converts them back with Radians.
        w.dxfReal(50, Degrees(s.startAngle));
        w.dxfReal(51, Degrees(s.endAngle));
    }

    void Shape(const Entity& e, const Polyline& s) const
    {
        EntityHead(e, "LWPOLYLINE");
        w.dxfString(100, "AcDbPolyline");
        // The count equals the number of 10 groups that follow, as the reader's CheckText requires
        // of LWPOLYLINE; vertices are 2D, so no z is written.
        w.dxfInt(90, int(s.vertices.size()));
        w.dxfInt(70, s.closed ? 1 : 0);
        // Constant width 0.
        w.dxfReal(43, 0);
        for (const auto& v : s.vertices)
            w.Point2(10, v.x, v.y);
    }

    void Shape(const Entity& e, const drawing::Text& s) const
    {
        EntityHead(e, "TEXT");
        w.dxfString(100, "AcDbText");
        // For justified text the insertion point follows from the alignment point; readers
        // that ignore the justification still find the text at its alignment point.
        const Vertex& p = s.alignment == TextAlignment::Left ? s.position : s.alignmentPoint;
        w.Point(10, p.x, p.y, p.z);
        w.dxfReal(40, s.height);
        w.Text(1, s.text);
        w.dxfReal(50, Degrees(s.rotation));
        if (s.widthFactor != 1)
            w.dxfReal(41, s.widthFactor);
        w.Text(7, s.style.empty() ? std::string("Standard") : s.style);
        // Example: TopLeft gives (0, 3), so group 72 is left out and 73 is 3; AlignmentOf(0, 3)
        // reads that back as TopLeft.
        const auto [horizontal, vertical] = Justification(s.alignment);
        if (horizontal != 0)
            w.dxfInt(72, horizontal);
        // Left text has no alignment point; the reader then uses the insertion point in its place.
        if (s.alignment != TextAlignment::Left)
            w.Point(11, s.alignmentPoint.x, s.alignmentPoint.y, s.alignmentPoint.z);
        // Group 73 belongs to the second AcDbText subclass, so it follows this marker.
        w.dxfString(100, "AcDbText");
        if (vertical != 0)
            w.dxfInt(73, vertical);
    }

    void Shape(const Entity& e, const BlockReference& s) const
    {
        EntityHead(e, "INSERT");
        w.dxfString(100, "AcDbBlockReference");
        w.Text(2, s.name);
        w.Point(10, s.position.x, s.position.y, s.position.z);
        w.dxfReal(41, s.scaleX);
        w.dxfReal(42, s.scaleY);
        w.dxfReal(43, s.scaleZ);
        w.dxfReal(50, Degrees(s.rotation));
    }

    void Shape(const Entity& e, const Hatch& s) const
    {
        const bool solid = s.pattern == "SOLID";
        EntityHead(e, "HATCH");
        w.dxfString(100, "AcDbHatch");
        // Elevation point 0 and extrusion along +z: the boundaries are written in the XY plane.
        w.Point(10, 0, 0, 0);
        w.Point(210, 0, 0, 1);
        w.Text(2, s.pattern);
        // The solid-fill flag is 1 only for the SOLID pattern, which also skips the pattern groups
        // below.
        w.dxfInt(70, solid ? 1 : 0);
        w.dxfInt(71, s.associative ? 1 : 0);
        w.dxfInt(91, int(s.loops.size()));
        for (const HatchLoop& loop : s.loops) {
            // Group 92 is 1 for the outer boundary and 0 otherwise; the edge count 93 matches the
            // edges written.
            w.dxfInt(92, loop.outer ? 1 : 0);
            w.dxfInt(93, int(loop.edges.size()));
            for (const HatchEdge& edge : loop.edges) {
                if (const auto* line = std::get_if<HatchLineEdge>(&edge)) {
                    // Edge type 1 is a line; type 2 is an arc with its angles in degrees and its
                    // direction in 73.
                    w.dxfInt(72, 1);
                    w.Point2(10, line->start.x, line->start.y);
                    w.Point2(11, line->end.x, line->end.y);
                } else {
                    const auto& arc = std::get<HatchArcEdge>(edge);
                    w.dxfInt(72, 2);
                    w.Point2(10, arc.centre.x, arc.centre.y);
                    w.dxfReal(40, arc.radius);
                    w.dxfReal(50, Degrees(arc.startAngle));
                    w.dxfReal(51, Degrees(arc.endAngle));
                    w.dxfInt(73, arc.counterclockwise ? 1 : 0);
                }
            }
            // No source boundary objects are listed.
            w.dxfInt(97, 0);
        }
        // Hatch style 0.
        w.dxfInt(75, 0);
        // The object model counts pattern types from 0 (predefined); DXF from 1.
        w.dxfInt(76, s.patternType + 1);
        if (!solid) {
            // Pattern angle 0, scale 1, not doubled, and no pattern definition lines.
            w.dxfReal(52, 0);
            w.dxfReal(41, 1);
            w.dxfInt(77, 0);
            w.dxfInt(78, 0);
        }
        // No seed points.
        w.dxfInt(98, 0);
    }

    static constexpr double kEmptyViewHeight = 100; ///< metres
    static constexpr double kViewAspect = 1.5; ///< width / height of the initial view
    // Leaves 5% of room around the drawing.
    static constexpr double kViewMargin = 1.05;

    const Document& m_doc;
    Handle m_next;
    std::optional<Extents> m_extents;
    StringWriter w;
    // Handles of the nine symbol tables; each table is the owner (330) of its records.
    struct {
        Handle vport, ltype, layer, style, view, ucs, appid, dimstyle, blockRecord;
    } m_tables {};
    Handle m_vportActive = 0;
    std::array<Handle, 3> m_ltypes {};
    std::array<Handle, 2> m_appids {};
    Handle m_paperSpace = 0;
    std::map<Handle, std::pair<Handle, Handle>> m_blockEntity; ///< block record → BLOCK, ENDBLK
    Handle m_rootDictionary = 0;
    Handle m_groupDictionary = 0;
};

} // namespace

std::string WriteDxf(const Document& document)
{
    // The whole file is built in memory before anything is saved.
    return DocumentWriter(document).Write();
}

void WriteDxfFile(const Document& document, const std::filesystem::path& path)
{
    // A file that cannot be opened gets its own message; any other failure reports the system
    // error code.
    const files::WriteResult saved = files::SaveAtomically(path, WriteDxf(document));
    if (saved.status == files::FileStatus::CannotOpen)
        throw CadError("无法写入文件 " + path.string());
    if (!saved.ok())
        throw CadError("无法保存文件 " + path.string() + "（错误代码 " + std::to_string(saved.systemError) + "）");
}

} // namespace qv::drawing
