// The viewer's scene painted into an image: colours, lines, texts, fills, points and the view
// arithmetic (extents, culling) checked at pixels where they must or must not show.
#include "drawing/viewer_scene.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace qv::drawing {
namespace {

constexpr QRgb kDark = 0xff212830; // the dark canvas background

QImage Paint(const ViewerScene& scene, const ViewerView& view, const ViewerOptions& options = {})
{
    QImage image(view.size, QImage::Format_RGB32);
    QPainter painter(&image);
    scene.Paint(painter, view, options);
    return image;
}

// A view with 1 pixel per drawing unit whose top-left corner is drawing (0, 100): the centre of
// pixel (px, py) is drawing (px + 0.5, 99.5 - py). Lines in the tests run through pixel centres
// so that antialiasing leaves them at full colour.
ViewerView UnitView()
{
    return ViewerView { QPointF(100, 50), 1.0, QSize(200, 100) };
}

int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

int CountNotBackground(const QImage& image, const QRect& area, QRgb background = kDark)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) != (background & 0xffffff);
    return n;
}

TEST(ViewerColours, AciIndexGivesTheCadPalette)
{
    struct Case {
        int index;
        QRgb rgb;
    };
    const Case cases[] = {
        { 1, qRgb(255, 0, 0) },
        { 2, qRgb(255, 255, 0) },
        { 3, qRgb(0, 255, 0) },
        { 4, qRgb(0, 255, 255) },
        { 5, qRgb(0, 0, 255) },
        { 6, qRgb(255, 0, 255) },
        { 7, qRgb(255, 255, 255) },
        { 8, qRgb(128, 128, 128) },
        { 10, qRgb(255, 0, 0) },
        { 11, qRgb(255, 127, 127) },
        { 12, qRgb(165, 0, 0) },
        { 20, qRgb(255, 63, 0) },
        { 30, qRgb(255, 127, 0) },
        { 50, qRgb(255, 255, 0) },
        { 91, qRgb(127, 255, 127) },
        { 150, qRgb(0, 127, 255) },
        { 250, qRgb(51, 51, 51) },
        { 255, qRgb(255, 255, 255) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AciToRgb(c.index) & 0xffffff, c.rgb & 0xffffff) << "index " << c.index;
}

TEST(ViewerScene, LinesShowInTheirColourWhereTheyLie)
{
    ViewerScene scene;
    scene.AddPolyline({ QPointF(20, 49.5), QPointF(180, 49.5) }, false, 1, 25); // red, pixel row 50
    scene.AddPolyline({ QPointF(100.5, 10), QPointF(100.5, 90) }, false, 3, 25); // green, pixel column 100
    scene.Finish();
    const QImage image = Paint(scene, UnitView());

    EXPECT_GT(CountPixels(image, QRect(30, 49, 40, 3), qRgb(255, 0, 0)), 30);
    EXPECT_GT(CountPixels(image, QRect(99, 20, 3, 20), qRgb(0, 255, 0)), 15);
    // Nothing is painted away from the two lines.
    EXPECT_EQ(CountNotBackground(image, QRect(20, 10, 60, 30)), 0);
    EXPECT_EQ(CountNotBackground(image, QRect(120, 60, 60, 30)), 0);
}

TEST(ViewerScene, ColourSevenIsBlackOnWhite)
{
    ViewerScene scene;
    scene.AddPolyline({ QPointF(20, 49.5), QPointF(180, 49.5) }, false, 7, 25);
    scene.Finish();
    ViewerOptions light;
    light.darkBackground = false;
    EXPECT_GT(CountPixels(Paint(scene, UnitView(), light), QRect(30, 49, 40, 3), qRgb(0, 0, 0)), 30);
    EXPECT_GT(CountPixels(Paint(scene, UnitView()), QRect(30, 49, 40, 3), qRgb(255, 255, 255)), 30);
}

TEST(ViewerScene, ArcRunsCounterclockwiseFromStartToEnd)
{
    // Quarter arc about (100, 50) radius 40 from 0 to 90 degrees: the upper right quarter only.
    ViewerScene scene;
    scene.AddArc(QPointF(100, 50), 40, 0, std::numbers::pi / 2, 2, 25);
    scene.Finish();
    const QImage image = Paint(scene, UnitView());
    // Drawing (128.3, 78.3) at 45 degrees is pixel (128, 22).
    EXPECT_GT(CountNotBackground(image, QRect(125, 19, 7, 7)), 0);
    // The lower left quarter stays empty: drawing (71.7, 21.7) is pixel (72, 78).
    EXPECT_EQ(CountNotBackground(image, QRect(68, 74, 8, 8)), 0);
}

TEST(ViewerScene, TextIsDrawnAtItsAlignmentPointAndSkippedWhenTiny)
{
    ViewerText text;
    text.text = QString::fromUtf8("平面");
    text.anchor = QPointF(100, 50);
    text.height = 20;
    text.hAlign = ViewerHAlign::Center;
    text.vAlign = ViewerVAlign::Middle;
    text.fontFamily = "WenQuanYi Micro Hei";
    text.colour = 1;
    ViewerScene scene;
    scene.AddText(text);
    scene.Finish();

    const QImage image = Paint(scene, UnitView());
    // Middle-centre: ink on both sides of the anchor and above and below it.
    EXPECT_GT(CountNotBackground(image, QRect(60, 35, 38, 30)), 50);
    EXPECT_GT(CountNotBackground(image, QRect(102, 35, 38, 30)), 50);
    EXPECT_EQ(CountNotBackground(image, QRect(0, 0, 20, 100)), 0);

    // Rotated a quarter turn the text runs upwards.
    text.rotationRad = std::numbers::pi / 2;
    ViewerScene turned;
    turned.AddText(text);
    turned.Finish();
    const QImage up = Paint(turned, UnitView());
    EXPECT_GT(CountNotBackground(up, QRect(85, 0, 30, 30)), 50);
    EXPECT_EQ(CountNotBackground(up, QRect(20, 35, 40, 30)), 0);

    // At a hundredth of the scale the text is smaller than a pixel and left out.
    ViewerView far = UnitView();
    far.scale = 0.01;
    EXPECT_EQ(CountNotBackground(Paint(scene, far), QRect(0, 0, 200, 100)), 0);
}

TEST(ViewerScene, SolidFillAndPointCross)
{
    ViewerScene scene;
    scene.AddFill({ { QPointF(20, 20), QPointF(60, 20), QPointF(60, 80), QPointF(20, 80) } }, 5, true);
    scene.AddPoint(QPointF(150.5, 49.5), 2); // centre of pixel (150, 50)
    scene.Finish();
    ViewerOptions options;
    options.pointMode = 2;
    options.pointSize = 10; // drawing units: a cross 10 pixels wide here
    const QImage image = Paint(scene, UnitView(), options);
    EXPECT_EQ(image.pixel(40, 50) & 0xffffff, 0x0000ffu);
    EXPECT_GT(CountPixels(image, QRect(146, 49, 3, 3), qRgb(255, 255, 0)), 0); // arm left of centre
    EXPECT_GT(CountPixels(image, QRect(149, 46, 3, 3), qRgb(255, 255, 0)), 0); // arm above
    EXPECT_EQ(CountNotBackground(image, QRect(144, 44, 3, 3)), 0); // corner stays empty
    options.pointMode = 1; // no marker at all
    EXPECT_EQ(CountNotBackground(Paint(scene, UnitView(), options), QRect(140, 40, 20, 20)), 0);
}

TEST(ViewerScene, ExtentsViewShowsEverythingOfLargeSurveyCoordinates)
{
    // Survey-sized coordinates (east 500 000, north 3 400 000) keep their precision.
    ViewerScene scene;
    const QPointF a(500000.25, 3400000.75);
    const QPointF b(500100.25, 3400050.75);
    scene.AddPolyline({ a, b }, false, 4, 25);
    scene.Finish();
    const QRectF e = scene.Extents();
    EXPECT_DOUBLE_EQ(e.left(), a.x());
    EXPECT_DOUBLE_EQ(e.bottom(), b.y());
    const ViewerView view = ViewerScene::ExtentsView(e, QSize(400, 300));
    const QImage image = Paint(scene, view);
    // Both ends are in the picture, inside the margin.
    const double leftPx = 200 + (a.x() - view.centre.x()) * view.scale;
    const double topPx = 150 - (b.y() - view.centre.y()) * view.scale;
    EXPECT_GT(leftPx, 5);
    EXPECT_GT(topPx, 5);
    EXPECT_GT(
        CountNotBackground(image, QRect(int(leftPx) - 2, 150 - int((a.y() - view.centre.y()) * view.scale) - 2, 5, 5)),
        0);
}

TEST(ViewerScene, EntitiesWithoutFiniteCoordinatesAreLeftOut)
{
    ViewerScene scene;
    scene.AddPolyline({ QPointF(0, 0), QPointF(std::nan(""), 5) }, false, 1, 25);
    scene.AddPoint(QPointF(std::numeric_limits<double>::infinity(), 0), 1);
    scene.AddPolyline({ QPointF(10.5, 10), QPointF(10.5, 90) }, false, 1, 25);
    scene.Finish();
    EXPECT_EQ(scene.ItemCount(), 1u);
    EXPECT_EQ(scene.Extents(), QRectF(QPointF(10.5, 10), QPointF(10.5, 90)));
    EXPECT_GT(CountPixels(Paint(scene, UnitView()), QRect(10, 20, 1, 60), qRgb(255, 0, 0)), 50);
}

TEST(ViewerScene, ManyTilesPaintOnlyWhatIsInView)
{
    // A long row of short lines is spread over many tiles; a view on one end shows that end.
    ViewerScene scene;
    for (int i = 0; i < 5000; ++i)
        scene.AddPolyline({ QPointF(i * 10.0 + 0.25, 0), QPointF(i * 10.0 + 0.25, 5) }, false, 1, 25);
    scene.Finish();
    EXPECT_EQ(scene.ItemCount(), 5000u);
    ViewerView view { QPointF(25, 2.5), 2.0, QSize(100, 20) };
    const QImage image = Paint(scene, view);
    // Drawing x = 20.25 falls on the centre of pixel 40; x = 30.25 on pixel 60.
    EXPECT_GT(CountPixels(image, QRect(39, 5, 3, 10), qRgb(255, 0, 0)), 0);
    EXPECT_EQ(CountNotBackground(image, QRect(45, 0, 10, 20)), 0);
}

} // namespace
} // namespace qv::drawing
