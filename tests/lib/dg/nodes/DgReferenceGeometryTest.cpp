// Reference geometry through GL feedback: the fixed grid's lines and box,
// the meshes' line families, arcs and boxes, counts too large to draw, and
// that neither is picked.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "lib/dg/nodes/DgCylindricalMesh.h"
#include "lib/dg/nodes/DgFixedGrid.h"
#include "lib/dg/nodes/DgRectangularMesh.h"
#include "lib/dg/nodes/DgSphericalMesh.h"

namespace {

constexpr int kSize = 200;

using Line = std::pair<SbVec3f, SbVec3f>;

class DgReferenceGeometryTest : public DgChartTest {
protected:
    //! Puts node into the capture, the camera at eye looking down -z.
    void show(SoNode* node, const SbVec3f& eye = SbVec3f(0, 0, 10), float height = 12.0f)
    {
        _node = node;
        _scene.camera()->position = eye;
        _scene.camera()->height = height;
        _scene.camera()->farDistance = 400.0f;
        _scene.add(_feedback.open());
        _scene.add(node);
        _scene.add(_feedback.close());
    }
    //! The lines drawn, in world space.
    std::vector<Line> lines()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        EXPECT_FALSE(_feedback.overflowed());
        std::vector<Line> out;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            if (p.kind == DgTestFeedbackPrimitive::LINE && p.vertices.size() == 2)
                out.emplace_back(_scene.worldOf(p.vertices[0].window, kSize, kSize),
                                 _scene.worldOf(p.vertices[1].window, kSize, kSize));
        return out;
    }
    //! The node's box.
    SbBox3f box()
    {
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(_node);
        return bbox.getBoundingBox();
    }

    DgTestScene _scene{12.0f};
    DgTestFeedback _feedback;
    SoNode* _node = nullptr;
};

//! True when a line from a to b (either way round) is among lines.
testing::AssertionResult drawn(const std::vector<Line>& lines, const SbVec3f& a, const SbVec3f& b,
                               float tolerance = 0.02f)
{
    for (const Line& l : lines)
        if ((dgNear(l.first, a, tolerance) && dgNear(l.second, b, tolerance)) ||
            (dgNear(l.first, b, tolerance) && dgNear(l.second, a, tolerance)))
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no line (" << a[0] << ", " << a[1] << ", " << a[2] << ") to (" << b[0]
                                       << ", " << b[1] << ", " << b[2] << ")";
}

TEST_F(DgReferenceGeometryTest, TheDefaultFixedGridIsThreeUnitLinesThroughTheOrigin)
{
    show(new DgFixedGrid);
    const std::vector<Line> l = lines();
    EXPECT_EQ(l.size(), 3u);
    EXPECT_TRUE(drawn(l, SbVec3f(-0.5f, 0, 0), SbVec3f(0.5f, 0, 0)));
    EXPECT_TRUE(drawn(l, SbVec3f(0, -0.5f, 0), SbVec3f(0, 0.5f, 0)));
    EXPECT_TRUE(drawn(l, SbVec3f(0, 0, -0.5f), SbVec3f(0, 0, 0.5f)));
    EXPECT_EQ(box(), SbBox3f(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(DgReferenceGeometryTest, FixedGridLinesRunThroughTheCellCentres)
{
    DgFixedGrid* grid = new DgFixedGrid;
    grid->xMax = 2;
    grid->cellSize.setValue(2, 1, 1);
    show(grid);
    std::vector<Line> l = lines();
    EXPECT_EQ(l.size(), 7u);
    EXPECT_TRUE(drawn(l, SbVec3f(-1, 0, 0), SbVec3f(5, 0, 0)));
    for (float x : {0.0f, 2.0f, 4.0f}) {
        EXPECT_TRUE(drawn(l, SbVec3f(x, -0.5f, 0), SbVec3f(x, 0.5f, 0))) << x;
        EXPECT_TRUE(drawn(l, SbVec3f(x, 0, -0.5f), SbVec3f(x, 0, 0.5f))) << x;
    }
    EXPECT_EQ(box(), SbBox3f(-1, -0.5f, -0.5f, 5, 0.5f, 0.5f));
    // A zero cell size drops that axis's lines only.
    grid->cellSize.setValue(0, 1, 1);
    l = lines();
    EXPECT_EQ(l.size(), 6u);
    EXPECT_TRUE(drawn(l, SbVec3f(0, -0.5f, 0), SbVec3f(0, 0.5f, 0)));
    EXPECT_TRUE(drawn(l, SbVec3f(0, 0, -0.5f), SbVec3f(0, 0, 0.5f)));
    // A maximum below its minimum: no lines walk y, and the y lines have
    // no length.
    grid->cellSize.setValue(1, 1, 1);
    grid->yMax = -1;
    EXPECT_TRUE(lines().empty());
}

TEST_F(DgReferenceGeometryTest, AFixedGridFamilyWithTooManyLinesIsLeftOutWithOneWarning)
{
    DgWarningCatcher catcher;
    DgFixedGrid* grid = new DgFixedGrid;
    grid->xMin = -1500;
    grid->xMax = 1500;
    grid->yMin = -1500;
    grid->yMax = 1500;
    show(grid, SbVec3f(0, 0, 10), 4000.0f);
    // 3001 x 3001 lines along z are too many; the x and y lines stay.
    EXPECT_EQ(lines().size(), 2u * 3001u);
    lines();
    EXPECT_EQ(catcher.warnings("DgFixedGrid").size(), 1u);
}

TEST_F(DgReferenceGeometryTest, TheDefaultRectangularMeshLiesInThePlaneZ50)
{
    show(new DgRectangularMesh, SbVec3f(0, 0, 100), 120.0f);
    const std::vector<Line> l = lines();
    // 21 x 11 lines along x, as many along y, and 21 x 21 of no length along z.
    EXPECT_EQ(l.size(), 231u + 231u + 441u);
    for (float v : {-50.0f, -5.0f, 0.0f, 45.0f, 50.0f}) {
        EXPECT_TRUE(drawn(l, SbVec3f(-50, v, 50), SbVec3f(50, v, 50), 0.1f)) << v;
        EXPECT_TRUE(drawn(l, SbVec3f(v, -50, 50), SbVec3f(v, 50, 50), 0.1f)) << v;
    }
    EXPECT_EQ(box(), SbBox3f(-50, -50, 50, 50, 50, 50));
}

TEST_F(DgReferenceGeometryTest, AMeshAxisWithoutIntervalsDrawsNoFamilyOfItsOwn)
{
    DgRectangularMesh* mesh = new DgRectangularMesh;
    mesh->first.setValue(0, 0, 0);
    mesh->last.setValue(2, 3, 0);
    mesh->nIntervals.setValue(2, 0, 1);
    show(mesh);
    const std::vector<Line> l = lines();
    // y gives the single position 0: x lines at y 0 (two z positions, both
    // 0); y lines at x 1, 2, 0; z lines of no length.
    EXPECT_EQ(l.size(), 2u + 0u + 3u);
    EXPECT_TRUE(drawn(l, SbVec3f(0, 0, 0), SbVec3f(2, 0, 0)));
    mesh->lines.setValue(1, 1, 0);
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(DgReferenceGeometryTest, CylindricalMeshLinesAndQuarterCircles)
{
    DgCylindricalMesh* mesh = new DgCylindricalMesh;
    mesh->first.setValue(1, 0, 0);
    mesh->last.setValue(2, 1, 1.5707964f);
    mesh->nIntervals.setValue(1, 1, 1);
    show(mesh, SbVec3f(0, 0, 10), 6.0f);
    const std::vector<Line> l = lines();
    // Radial and vertical lines at angles 0 and pi/2, and 2 x 2 arcs of 38
    // segments (exact start, table entries 0 to 36, exact end).
    EXPECT_EQ(l.size(), 4u + 4u + 4u * 38u);
    EXPECT_TRUE(drawn(l, SbVec3f(1, 1, 0), SbVec3f(2, 1, 0)));
    EXPECT_TRUE(drawn(l, SbVec3f(0, 0, -1), SbVec3f(0, 0, -2)));
    EXPECT_TRUE(drawn(l, SbVec3f(0, 0, -2), SbVec3f(0, 1, -2)));
    for (const Line& line : l) {
        for (const SbVec3f& p : {line.first, line.second}) {
            const float r = std::sqrt(p[0] * p[0] + p[2] * p[2]);
            EXPECT_TRUE(r > 0.98f && r < 2.02f && p[0] > -0.02f && p[2] < 0.02f) << p[0] << " " << p[2];
        }
    }
    SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
    EXPECT_EQ(box(), SbBox3f(-2, 0, -2, 2, 1, 2));
}

TEST_F(DgReferenceGeometryTest, SphericalMeshMeridiansAndParallelsLieOnTheirSpheres)
{
    DgSphericalMesh* mesh = new DgSphericalMesh;
    mesh->first.setValue(1, 0, 0);
    mesh->last.setValue(2, 1.5707964f, 3.1415927f);
    mesh->nIntervals.setValue(1, 1, 1);
    show(mesh, SbVec3f(0, 0, 10), 6.0f);
    const std::vector<Line> l = lines();
    // Radial lines at latitudes pi/2 and 0 and longitudes pi and 0.
    EXPECT_TRUE(drawn(l, SbVec3f(0, 1, 0), SbVec3f(0, 2, 0)));
    EXPECT_TRUE(drawn(l, SbVec3f(-1, 0, 0), SbVec3f(-2, 0, 0)));
    for (const Line& line : l) {
        for (const SbVec3f& p : {line.first, line.second}) {
            const float r = p.length();
            EXPECT_TRUE(r > 0.98f && r < 2.02f && p[1] > -0.02f && p[2] < 0.02f)
                << p[0] << " " << p[1] << " " << p[2];
        }
    }
    mesh->first.setValue(120, 0, 0);
    mesh->last.setValue(80, 1, 1);
    EXPECT_EQ(box(), SbBox3f(-120, -120, -120, 120, 120, 120));
}

TEST_F(DgReferenceGeometryTest, AMeshAxisWithTooManyPositionsDrawsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    DgRectangularMesh* mesh = new DgRectangularMesh;
    mesh->nIntervals.setValue(10, 1e9f, 10);
    show(mesh, SbVec3f(0, 0, 100), 120.0f);
    EXPECT_TRUE(lines().empty());
    lines();
    EXPECT_EQ(catcher.warnings("DgRectangularMesh").size(), 1u);
}

TEST_F(DgReferenceGeometryTest, NeitherGridNorMeshIsPicked)
{
    SoSeparator* both = new SoSeparator;
    both->addChild(new DgFixedGrid);
    DgRectangularMesh* mesh = new DgRectangularMesh;
    mesh->first.setValue(-1, -1, 0);
    mesh->last.setValue(1, 1, 0);
    both->addChild(mesh);
    show(both);
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0), true);
    EXPECT_EQ(pick.count(), 0);
}

}  // namespace
