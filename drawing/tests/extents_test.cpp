#include "drawing/extents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qv::drawing {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(DocumentModel, ExtentsFollowBlockReferences)
{
    Document doc;
    EXPECT_FALSE(ModelSpaceExtents(doc));
    Block& marker = doc.AddBlock({}, "公里标");
    marker.AddLine({ 0, 0, 0 }, { 0, 10, 0 });
    marker.AddCircle({ 0, 10, 0 }, 1);
    // Turned by −pi/2: the block's +y axis points to +x.
    doc.ModelSpace().InsertBlock({ 100, 50, 0 }, "公里标", 1, 1, 1, -kPi / 2);
    doc.ModelSpace().AddPoint({ 90, 40, 0 });
    const std::optional<Extents> box = ModelSpaceExtents(doc);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->min.x, 90, 1e-9);
    EXPECT_NEAR(box->min.y, 40, 1e-9);
    EXPECT_NEAR(box->max.x, 111, 1e-9);
    EXPECT_NEAR(box->max.y, 51, 1e-9);
}

TEST(DocumentModel, ExtentsOfArcsFollowTheirSweep)
{
    // A long curve of a large radius must not widen the drawing's box to its whole circle.
    struct Case {
        double start, end;
        Extents box;
    };
    const double h = std::sqrt(0.5) * 100;
    const double c80 = std::cos(80 * kPi / 180), s80 = std::sin(80 * kPi / 180);
    const Case cases[] = {
        { 0, kPi / 4, { { h, 0, 0 }, { 100, h, 0 } } },
        // Across the +y axis: the top of the circle is the highest point.
        { 80 * kPi / 180, 100 * kPi / 180, { { -100 * c80, 100 * s80, 0 }, { 100 * c80, 100, 0 } } },
        { 7 * kPi / 4, kPi / 4, { { h, -h, 0 }, { 100, h, 0 } } },
    };
    for (const Case& c : cases) {
        Document doc;
        doc.ModelSpace().AddArc({ 0, 0, 0 }, 100, c.start, c.end);
        const std::optional<Extents> box = ModelSpaceExtents(doc);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->min.x, c.box.min.x, 1e-9) << c.start;
        EXPECT_NEAR(box->min.y, c.box.min.y, 1e-9) << c.start;
        EXPECT_NEAR(box->max.x, c.box.max.x, 1e-9) << c.start;
        EXPECT_NEAR(box->max.y, c.box.max.y, 1e-9) << c.start;
    }
    // In a block referenced turned by pi/2, a quarter arc from 0 to pi/2 lies in the second quadrant.
    Document doc;
    doc.AddBlock({}, "弧").AddArc({ 0, 0, 0 }, 10, 0, kPi / 2);
    doc.ModelSpace().InsertBlock({ 0, 0, 0 }, "弧", 1, 1, 1, kPi / 2);
    const std::optional<Extents> box = ModelSpaceExtents(doc);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->min.x, -10, 1e-9);
    EXPECT_NEAR(box->min.y, 0, 1e-9);
    EXPECT_NEAR(box->max.x, 0, 1e-9);
    EXPECT_NEAR(box->max.y, 10, 1e-9);
}

} // namespace
} // namespace qv::drawing
