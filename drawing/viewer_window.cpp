/*
 * Main window that hosts the canvas painting a ViewerScene, keeps that scene in step with the
 * application's active document, and answers the application's window calls (show, state, zoom,
 * regen). The canvas calls RefreshScene before each paint. RefreshScene compares a Signature of
 * the document with the one the scene was last built from, then rebuilds the whole scene, appends
 * only new model-space entities, or leaves it alone, and passes the display options to the canvas.
 * Open, Save and SaveAs drive file dialogs into OpenDrawing and SaveDrawing, which report the
 * exceptions they catch through the message port and return false.
 */
#include "drawing/viewer_window.h"

#include "drawing/cad_connection.h"
#include "drawing/viewer_builder.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <filesystem>

namespace qv::drawing {

namespace {
const QString kWindowTitle = QStringLiteral("Quorvane 图形");
const QString kFileFilter = QStringLiteral("图形文件 (*.dxf)");

std::filesystem::path ToPath(const QString& path)
{
    // Going through UTF-16 keeps non-ASCII characters in file names intact on the way to
    // std::filesystem.
    return std::filesystem::path(path.toStdU16String());
}
} // namespace

ViewerWindow::ViewerWindow(CadApplication& application, engine::UserPort& messages, QWidget* parent)
    : QMainWindow(parent), m_application(application), m_messages(messages)
{
    setObjectName(QStringLiteral("图形窗口"));
    resize(1200, 800);
    m_canvas = new ViewerCanvas(this);
    m_canvas->setObjectName(QStringLiteral("图形"));
    // The canvas paints the window's own scene, and the before-paint hook refreshes it first, so
    // added entities appear on any repaint without a separate rebuild call.
    m_canvas->SetScene(&m_scene);
    m_canvas->SetBeforePaint([this] { RefreshScene(); });
    setCentralWidget(m_canvas);
    m_coordinates = new QLabel(this);
    statusBar()->addPermanentWidget(m_coordinates);
    statusBar()->showMessage(QStringLiteral("左键拖动平移，滚轮缩放，右键拖框放大，双击中键或 Home 键显示全图"));
    connect(m_canvas, &ViewerCanvas::cursorMoved, this, &ViewerWindow::ShowCursor);
    BuildMenus();
    // m_rebuild starts true, so the first paint builds the full scene for this document.
    m_document = application.ActiveDocument();
    UpdateTitle();
}

ViewerWindow::~ViewerWindow()
{
    // Detach only while the application still points at this window, so destroying a window that
    // was already replaced leaves the newer one attached.
    if (m_application.Window() == this)
        m_application.SetWindow(nullptr);
}

void ViewerWindow::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    QToolBar* tools = addToolBar(QStringLiteral("标准"));
    tools->setObjectName(QStringLiteral("标准工具栏"));
    tools->setMovable(false);

    QAction* open = file->addAction(QStringLiteral("打开(&O)..."), this, &ViewerWindow::Open);
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(QStringLiteral("保存(&S)"), this, &ViewerWindow::Save);
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = file->addAction(QStringLiteral("另存为(&A)..."), this, &ViewerWindow::SaveAs);
    saveAs->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("关闭窗口(&C)"), this, &QWidget::close);

    QAction* extents = view->addAction(QStringLiteral("范围缩放(&E)"), this, [this] { m_canvas->ZoomExtents(); });
    extents->setShortcut(QKeySequence(Qt::Key_Home));
    QAction* background = view->addAction(QStringLiteral("白色背景(&W)"));
    background->setCheckable(true);
    // The action is checked for a white background, so dark is its negation; the repaint's
    // RefreshScene hands the new setting to the canvas.
    connect(background, &QAction::toggled, this, [this](bool white) {
        m_darkBackground = !white;
        m_canvas->update();
    });

    for (QAction* action : { open, save, saveAs, extents })
        tools->addAction(action);
}

void ViewerWindow::ShowWindow()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
}

void ViewerWindow::SetWindowState(int state)
{
    // 2 minimises, 3 maximises, and any other value restores the normal size.
    switch (state) {
    case 2:
        showMinimized();
        break;
    case 3:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
}

// A new document always forces a full rebuild, because its signature can equal the old one's. The
// scene is refreshed before zooming so the extents are those of the new document.
void ViewerWindow::ActiveDocumentChanged(Document* document)
{
    m_document = document;
    m_rebuild = true;
    UpdateTitle();
    RefreshScene();
    m_canvas->ZoomExtents();
}

void ViewerWindow::Update()
{
    m_canvas->update();
}

void ViewerWindow::ZoomExtents()
{
    // Refresh before zooming so the extents include entities added since the last paint.
    RefreshScene();
    m_canvas->ZoomExtents();
}

void ViewerWindow::ZoomCenter(const Vertex& centre, double magnification)
{
    RefreshScene();
    m_canvas->ZoomCenter(QPointF(centre.x, centre.y), magnification);
}

void ViewerWindow::Regen()
{
    // Only marks the scene; the next paint rebuilds it. This catches edits the signature cannot
    // see, such as a changed entity with unchanged counts.
    m_rebuild = true;
    m_canvas->update();
}

// Counts plus one checksum over layers: colour × 1000 + lineweight, with -1 for an unset
// lineweight, so colour 7 with lineweight 25 adds 7025. Changes that keep every count and this sum
// go unnoticed until Regen.
ViewerWindow::Signature ViewerWindow::SignatureOf(const Document& document) const
{
    Signature s;
    s.modelEntities = document.ModelSpace().Entities().size();
    s.blocks = document.Blocks().size();
    for (const auto& block : document.Blocks())
        s.blockEntities += block->Entities().size();
    s.layers = document.Layers().size();
    for (const auto& layer : document.Layers())
        s.layerSum += layer->color * 1000LL + layer->lineweight.value_or(-1);
    s.styles = document.TextStyles().size();
    return s;
}

void ViewerWindow::RefreshScene()
{
    // With no document, the scene is cleared and finished once, when it still has items or a
    // rebuild is pending; later paints skip this. m_built is reset so the next document is
    // compared against zero.
    if (!m_document) {
        if (m_scene.ItemCount() > 0 || m_rebuild) {
            m_scene.Clear();
            m_scene.Finish();
            m_built = {};
            m_rebuild = false;
        }
        // Only the background comes from the window; the other options keep their defaults.
        m_canvas->SetOptions(ViewerOptions { m_darkBackground });
        return;
    }
    const Signature now = SignatureOf(*m_document);
    Signature grownFrom = m_built;
    grownFrom.modelEntities = now.modelEntities;
    // grownFrom equals now only if nothing but the model-space count changed. Built with 100
    // entities and now 103, with all else equal: 100 to 102 are appended. A drop to 98, or any
    // other change: full rebuild. An equal count: nothing is done.
    if (m_rebuild || !(grownFrom == now) || now.modelEntities < m_built.modelEntities) {
        QElapsedTimer timer;
        timer.start();
        BuildScene(*m_document, m_scene);
        // nsecsElapsed / 1e6 gives milliseconds with a fraction, unlike elapsed().
        m_lastBuildMs = timer.nsecsElapsed() / 1e6;
        m_rebuild = false;
    } else if (now.modelEntities > m_built.modelEntities) {
        // Drawing goes on: only add what is new.
        AppendToScene(*m_document, m_built.modelEntities, m_scene);
    }
    // Recorded in every branch, including when nothing changed.
    m_built = now;
    m_canvas->SetOptions(OptionsOf(*m_document, m_darkBackground));
}

bool ViewerWindow::OpenDrawing(const QString& path)
{
    // Opening replaces the active document, which a running drawing screen is still writing into.
    if (m_busy && m_busy()) {
        m_messages.Message("提示", kDrawingBusyText);
        return false;
    }
    try {
        // Any std::exception from reading becomes a message and false.
        m_application.OpenDocument(ToPath(path));
        return true;
    } catch (const std::exception& error) {
        m_messages.Message("错误提示", std::string("图形文件无法打开：") + error.what());
        return false;
    }
}

bool ViewerWindow::SaveDrawing(const QString& path)
{
    if (!m_document)
        return false;
    try {
        m_document->SaveAs(ToPath(path));
        UpdateTitle();
        return true;
    } catch (const CadError& error) {
        m_messages.Message("错误提示", std::string("图形文件无法保存：") + error.what());
        return false;
    }
}

void ViewerWindow::Open()
{
    // The dialog starts in the current file's folder. A new or absent document leaves the start
    // folder to the dialog.
    const QString start = m_document && !m_document->Path().empty()
        ? QFileInfo(QString::fromStdU16String(m_document->Path().u16string())).absolutePath()
        : QString();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开图形"), start, kFileFilter);
    if (!path.isEmpty())
        OpenDrawing(path);
}

void ViewerWindow::Save()
{
    if (!m_document)
        return;
    // A document without a path goes through Save As.
    if (m_document->Path().empty())
        SaveAs();
    else
        SaveDrawing(QString::fromStdU16String(m_document->Path().u16string()));
}

void ViewerWindow::SaveAs()
{
    if (!m_document)
        return;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("图形另存为"), QString::fromStdU16String(m_document->Path().u16string()), kFileFilter);
    if (path.isEmpty())
        return;
    // The suffix is matched case-insensitively, so "A.DXF" is kept as it is and "plan" becomes
    // "plan.dxf".
    if (!path.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive))
        path += QStringLiteral(".dxf");
    SaveDrawing(path);
}

void ViewerWindow::UpdateTitle()
{
    QString name;
    if (!m_document)
        name = QStringLiteral("（无图形）");
    else if (m_document->Path().empty())
        name = QStringLiteral("新图形");
    else
        name = QString::fromStdU16String(m_document->Path().filename().u16string());
    setWindowTitle(kWindowTitle + QStringLiteral(" - ") + name);
}

// Three decimals each: drawing (500123.4567, 3012345.1) shows X=3012345.100  Y=500123.457.
void ViewerWindow::ShowCursor(QPointF drawing)
{
    // Survey order: X is north (drawing y), Y is east (drawing x).
    m_coordinates->setText(QStringLiteral("X=%1  Y=%2").arg(drawing.y(), 0, 'f', 3).arg(drawing.x(), 0, 'f', 3));
}

} // namespace qv::drawing
