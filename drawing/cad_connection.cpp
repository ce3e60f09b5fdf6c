/*
 * Connects the screens to the CAD application and turns their survey-coordinate calls into
 * model-space entities. A launcher supplies the application, and the connection keeps only a weak
 * reference to the document it took. ConnectCad, or NewDrawing after a successful connection, must
 * run before any drawing call. Every drawing call goes through ActiveDocument, which throws
 * CadError once that document has been closed. The layer and style setters first make sure the
 * fixed tables of standard entries exist in the document, then select one entry by its 1-based
 * number and show a hint for any other number.
 */
#include "drawing/cad_connection.h"

#include "engine/text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace qv::drawing {

namespace {

using engine::kHalfPi;
using engine::kPi;
using engine::kThreeHalfPi;
using engine::kTwoPi;

constexpr std::string_view kTitleError = "错误提示";
constexpr std::string_view kTitleHint = "提示";
constexpr std::string_view kCannotRunCad = "不能运行AutoCAD，请检查是否安装了AutoCAD！";
constexpr std::string_view kWrongLayer
    = "参数只能是1，2，3，4，5，6，7，8，9，10，11，12，13，14！1代表道路中心线图层，2代表多线段图层，3代表桩号标注图层"
      "，"
      "4代表点图层，5代表结构物桥梁图层，6代表结构物轴线图层，7代表桥支座垫石图层，8代表桥桩基础图层，9代表桥轴线图层，"
      "10代表横断面线图层，11代表边框图层，12代表桥序号图层，13，一览表边框图层，14代表一览表字体图层";
constexpr std::string_view kWrongTextStyle = "参数只能是1，2！1代表桩号文字，2代表线元表文字";
constexpr std::string_view kWrongDimStyle = "参数只能是1，2，3，4！1代表道1DMS";
constexpr std::string_view kOddCoordinateCount = "数组元素个数必须为偶数！";

// Passed to SetWindowState; in the CadWindow numbering, 3 is maximised.
constexpr int kWindowMaximised = 3;

// One row of the standard layer table: its position plus one is the number that SetLayer and
// StandardLayerNumber use.
struct StandardLayer {
    std::string_view name;
    int color;
    std::optional<int> lineweight; ///< hundredths of a millimetre; empty: left as the drawing has it
};

// Order matters: entry i is layer number i + 1, so reordering rows changes what every SetLayer(n)
// caller selects and what StandardLayerNumber returns.
constexpr std::array<StandardLayer, kStandardLayerCount> kStandardLayers { {
    { "道路中心线", 7, 25 },
    { "多段线", 7, 25 },
    { "桩号标注", 3, 20 },
    { "点", 2, std::nullopt },
    { "结构物", 6, 20 },
    { "结构物轴线", 3, 20 },
    { "桥盖梁垫石柱", 6, 20 },
    { "桥承台桩基", 5, 20 },
    { "桥轴线", 3, 20 },
    { "横断面线", 1, 20 },
    { "边框", 5, 35 },
    { "桥桩序号", 3, 20 },
    { "一览表表框", 3, 20 },
    { "一览表字体", 1, 20 },
} };

struct StandardTextStyle {
    std::string_view name;
    std::string_view typeface;
};

// Entry i is text style number i + 1 for SetTextStyle.
constexpr std::array<StandardTextStyle, 2> kStandardTextStyles { {
    { "桩号标注", "txt" },
    { "线元表", "宋体" },
} };
// Passed unchanged to every SetFont call made by SetTextStyle, which always turns bold and italic
// off.
constexpr int kFontCharset = 1;
constexpr int kFontPitchAndFamily = 17;

// The only dimension style SetDimStyle creates and configures.
constexpr std::string_view kDimStyleName = "标注1DMS";
constexpr int kDimArrowheadType = 6;
constexpr int kDimLineColor = 3;
constexpr int kDimVerticalTextPosition = 1;

/// The drawing vertex of a survey point: x east = Y, y north = X.
Vertex SurveyVertex(double x, double y)
{
    // Example: survey X = 100 (north), Y = 20 (east) gives the vertex (20, 100, 0).
    return { y, x, 0 };
}

} // namespace

int StandardLayerNumber(std::string_view layerName)
{
    // Linear search over the exact names, so a name that differs in any character returns 0.
    // Example: the third table entry gives 3.
    for (std::size_t i = 0; i < kStandardLayers.size(); ++i)
        if (kStandardLayers[i].name == layerName)
            return static_cast<int>(i) + 1;
    return 0;
}

CadConnection::CadConnection(engine::UserPort& messages, CadLauncher launcher)
    : m_messages(messages), m_launcher(std::move(launcher))
{
}

// Wraps the shared application in a launcher that always returns it, so ConnectCad treats both
// constructors alike; the lambda's copy of the pointer keeps the application alive.
CadConnection::CadConnection(engine::UserPort& messages, std::shared_ptr<CadApplication> application)
    : CadConnection(messages, [application] { return application; })
{
}

void CadConnection::ConnectCad()
{
    // Attach to the application already reached, or start it.
    if (!m_application && m_launcher) {
        // The launcher runs only while no application is attached. An exception from it counts as
        // a failure, the same as a null result.
        try {
            m_application = m_launcher();
        } catch (const std::exception&) {
            m_application = nullptr;
        }
    }
    // On failure the message is shown and Failed() turns true; the stored document reference is
    // left as it was.
    if (!m_application) {
        m_messages.Message(kTitleError, kCannotRunCad);
        m_failed = true;
        return;
    }
    m_failed = false;
    // Showing and maximising the window are best effort: a CadError here does not mark the
    // connection failed. Other exception types propagate.
    try {
        m_application->SetVisible(true);
        m_application->SetWindowState(kWindowMaximised);
    } catch (const CadError&) {
    }
    // A CAD application without an open drawing starts a new one, so drawing can go on.
    if (!m_application->ActiveDocument())
        m_application->AddDocument();
    // TakeActiveDocument dereferences the active document without a check; the AddDocument call
    // above makes sure one exists.
    TakeActiveDocument();
}

void CadConnection::NewDrawing()
{
    // The check is on the application, not the document, so NewDrawing also works after the
    // previous drawing was closed.
    if (!m_application)
        throw CadError("未连接绘图程序");
    m_application->AddDocument();
    TakeActiveDocument();
}

void CadConnection::TakeActiveDocument()
{
    // Holding only a weak pointer lets ActiveDocument notice when the application closes the
    // document. Line-weight display is switched on so that the standard layers' lineweights show
    // on screen.
    std::shared_ptr<Document> document = m_application->ActiveDocumentShared();
    m_document = document;
    document->SetLineWeightDisplay(true);
}

Document& CadConnection::ActiveDocument()
{
    // The lock fails once the application has released the document, for example after
    // CloseActiveDocument.
    std::shared_ptr<Document> document = m_document.lock();
    if (!document)
        throw CadError("绘图程序中没有打开的图形");
    // The application keeps the document alive while it is open.
    return *document;
}

Block& CadConnection::ModelSpace()
{
    return ActiveDocument().ModelSpace();
}

void CadConnection::ReopenDrawing(const std::filesystem::path& path)
{
    if (!m_application)
        throw CadError("未连接绘图程序");
    // ReopenDocument throws before changing anything when the file cannot be read, so m_document
    // then still refers to the old drawing.
    m_application->ReopenDocument(path);
    m_document = m_application->ActiveDocumentShared();
}

void CadConnection::SaveAs(const std::filesystem::path& path)
{
    ActiveDocument().SaveAs(path);
}

void CadConnection::SetLayer(int n)
{
    Document& document = ActiveDocument();
    // AddLayer returns the layer that already exists under a name, so repeated calls create
    // nothing new. Colours and lineweights are reassigned on every call, which overrides earlier
    // changes to these layers. The three passes group the log entries: all Layers.Add entries
    // first, then the colours, then the lineweights.
    std::array<Layer*, kStandardLayerCount> layers {};
    for (std::size_t i = 0; i < kStandardLayers.size(); ++i)
        layers[i] = &document.AddLayer(kStandardLayers[i].name);
    for (std::size_t i = 0; i < kStandardLayers.size(); ++i)
        document.SetLayerColor(*layers[i], kStandardLayers[i].color);
    for (std::size_t i = 0; i < kStandardLayers.size(); ++i)
        if (kStandardLayers[i].lineweight)
            document.SetLayerLineweight(*layers[i], *kStandardLayers[i].lineweight);
    // The tables are set up even when n is out of range; only the selection is skipped. Example: n
    // = 3 selects layers[2], the third entry.
    if (n >= 1 && n <= kStandardLayerCount)
        document.SetActiveLayer(*layers[n - 1]);
    else
        m_messages.Message(kTitleHint, kWrongLayer);
}

void CadConnection::SetTextStyle(int n)
{
    Document& document = ActiveDocument();
    std::array<TextStyle*, kStandardTextStyles.size()> styles {};
    for (std::size_t i = 0; i < kStandardTextStyles.size(); ++i) {
        styles[i] = &document.AddTextStyle(kStandardTextStyles[i].name);
        // Each style's font is reset on every call, even when the style already existed.
        document.SetFont(*styles[i], kStandardTextStyles[i].typeface, false, false, kFontCharset, kFontPitchAndFamily);
    }
    // n counts from 1, so 2 selects the second style, while 0 or 3 only shows the hint.
    if (n >= 1 && n <= int(styles.size()))
        document.SetActiveTextStyle(*styles[n - 1]);
    else
        m_messages.Message(kTitleHint, kWrongTextStyle);
}

void CadConnection::SetDimStyle(int n)
{
    Document& document = ActiveDocument();
    DimStyle& style = document.AddDimStyle(kDimStyleName);
    // CopyFrom resets the style to the document's current dimension settings before the four
    // overrides below, so earlier edits to this style are discarded on every call.
    document.CopyFrom(style);
    document.SetArrowhead1Type(style, kDimArrowheadType);
    document.SetArrowhead2Type(style, kDimArrowheadType);
    document.SetDimensionLineColor(style, kDimLineColor);
    document.SetVerticalTextPosition(style, kDimVerticalTextPosition);
    // Only n == 1 selects the style. Any other value leaves it created and configured but not
    // current.
    if (n == 1)
        document.SetActiveDimStyle(style);
    else
        m_messages.Message(kTitleHint, kWrongDimStyle);
}

Entity& CadConnection::DrawPoint(const Vertex& vertex)
{
    return ModelSpace().AddPoint(vertex);
}

Entity& CadConnection::DrawPointXY(double x, double y)
{
    return ModelSpace().AddPoint(SurveyVertex(x, y));
}

Entity& CadConnection::DrawCircle(const Vertex& centre, double radius)
{
    return ModelSpace().AddCircle(centre, radius);
}

Entity& CadConnection::DrawCircleXY(double x, double y, double radius)
{
    return ModelSpace().AddCircle(SurveyVertex(x, y), radius);
}

Entity& CadConnection::DrawArcXY(double x, double y, double c, double d, double e)
{
    // Example: d = 0.5 and e = 1.0 give a start of pi − 1.0 and an end of pi − 0.5 when c > 0, and
    // a start of 2pi − 0.5 and an end of 2pi − 1.0 otherwise. When c = 0, AddArc throws because
    // the radius must be positive.
    if (c > 0)
        return ModelSpace().AddArc(SurveyVertex(x, y), std::abs(c), kPi - e, kPi - d);
    return ModelSpace().AddArc(SurveyVertex(x, y), std::abs(c), kTwoPi - d, kTwoPi - e);
}

Entity& CadConnection::DrawLine(const Vertex& start, const Vertex& end)
{
    return ModelSpace().AddLine(start, end);
}

Entity& CadConnection::DrawLineXY(double x1, double y1, double x2, double y2)
{
    return ModelSpace().AddLine(SurveyVertex(x1, y1), SurveyVertex(x2, y2));
}

Entity& CadConnection::DrawLinePolar(double x, double y, double azimuth, double length)
{
    // The cosine goes to X (north) and the sine to Y (east). Example: from (0, 0), azimuth pi/2
    // and length 10 end at X ≈ 0, Y = 10, which is drawn at about (10, 0, 0).
    return ModelSpace().AddLine(
        SurveyVertex(x, y), SurveyVertex(x + length * std::cos(azimuth), y + length * std::sin(azimuth)));
}

Entity* CadConnection::DrawPolyline(const std::vector<double>& coordinates)
{
    // An odd count is caught here so that it shows a message instead of an exception. An even
    // count below four still makes AddLightWeightPolyline throw CadError.
    if (coordinates.size() % 2 != 0) {
        m_messages.Message({}, kOddCoordinateCount);
        return nullptr;
    }
    return &ModelSpace().AddLightWeightPolyline(coordinates);
}

Entity* CadConnection::DrawLineAcross(double x, double y, double azimuth, double d1, double d2)
{
    const double x1 = x + d1 * std::cos(azimuth);
    const double y1 = y + d1 * std::sin(azimuth);
    const double x2 = x + d2 * std::cos(azimuth + kPi);
    const double y2 = y + d2 * std::sin(azimuth + kPi);
    // The endpoints lie on either side of (X, Y): d1 forward along the azimuth and d2 backward.
    // Each pair is passed as (Y, X) because DrawPolyline takes drawing x, y and does no survey
    // swap.
    return DrawPolyline({ y1, x1, y2, x2 });
}

Entity& CadConnection::PlaceText(Block& space, std::string_view text, std::optional<TextAlignment> alignment,
    double rotation, double x, double y, double height)
{
    // The text is created at the origin, aligned and rotated there, then moved to the survey
    // point. SetAlignment copies the position into the alignment point while the text is still
    // left-aligned, so the Move below shifts both onto the target point.
    Document& document = ActiveDocument();
    Entity& entity = space.AddText(text, Vertex {}, height);
    if (alignment)
        document.SetAlignment(entity, *alignment);
    document.SetRotation(entity, rotation);
    document.Move(entity, Vertex {}, SurveyVertex(x, y));
    document.Update(entity);
    return entity;
}

Entity& CadConnection::DrawText(std::string_view text, double x, double y, double angle, double height)
{
    // The rotation is 2pi − angle. Example: angle pi/2 gives 3pi/2. The bottom-centre variant uses
    // 3pi/2 − angle, a quarter turn less.
    return PlaceText(ModelSpace(), text, std::nullopt, kTwoPi - angle, x, y, height);
}

Entity& CadConnection::DrawTextBottomCenter(std::string_view text, double x, double y, double angle, double height)
{
    return PlaceText(ModelSpace(), text, TextAlignment::BottomCenter, kThreeHalfPi - angle, x, y, height);
}

Entity& CadConnection::DrawTextMiddleLeft(std::string_view text, double x, double y, double angle, double height)
{
    return PlaceText(ModelSpace(), text, TextAlignment::MiddleLeft, kTwoPi - angle, x, y, height);
}

Entity& CadConnection::DrawTextMiddleCenter(std::string_view text, double x, double y, double angle, double height)
{
    return PlaceText(ModelSpace(), text, TextAlignment::MiddleCenter, kTwoPi - angle, x, y, height);
}

Entity& CadConnection::PlaceBlock(double x, double y, double angle, std::string_view blockName)
{
    // The scale is 1 on every axis and the rotation is −pi/2 − angle, so angle 0 gives −pi/2.
    // InsertBlock throws CadError when no block of that name exists.
    Entity& entity = ModelSpace().InsertBlock(SurveyVertex(x, y), blockName, 1, 1, 1, -kHalfPi - angle);
    ActiveDocument().Update(entity);
    return entity;
}

Entity& CadConnection::AddTableText(std::string_view text, double x, double y, double angle, double height)
{
    // AddBlock returns the existing block of this name, so repeated calls keep adding texts to the
    // same table block; each call still logs a Blocks.Add entry.
    Block& block = ActiveDocument().AddBlock(Vertex {}, kTableBlockName);
    return PlaceText(block, text, TextAlignment::MiddleCenter, kTwoPi - angle, x, y, height);
}

std::string CadConnection::HandleListText(const std::vector<const Entity*>& objects)
{
    std::string out;
    // Handles are printed in upper-case hex without leading zeros, so handle 255 gives (handent
    // "FF"). Entries are separated by '\r', with none after the last. Every pointer is
    // dereferenced, so none may be null.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i > 0)
            out += '\r';
        char hex[32];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(objects[i]->handle));
        out += "(handent \"";
        out += hex;
        out += "\")";
    }
    return out;
}

} // namespace qv::drawing
