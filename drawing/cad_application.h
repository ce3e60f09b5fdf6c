#pragma once
// Our own CAD application: the documents it holds, its window and the application-level calls
// the screens make (zoom, screen update). It runs inside the program; the GUI plugs in the viewer
// window through CadWindow, the command-line tool and the tests run it without a window.

#include "drawing/document.h"

#include <filesystem>
#include <memory>

namespace qv::drawing {

/// The window of the CAD application. The viewer implements it; without one the application
/// runs headless and only records the calls.
class CadWindow {
public:
    virtual ~CadWindow() = default;
    /// Visible = true: show the window (raise it when shown already).
    virtual void ShowWindow() = 0;
    /// WindowState: 1 normal, 2 minimised, 3 maximised.
    virtual void SetWindowState(int state) { }
    /// The active document changed (opened, closed, replaced); null when none is open.
    virtual void ActiveDocumentChanged(Document* document) { }
    /// The drawing changed and the screen should be refreshed.
    virtual void Update() { }
    virtual void ZoomExtents() { }
    /// Centre the view on `centre`; `magnification` as the object model's ZoomCenter.
    virtual void ZoomCenter(const Vertex& centre, double magnification) { }
    /// The document's viewports were regenerated.
    virtual void Regen() { }
};

class CadApplication {
public:
    /// Starts with one new empty document active.
    CadApplication();
    CadApplication(const CadApplication&) = delete;
    CadApplication& operator=(const CadApplication&) = delete;

    /// The window that shows the application, or null (headless). Not owned.
    void SetWindow(CadWindow* window);
    CadWindow* Window() const { return m_window; }

    /// Every call made on the application and its documents, in order.
    CallLog& Log() { return *m_log; }

    /// The active document; null when every document was closed.
    Document* ActiveDocument() { return m_document.get(); }
    /// The same, shared: holders of a weak pointer see when the document was closed.
    std::shared_ptr<Document> ActiveDocumentShared() { return m_document; }
    /// Documents.Add: a new empty drawing becomes the active document.
    Document& AddDocument();
    /// Documents.Open: reads the DXF file and makes it the active document; throws CadError.
    Document& OpenDocument(const std::filesystem::path& path);
    /// The active document's Close (without saving).
    void CloseActiveDocument();
    /// Close of the active document, then Documents.Open of `path`. The file is read first: when
    /// it cannot be read (CadError), the active document stays open and unchanged.
    Document& ReopenDocument(const std::filesystem::path& path);

    void SetVisible(bool visible);
    bool Visible() const { return m_visible; }
    void SetWindowState(int state);
    void ZoomExtents();
    void ZoomCenter(const Vertex& centre, double magnification);
    void Update();

private:
    void SetActive(std::shared_ptr<Document> document);

    std::shared_ptr<CallLog> m_log;
    std::shared_ptr<Document> m_document;
    CadWindow* m_window = nullptr;
    bool m_visible = false;
};

} // namespace qv::drawing
