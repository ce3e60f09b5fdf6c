// A drawing document shown by the viewer: layer colours, by-block colours, block references with
// their insertion point and rotation, texts and the document's point display, checked at pixels.
#include "drawing/cad_connection.h"
#include "drawing/viewer_builder.h"
#include "drawing/viewer_window.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <numbers>

namespace qv::drawing {
namespace {

bool IsColour(QRgb pixel, QRgb colour)
{
    return (pixel & 0xffffff) == (colour & 0xffffff);
}

int Count(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += IsColour(image.pixel(x, y), colour);
    return n;
}

QImage Paint(const Document& document, QPointF centre, double scale, QSize size)
{
    ViewerScene scene;
    BuildScene(document, scene);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    scene.Paint(painter, ViewerView { centre, scale, size }, OptionsOf(document, true));
    return image;
}

TEST(ViewerBuilder, LayerColourBlockReferenceAndPoints)
{
    Document document;
    Layer& red = document.AddLayer("红");
    document.SetLayerColor(red, 1);
    Layer& green = document.AddLayer("绿");
    document.SetLayerColor(green, 3);

    // A line by layer on the red layer, along pixel row 10 of a 1-pixel-per-unit view of
    // drawing (0 … 200, 0 … 100) (pixel centre (px, py) = drawing (px + 0.5, 99.5 − py)).
    document.SetActiveLayer(red);
    document.ModelSpace().AddLine({ 10, 89.5, 0 }, { 190, 89.5, 0 });

    // A block drawn along its +x axis with a line by block, inserted on the green layer at
    // (100.5, 20) turned a quarter turn: the line then runs up from the insertion point.
    document.SetActiveLayer(document.AddLayer("0"));
    Block& block = document.AddBlock({ 0, 0, 0 }, "标");
    Entity& arm = block.AddLine({ 0, 0, 0 }, { 40, 0, 0 });
    document.SetColor(arm, kColorByBlock);
    document.SetActiveLayer(green);
    document.ModelSpace().InsertBlock({ 100.5, 20, 0 }, "标", 1, 1, 1, std::numbers::pi / 2);

    // A point (on the green layer, still current) shown as a cross of 8 units.
    document.ModelSpace().AddPoint({ 150.5, 40.5, 0 });
    document.SetVariable("PDMODE", 2);
    document.SetVariable("PDSIZE", 8.0);

    const QImage image = Paint(document, QPointF(100, 50), 1.0, QSize(200, 100));
    EXPECT_GT(Count(image, QRect(20, 9, 160, 3), qRgb(255, 0, 0)), 150);
    // The turned block line: pixel column 100 from drawing y 20 to 60 (rows 40 to 79), green.
    EXPECT_GT(Count(image, QRect(99, 42, 3, 35), qRgb(0, 255, 0)), 30);
    EXPECT_EQ(Count(image, QRect(105, 75, 40, 10), qRgb(0, 255, 0)), 0); // not along +x
    // The cross: arms left of and above pixel (150, 59).
    EXPECT_GT(Count(image, QRect(146, 58, 3, 3), qRgb(0, 255, 0)), 0);
    EXPECT_GT(Count(image, QRect(149, 55, 3, 3), qRgb(0, 255, 0)), 0);
    EXPECT_EQ(Count(image, QRect(145, 54, 3, 3), qRgb(0, 255, 0)), 0);
}

TEST(ViewerBuilder, ChineseTextIsInkedAndHatchFilled)
{
    Document document;
    Layer& layer = document.AddLayer("字");
    document.SetLayerColor(layer, 2);
    document.SetActiveLayer(layer);
    TextStyle& style = document.AddTextStyle("线元表");
    document.SetFont(style, "宋体", false, false, 1, 17);
    document.SetActiveTextStyle(style);
    Entity& text = document.ModelSpace().AddText("线元", { 0, 0, 0 }, 20);
    document.SetAlignment(text, TextAlignment::MiddleCenter);
    document.Move(text, { 0, 0, 0 }, { 50, 50, 0 });

    // A solid half disc (the kilometre marker's fill) about (150, 50) radius 20, left half.
    Entity& arc = document.ModelSpace().AddArc({ 150, 50, 0 }, 20, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    Entity& diameter = document.ModelSpace().AddLine({ 150, 30, 0 }, { 150, 70, 0 });
    Entity& hatch = document.ModelSpace().AddHatch(0, "SOLID", true);
    document.AppendOuterLoop(hatch, { &arc, &diameter });
    document.Evaluate(hatch);

    const QImage image = Paint(document, QPointF(100, 50), 1.0, QSize(200, 100));
    // Yellow ink on both sides of the text's middle point (pixel (50, 50)).
    EXPECT_GT(Count(image, QRect(30, 38, 19, 24), qRgb(255, 255, 0)), 40);
    EXPECT_GT(Count(image, QRect(52, 38, 19, 24), qRgb(255, 255, 0)), 40);
    // The left half of the disc is filled, the right half is not.
    EXPECT_GT(Count(image, QRect(138, 45, 8, 10), qRgb(255, 255, 0)), 70);
    EXPECT_EQ(Count(image, QRect(155, 45, 8, 10), qRgb(255, 255, 0)), 0);
}

TEST(ViewerWindow, FollowsTheActiveDocumentAndItsGrowth)
{
    engine::RecordingUserPort messages;
    CadApplication application;
    ViewerWindow window(application, messages);
    application.SetWindow(&window);
    window.canvas().resize(300, 200);

    Document& document = *application.ActiveDocument();
    document.ModelSpace().AddLine({ 0, 0, 0 }, { 100, 50, 0 });
    application.ZoomExtents();
    EXPECT_EQ(window.scene().ItemCount(), 1u);
    document.ModelSpace().AddLine({ 0, 50, 0 }, { 100, 0, 0 });
    application.Update();
    window.RefreshScene();
    EXPECT_EQ(window.scene().ItemCount(), 2u);
    const QImage image = window.canvas().Render();
    // The two lines cross in the middle of the fitted view.
    int ink = 0;
    for (int y = 95; y < 105; ++y)
        for (int x = 145; x < 155; ++x)
            ink += !IsColour(image.pixel(x, y), image.pixel(0, 0)); // not background
    EXPECT_GT(ink, 0);

    application.AddDocument();
    window.RefreshScene();
    EXPECT_EQ(window.scene().ItemCount(), 0u);
}

TEST(ViewerWindow, AnIdleWindowStopsPainting)
{
    engine::RecordingUserPort messages;
    CadApplication application;
    ViewerWindow window(application, messages);
    application.SetWindow(&window);
    application.ActiveDocument()->ModelSpace().AddLine({ 0, 0, 0 }, { 100, 50, 0 });
    int paints = 0;
    QObject::connect(&window.canvas(), &ViewerCanvas::painted, [&](double) { ++paints; });
    window.resize(400, 300);
    window.show();
    for (int round = 0; round < 50; ++round)
        QApplication::processEvents();
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 5); // a paint that asked for the next one would count every round
}

TEST(ViewerWindow, OpensAndSavesDrawingsFromItsMenu)
{
    engine::RecordingUserPort messages;
    CadApplication application;
    ViewerWindow window(application, messages);
    application.SetWindow(&window);
    application.ActiveDocument()->ModelSpace().AddCircle({ 10, 10, 0 }, 5);

    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/图形.dxf");
    ASSERT_TRUE(window.SaveDrawing(path));
    application.AddDocument();
    ASSERT_TRUE(window.OpenDrawing(path));
    window.RefreshScene();
    EXPECT_EQ(window.scene().ItemCount(), 1u);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("图形.dxf")));
    EXPECT_TRUE(messages.messages.empty());

    QFile broken(folder.path() + QStringLiteral("/坏.dxf"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a drawing");
    broken.close();
    EXPECT_FALSE(window.OpenDrawing(broken.fileName()));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, "错误提示");

    // While a screen draws into the active document, no file replaces it.
    bool drawing = true;
    window.SetBusyCheck([&] { return drawing; });
    Document* active = application.ActiveDocument();
    EXPECT_FALSE(window.OpenDrawing(path));
    EXPECT_EQ(application.ActiveDocument(), active);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1], std::make_pair(std::string("提示"), std::string(kDrawingBusyText)));
    drawing = false;
    EXPECT_TRUE(window.OpenDrawing(path));
}

void Mouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

TEST(ViewerCanvas, PansZoomsAroundTheCursorAndToAWindow)
{
    ViewerScene scene;
    scene.AddPolyline({ QPointF(0, 0), QPointF(400, 300) }, false, 1, 25);
    scene.Finish();
    ViewerCanvas canvas;
    canvas.resize(400, 300);
    canvas.SetScene(&scene);
    canvas.SetView(QPointF(200, 150), 1.0); // pixel (x, y) shows drawing (x, 300 − y)

    // Dragging with the left button by (+50, +20) moves the drawing with the mouse.
    Mouse(canvas, QEvent::MouseButtonPress, QPointF(100, 100), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseMove, QPointF(150, 120), Qt::LeftButton);
    Mouse(canvas, QEvent::MouseButtonRelease, QPointF(150, 120), Qt::LeftButton);
    EXPECT_EQ(canvas.view().centre, QPointF(150, 170));

    // One wheel notch in keeps the drawing point under the cursor in place.
    canvas.SetView(QPointF(200, 150), 1.0);
    QWheelEvent wheel(QPointF(100, 50), canvas.mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&canvas, &wheel);
    const ViewerView& v = canvas.view();
    EXPECT_DOUBLE_EQ(v.scale, 1.25);
    EXPECT_NEAR(v.centre.x() + (100 - 200) / v.scale, 100, 1e-9);
    EXPECT_NEAR(v.centre.y() - (50 - 150) / v.scale, 250, 1e-9);

    // A window dragged with the right button from pixel (100, 50) to (200, 150) fills the view.
    canvas.SetView(QPointF(200, 150), 1.0);
    Mouse(canvas, QEvent::MouseButtonPress, QPointF(100, 50), Qt::RightButton);
    Mouse(canvas, QEvent::MouseMove, QPointF(200, 150), Qt::RightButton);
    Mouse(canvas, QEvent::MouseButtonRelease, QPointF(200, 150), Qt::RightButton);
    EXPECT_EQ(canvas.view().centre, QPointF(150, 200));
    EXPECT_NEAR(canvas.view().scale, 0.94 * 3, 1e-9);
}

} // namespace
} // namespace qv::drawing
