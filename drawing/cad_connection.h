#pragma once
// The drawing module of the screens: the connection to the CAD application, the standard layers
// and styles, and the drawing primitives. Points given as X, Y are survey coordinates (X north,
// Y east) and are drawn at the vertex (Y, X, 0); angles are radians, azimuths clockwise from north.

#include "drawing/cad_application.h"
#include "drawing/document.h"
#include "engine/user_port.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::drawing {

/// Starts (or finds) the CAD application; null when it cannot be run.
using CadLauncher = std::function<std::shared_ptr<CadApplication>()>;

/// Number of standard layers (`SetLayer` 1 to 14).
constexpr int kStandardLayerCount = 14;
/// Shown when a drawing is started, or a drawing file opened, while another drawing runs.
inline constexpr char kDrawingBusyText[] = "正在绘图，请等当前绘图完成后再试！";
/// The number (1 to 14) `SetLayer` takes for the standard layer named `layerName`; 0 for another layer.
int StandardLayerNumber(std::string_view layerName);
/// Name of the element-table block that `AddTableText` fills.
inline constexpr std::string_view kTableBlockName = "线元要素表";

/// The CAD application, its active document and model space, and whether the latest connection
/// attempt failed. The application creates one and hands it to every screen that draws.
class CadConnection {
public:
    /// `messages` shows the module's message boxes; `launcher` is asked for the application
    /// whenever no application is attached.
    CadConnection(engine::UserPort& messages, CadLauncher launcher);
    /// Connects to an application that is already running (the program's own).
    CadConnection(engine::UserPort& messages, std::shared_ptr<CadApplication> application);

    /// Attaches to the application (starting it when needed), shows its window maximised and
    /// takes its active document. On failure shows the error message and marks the connection failed.
    void ConnectCad();
    bool Failed() const { return m_failed; }
    /// True while a screen draws into, or re-opens, the active drawing (it holds a `CadBusyMark`).
    /// Drawing progress lets the windows handle clicks, so the other screens check this before they start.
    bool Busy() const { return m_busyMarks > 0; }

    CadApplication* Application() { return m_application.get(); }
    /// The document taken at the last connection or re-open; throws CadError when there is none
    /// (never connected, or the document was closed since).
    Document& ActiveDocument();
    Block& ModelSpace();

    /// Closes the active document, opens `path` and takes the new document and its model space.
    /// Throws CadError when the file cannot be read; the drawing that was open then stays.
    void ReopenDrawing(const std::filesystem::path& path);
    /// Starts a new empty drawing in the application (Documents.Add) and takes it as the active
    /// document; throws CadError when not connected.
    void NewDrawing();
    /// Writes the active document to `path`, replacing a file of that name; throws CadError.
    void SaveAs(const std::filesystem::path& path);

    // Layers and styles.
    /// Makes sure the 14 standard layers exist with their colours and lineweights, then makes
    /// layer n current; any other n shows a message and keeps the current layer.
    void SetLayer(int n);
    /// Makes sure both text styles exist, then makes style n (1 or 2) current.
    void SetTextStyle(int n);
    /// Makes sure the dimension style "标注1DMS" exists, then makes it current (n = 1).
    void SetDimStyle(int n);

    // Primitives; each adds one object to the model space and returns it.
    Entity& DrawPoint(const Vertex& vertex);
    Entity& DrawPointXY(double x, double y);
    Entity& DrawCircle(const Vertex& centre, double radius);
    Entity& DrawCircleXY(double x, double y, double radius);
    /// Arc about (X, Y) with radius |c|: c > 0 from pi − e to pi − d, otherwise from 2pi − d to 2pi − e.
    Entity& DrawArcXY(double x, double y, double c, double d, double e);
    Entity& DrawLine(const Vertex& start, const Vertex& end);
    Entity& DrawLineXY(double x1, double y1, double x2, double y2);
    /// Line from (X, Y) of length `length` along azimuth `azimuth` (backwards for a negative length).
    Entity& DrawLinePolar(double x, double y, double azimuth, double length);
    /// `coordinates` = x1, y1, x2, y2, … in drawing order. An odd count shows a message and draws nothing.
    Entity* DrawPolyline(const std::vector<double>& coordinates);
    /// Two-vertex polyline from d1 along `azimuth` to d2 along `azimuth` + pi.
    Entity* DrawLineAcross(double x, double y, double azimuth, double d1, double d2);
    Entity& DrawText(std::string_view text, double x, double y, double angle, double height);
    Entity& DrawTextBottomCenter(std::string_view text, double x, double y, double angle, double height);
    Entity& DrawTextMiddleLeft(std::string_view text, double x, double y, double angle, double height);
    Entity& DrawTextMiddleCenter(std::string_view text, double x, double y, double angle, double height);
    Entity& PlaceBlock(double x, double y, double angle, std::string_view blockName);
    /// Adds a middle-centre text to the block "线元要素表" (created when missing).
    Entity& AddTableText(std::string_view text, double x, double y, double angle, double height);
    /// "(handent "H0")" joined by carriage returns; empty for no objects.
    static std::string HandleListText(const std::vector<const Entity*>& objects);

private:
    Entity& PlaceText(Block& space, std::string_view text, std::optional<TextAlignment> alignment, double rotation,
        double x, double y, double height);

    engine::UserPort& m_messages;
    CadLauncher m_launcher;
    std::shared_ptr<CadApplication> m_application;
    std::weak_ptr<Document> m_document;
    bool m_failed = false;
    int m_busyMarks = 0;
    friend class CadBusyMark;
};

/// Marks the connection busy for as long as it lives.
class CadBusyMark {
public:
    explicit CadBusyMark(CadConnection& cad) : m_cad(cad) { ++m_cad.m_busyMarks; }
    ~CadBusyMark() { --m_cad.m_busyMarks; }
    CadBusyMark(const CadBusyMark&) = delete;
    CadBusyMark& operator=(const CadBusyMark&) = delete;

private:
    CadConnection& m_cad;
};

} // namespace qv::drawing
