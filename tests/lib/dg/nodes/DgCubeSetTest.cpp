// The cube set under a rectangular layout: which rows count (distance,
// null coordinates), cube edges from sizes and wire cubes for null sizes,
// picks that make, reuse and release members, rendering along a picked
// path, and scenes that lack what the set needs.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/nodes/DgCubeSet.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgRectangularLayout.h"
#include "lib/dg/nodes/DgSetMember.h"
#include "tests/lib/dg/nodes/DgLayoutTestUtil.h"
#include "tests/lib/dg/support/DgTestSceneText.h"

namespace {

constexpr int kSize = 100;
const double kNull = kDgNullNumber;

// One row: position and size.
struct Row {
    double x, y, z, s;
};

//! A scene of one cube set, its probes and its capture.
class CubeScene {
public:
    ~CubeScene()
    {
        if (_table) _table->unref();
    }
    //! The set over rows (columns "x", "y", "z", "s"), under a layout, a
    //! table node and (unless left out) a level-of-detail node; without
    //! capture it draws to the pixels.
    DgCubeSet* cubes(const std::vector<Row>& rows, bool withLOD = true, bool withLayout = true, bool capture = true)
    {
        std::vector<double> x, y, z, s;
        for (const Row& r : rows) {
            x.push_back(r.x);
            y.push_back(r.y);
            z.push_back(r.z);
            s.push_back(r.s);
        }
        _table = dgNumberTable({{"x", x}, {"y", y}, {"z", z}, {"s", s}});
        _table->ref();
        SoSeparator* group = new SoSeparator;
        if (withLOD) group->addChild(new DgLOD);
        DgTable* tables = new DgTable;
        tables->tables.setValue(_table);
        group->addChild(tables);
        _set = new DgCubeSet;
        _set->sizes = "s";
        if (withLayout) {
            DgRectangularLayout* layout = new DgRectangularLayout;
            layout->x = "x";
            layout->y = "y";
            layout->z = "z";
            layout->addChild(_set);
            group->addChild(layout);
        } else {
            group->addChild(_set);
        }
        _scene.add(_probe.node());
        if (capture) _scene.add(_feedback.open());
        _scene.add(group);
        if (capture) _scene.add(_feedback.close());
        _scene.add(_probe.node());
        return _set;
    }
    //! Renders; checks that the GL modes came back.
    void draw()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        const std::vector<DgTestGLState>& seen = _probe.seen();
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen[seen.size() - 2], seen.back()) << seen[seen.size() - 2].text() << " / " << seen.back().text();
    }
    //! The world box of what was drawn of one kind.
    SbBox3f drawn(DgTestFeedbackPrimitive::Kind kind = DgTestFeedbackPrimitive::POLYGON)
    {
        return dgDrawnBox(_feedback, _scene, kSize, kind);
    }
    int members() const { return _set->getChildren()->getLength(); }

    DgTestScene _scene{10.0f};
    DgTestFeedback _feedback;
    DgTestGLProbe _probe;
    DvTable* _table = nullptr;
    DgCubeSet* _set = nullptr;
};

class DgCubeSetTest : public DgChartTest, protected CubeScene {};

TEST_F(DgCubeSetTest, RowsAtOrBehindTheCameraAreNeitherDrawnNorPicked)
{
    cubes({{0, 0, 0, 1}, {3, 0, 10, 1}, {-3, 0, 12, 1}});
    draw();
    const SbBox3f box = drawn();
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-0.5f, -0.5f, -0.5f), 0.05f));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(0.5f, 0.5f, 0.5f), 0.05f));
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(3.1f, 0.1f, 0), true);
    EXPECT_EQ(pick.count(), 0);
}

TEST_F(DgCubeSetTest, NullCoordinatesAreSkippedOrTakeNullPositionsComponents)
{
    DgCubeSet* set = cubes({{kNull, 2, 0, 1}});
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    set->showNullPosition = TRUE;
    set->nullPosition.setValue(-2, 7, 7);
    draw();
    EXPECT_TRUE(dgNear(drawn().getCenter(), SbVec3f(-2, 2, 0), 0.05f));
}

TEST_F(DgCubeSetTest, EdgesAreSquareRootsOfScaledSizes)
{
    DgCubeSet* set = cubes({{0, 0, 0, 4}});
    draw();
    SbVec3f size = drawn().getSize();
    EXPECT_TRUE(dgNear(size, SbVec3f(2, 2, 2), 0.05f));
    set->sizeFactor = 2;
    set->sizeOffset = 1;
    draw();
    EXPECT_TRUE(dgNear(drawn().getSize(), SbVec3f(3, 3, 3), 0.05f));
    // Without a sizes column every cube has the edge sqrt(sizeOffset).
    set->sizes = "";
    set->sizeOffset = 0;
    draw();
    EXPECT_TRUE(dgNear(drawn().getSize(), SbVec3f(0, 0, 0), 0.05f));
}

TEST_F(DgCubeSetTest, NullSizesAreWireCubesOfTheEdgeOfAValueOfOne)
{
    DgCubeSet* set = cubes({{-3, 0, 0, kNull}, {0, 0, 0, kNull}, {3, 0, 0, 1}});
    set->sizeFactor = 3;
    set->sizeOffset = 1;
    draw();
    // Two wire cubes of edge 2 drawn as lines, one filled cube of edge 2.
    EXPECT_TRUE(dgNear(drawn().getCenter(), SbVec3f(3, 0, 0), 0.05f));
    EXPECT_TRUE(dgNear(drawn().getSize(), SbVec3f(2, 2, 2), 0.05f));
    const SbBox3f wire = drawn(DgTestFeedbackPrimitive::LINE);
    EXPECT_TRUE(dgNear(wire.getMin(), SbVec3f(-4, -1, -1), 0.05f));
    EXPECT_TRUE(dgNear(wire.getMax(), SbVec3f(1, 1, 1), 0.05f));
}

TEST_F(DgCubeSetTest, PicksMakeReuseAndReleaseMembers)
{
    DgCubeSet* set = cubes({{-3, 0, 0, 1}, {0, 0, 0, 1}, {3, 0, 0, 1}});
    auto pickAt = [&](float x) { return new DgTestPick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(x, 0.1f, 0)); };
    DgTestPick* first = pickAt(0.1f);
    ASSERT_EQ(first->count(), 1);
    EXPECT_EQ(members(), 1);
    DgSetMember* member = static_cast<DgSetMember*>(dgFullTail(first->path(0)));
    EXPECT_EQ(member->index(), 1);
    EXPECT_EQ(set->getMemberIndex(0), 1);
    // The same row again: the same member.
    DgTestPick* again = pickAt(0.2f);
    EXPECT_EQ(dgFullTail(again->path(0)), member);
    EXPECT_EQ(members(), 1);
    // A new row appends a member at the list's old length.
    DgTestPick* other = pickAt(3.1f);
    ASSERT_EQ(other->count(), 1);
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(set->getMemberIndex(1), 2);
    // Released paths take their members out of the list.
    delete first;
    EXPECT_EQ(members(), 2);
    delete again;
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(set->getMemberIndex(0), 2);
    delete other;
    EXPECT_EQ(members(), 0);
}

TEST_F(DgCubeSetTest, RenderingAlongAPickedPathDrawsOnlyThatRow)
{
    cubes({{-3, 0, 0, 1}, {0, 0, 0, 1}, {3, 0, 0, 1}}, true, true, false);
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(3.1f, 0.1f, 0));
    ASSERT_EQ(pick.count(), 1);
    SoPath* path = const_cast<SoPath*>(pick.path(0));
    path->ref();
    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(path, kSize, kSize, image));
    auto at = [&](float x) {
        const SbVec2s px = _scene.pixelOf(SbVec3f(x, 0, 0), kSize, kSize);
        return image.at(px[0], px[1]);
    };
    EXPECT_NE(at(3), 0u);
    EXPECT_EQ(at(0), 0u);
    EXPECT_EQ(at(-3), 0u);
    path->unref();
}

TEST_F(DgCubeSetTest, WhatTheSetLacksDrawsNothingWithOneWarning)
{
    struct Case {
        const char* what;
        bool lod, layout;
        const char* sizes;
        const char* colors;
        const char* warning;
    };
    const Case cases[] = {
        {"no level of detail", false, true, "s", "", nullptr},
        {"no layout", true, false, "s", "", "no layout"},
        {"a sizes name that is no column", true, true, "none", "", "not a column"},
        {"a colors name that is no column", true, true, "s", "none", "not a column"},
    };
    for (const Case& c : cases) {
        DgWarningCatcher catcher;
        CubeScene fresh;
        DgCubeSet* set = fresh.cubes({{0, 0, 0, 1}}, c.lod, c.layout);
        set->sizes = c.sizes;
        set->colors = c.colors;
        fresh.draw();
        fresh.draw();
        EXPECT_TRUE(fresh._feedback.primitives().empty()) << c.what;
        if (c.warning) {
            EXPECT_EQ(catcher.warnings(c.warning).size(), 1u) << c.what;
        }
    }
}

TEST_F(DgCubeSetTest, AMemberCannotComeFromASceneFile)
{
    EXPECT_EQ(dgTestReadScene("#Inventor V2.1 ascii\nDgSetMember {}\n"), nullptr);
    EXPECT_NE(dgTestReadScene("#Inventor V2.1 ascii\nDgCubeSet { sizes \"s\" sizeFactor 2 }\n"), nullptr);
}

}  // namespace
