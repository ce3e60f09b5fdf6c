#pragma once
// The window of our CAD application: shows the active document, follows the application's zoom
// and update calls, and opens and saves drawings (DXF) from its own menu and toolbar.

#include "drawing/cad_application.h"
#include "drawing/viewer_canvas.h"
#include "drawing/viewer_scene.h"
#include "engine/user_port.h"

#include <QMainWindow>

#include <functional>

class QLabel;

namespace qv::drawing {

class ViewerWindow : public QMainWindow, public CadWindow {
    Q_OBJECT
public:
    /// Attach with `application.SetWindow(&window)`; `messages` shows the failures of open and save.
    ViewerWindow(CadApplication& application, engine::UserPort& messages, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // CadWindow
    void ShowWindow() override;
    void SetWindowState(int state) override;
    void ActiveDocumentChanged(Document* document) override;
    void Update() override;
    void ZoomExtents() override;
    /// Centres the view; the magnification is taken as the height of the view in drawing units.
    void ZoomCenter(const Vertex& centre, double magnification) override;
    void Regen() override;

    ViewerCanvas& canvas() { return *m_canvas; }
    const ViewerScene& scene() const { return m_scene; }
    /// Brings the scene up to date with the document (done before every paint).
    void RefreshScene();
    /// Milliseconds the last full rebuild of the scene took.
    double lastBuildMs() const { return m_lastBuildMs; }

    /// `busy` tells whether a screen is drawing into the active document; opening a file, which
    /// would replace that document, waits until it is done.
    void SetBusyCheck(std::function<bool()> busy) { m_busy = std::move(busy); }
    /// Opens a drawing file as the active document; false (after a message) when it cannot be read
    /// or a drawing runs.
    bool OpenDrawing(const QString& path);
    /// Saves the active document to `path`; false (after a message) when it cannot be written.
    bool SaveDrawing(const QString& path);

private:
    void BuildMenus();
    void Open();
    void Save();
    void SaveAs();
    void UpdateTitle();
    void ShowCursor(QPointF drawing);

    /// What the scene was built from, to tell a grown drawing from a changed one.
    struct Signature {
        std::size_t modelEntities = 0;
        std::size_t blockEntities = 0;
        std::size_t blocks = 0;
        std::size_t layers = 0;
        long long layerSum = 0;
        std::size_t styles = 0;
        friend bool operator==(const Signature&, const Signature&) = default;
    };
    Signature SignatureOf(const Document& document) const;

    CadApplication& m_application;
    engine::UserPort& m_messages;
    std::function<bool()> m_busy;
    Document* m_document = nullptr;
    ViewerScene m_scene;
    ViewerCanvas* m_canvas = nullptr;
    QLabel* m_coordinates = nullptr;
    bool m_darkBackground = true;
    bool m_rebuild = true; ///< the next refresh rebuilds the whole scene
    Signature m_built;
    double m_lastBuildMs = 0;
};

} // namespace qv::drawing
