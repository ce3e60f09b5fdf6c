/*
 * Plays the part of a CAD application that holds one active drawing document and an optional
 * window. Opening, closing and each window request add an entry to a call log, and every document
 * it creates or reads shares that log, so tests can read back what was asked. Window calls go
 * through only when a window is set. Activating a document points its regen handler at the window
 * and tells the window which document is now active.
 */
#include "drawing/cad_application.h"

#include "drawing/dxf.h"

namespace qv::drawing {

CadApplication::CadApplication() : m_log(std::make_shared<CallLog>())
{
    SetActive(std::make_shared<Document>(m_log));
}

void CadApplication::SetWindow(CadWindow* window)
{
    m_window = window;
    if (m_window)
        m_window->ActiveDocumentChanged(m_document.get());
}

void CadApplication::SetActive(std::shared_ptr<Document> document)
{
    m_document = std::move(document);
    if (m_document)
        m_document->SetRegenHandler([this] {
            if (m_window)
                m_window->Regen();
        });
    if (m_window)
        m_window->ActiveDocumentChanged(m_document.get());
}

Document& CadApplication::AddDocument()
{
    m_log->Add("Documents.Add");
    SetActive(std::make_shared<Document>(m_log));
    return *m_document;
}

Document& CadApplication::OpenDocument(const std::filesystem::path& path)
{
    m_log->Add("Documents.Open", path.string());
    std::shared_ptr<Document> document = ReadDxfFile(path, m_log);
    SetActive(std::move(document));
    return *m_document;
}

Document& CadApplication::ReopenDocument(const std::filesystem::path& path)
{
    // The file is read before anything is logged or replaced, so a read that throws leaves the
    // current document active.
    std::shared_ptr<Document> document = ReadDxfFile(path, m_log);
    if (m_document)
        m_log->Add("Close", m_document->Path().string());
    m_log->Add("Documents.Open", path.string());
    SetActive(std::move(document));
    return *m_document;
}

void CadApplication::CloseActiveDocument()
{
    if (!m_document)
        throw CadError("没有打开的图形");
    m_log->Add("Close", m_document->Path().string());
    SetActive(nullptr);
}

void CadApplication::SetVisible(bool visible)
{
    // Logged as 1 or 0; hiding does not reach the window.
    m_log->Add("Visible", {}, { visible ? 1.0 : 0.0 });
    m_visible = visible;
    if (visible && m_window)
        m_window->ShowWindow();
}

void CadApplication::SetWindowState(int state)
{
    m_log->Add("WindowState", {}, { double(state) });
    if (m_window)
        m_window->SetWindowState(state);
}

void CadApplication::ZoomExtents()
{
    m_log->Add("ZoomExtents");
    if (m_window)
        m_window->ZoomExtents();
}

void CadApplication::ZoomCenter(const Vertex& centre, double magnification)
{
    m_log->Add("ZoomCenter", {}, { centre.x, centre.y, centre.z, magnification });
    if (m_window)
        m_window->ZoomCenter(centre, magnification);
}

void CadApplication::Update()
{
    m_log->Add("Update");
    if (m_window)
        m_window->Update();
}

} // namespace qv::drawing
