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

std::filesystem::path ToPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }
} // namespace

ViewerWindow::ViewerWindow(CadApplication& application, engine::UserPort& messages, QWidget* parent)
    : QMainWindow(parent)
    , m_application(application)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("图形窗口"));
    resize(1200, 800);
    m_canvas = new ViewerCanvas(this);
    m_canvas->setObjectName(QStringLiteral("图形"));
    m_canvas->setScene(&m_scene);
    m_canvas->setBeforePaint([this] { refreshScene(); });
    setCentralWidget(m_canvas);
    m_coordinates = new QLabel(this);
    statusBar()->addPermanentWidget(m_coordinates);
    statusBar()->showMessage(QStringLiteral("左键拖动平移，滚轮缩放，右键拖框放大，双击中键或 Home 键显示全图"));
    connect(m_canvas, &ViewerCanvas::cursorMoved, this, &ViewerWindow::showCursor);
    buildMenus();
    m_document = application.ActiveDocument();
    updateTitle();
}

ViewerWindow::~ViewerWindow()
{
    if (m_application.Window() == this)
        m_application.SetWindow(nullptr);
}

void ViewerWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QMenu* view = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    QToolBar* tools = addToolBar(QStringLiteral("标准"));
    tools->setObjectName(QStringLiteral("标准工具栏"));
    tools->setMovable(false);

    QAction* open = file->addAction(QStringLiteral("打开(&O)..."), this, &ViewerWindow::open);
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(QStringLiteral("保存(&S)"), this, &ViewerWindow::save);
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = file->addAction(QStringLiteral("另存为(&A)..."), this, &ViewerWindow::saveAs);
    saveAs->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("关闭窗口(&C)"), this, &QWidget::close);

    QAction* extents = view->addAction(QStringLiteral("范围缩放(&E)"), this, [this] { m_canvas->zoomExtents(); });
    extents->setShortcut(QKeySequence(Qt::Key_Home));
    QAction* background = view->addAction(QStringLiteral("白色背景(&W)"));
    background->setCheckable(true);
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
    switch (state) {
    case 2: showMinimized(); break;
    case 3: showMaximized(); break;
    default: showNormal(); break;
    }
}

void ViewerWindow::ActiveDocumentChanged(Document* document)
{
    m_document = document;
    m_rebuild = true;
    updateTitle();
    refreshScene();
    m_canvas->zoomExtents();
}

void ViewerWindow::Update()
{
    m_canvas->update();
}

void ViewerWindow::ZoomExtents()
{
    refreshScene();
    m_canvas->zoomExtents();
}

void ViewerWindow::ZoomCenter(const Vertex& centre, double magnification)
{
    refreshScene();
    m_canvas->zoomCenter(QPointF(centre.x, centre.y), magnification);
}

void ViewerWindow::Regen()
{
    m_rebuild = true;
    m_canvas->update();
}

ViewerWindow::Signature ViewerWindow::signatureOf(const Document& document) const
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

void ViewerWindow::refreshScene()
{
    if (!m_document) {
        if (m_scene.itemCount() > 0 || m_rebuild) {
            m_scene.clear();
            m_scene.finish();
            m_built = {};
            m_rebuild = false;
        }
        m_canvas->setOptions(ViewerOptions { m_darkBackground });
        return;
    }
    const Signature now = signatureOf(*m_document);
    Signature grownFrom = m_built;
    grownFrom.modelEntities = now.modelEntities;
    if (m_rebuild || !(grownFrom == now) || now.modelEntities < m_built.modelEntities) {
        QElapsedTimer timer;
        timer.start();
        BuildScene(*m_document, m_scene);
        m_lastBuildMs = timer.nsecsElapsed() / 1e6;
        m_rebuild = false;
    } else if (now.modelEntities > m_built.modelEntities) {
        // Drawing goes on: only add what is new.
        AppendToScene(*m_document, m_built.modelEntities, m_scene);
    }
    m_built = now;
    m_canvas->setOptions(OptionsOf(*m_document, m_darkBackground));
}

bool ViewerWindow::openDrawing(const QString& path)
{
    if (m_busy && m_busy()) {
        m_messages.Message("提示", kDrawingBusyText);
        return false;
    }
    try {
        m_application.OpenDocument(ToPath(path));
        return true;
    } catch (const std::exception& error) {
        m_messages.Message("错误提示", std::string("图形文件无法打开：") + error.what());
        return false;
    }
}

bool ViewerWindow::saveDrawing(const QString& path)
{
    if (!m_document)
        return false;
    try {
        m_document->SaveAs(ToPath(path));
        updateTitle();
        return true;
    } catch (const CadError& error) {
        m_messages.Message("错误提示", std::string("图形文件无法保存：") + error.what());
        return false;
    }
}

void ViewerWindow::open()
{
    const QString start = m_document && !m_document->Path().empty()
        ? QFileInfo(QString::fromStdU16String(m_document->Path().u16string())).absolutePath()
        : QString();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("打开图形"), start, kFileFilter);
    if (!path.isEmpty())
        openDrawing(path);
}

void ViewerWindow::save()
{
    if (!m_document)
        return;
    if (m_document->Path().empty())
        saveAs();
    else
        saveDrawing(QString::fromStdU16String(m_document->Path().u16string()));
}

void ViewerWindow::saveAs()
{
    if (!m_document)
        return;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("图形另存为"),
        QString::fromStdU16String(m_document->Path().u16string()), kFileFilter);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive))
        path += QStringLiteral(".dxf");
    saveDrawing(path);
}

void ViewerWindow::updateTitle()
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

void ViewerWindow::showCursor(QPointF drawing)
{
    // Survey order: X is north (drawing y), Y is east (drawing x).
    m_coordinates->setText(QStringLiteral("X=%1  Y=%2").arg(drawing.y(), 0, 'f', 3).arg(drawing.x(), 0, 'f', 3));
}

} // namespace qv::drawing
