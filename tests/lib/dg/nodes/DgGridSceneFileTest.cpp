// The grid charts, layouts, shape sets, reference geometry and backdrop in
// scene files: set-up instances written and read back with equal fields,
// and a VRML export that writes nothing for them.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/nodes/SoBaseColor.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/Dg2dFilledChart.h"
#include "lib/dg/nodes/Dg2dSparseChart.h"
#include "lib/dg/nodes/DgBrancolChart.h"
#include "lib/dg/nodes/DgCubeSet.h"
#include "lib/dg/nodes/DgCylindricalLayout.h"
#include "lib/dg/nodes/DgCylindricalMesh.h"
#include "lib/dg/nodes/DgFixedGrid.h"
#include "lib/dg/nodes/DgGridChart.h"
#include "lib/dg/nodes/DgRectangularLayout.h"
#include "lib/dg/nodes/DgRectangularMesh.h"
#include "lib/dg/nodes/DgSkyGroundKit.h"
#include "lib/dg/nodes/DgSphericalLayout.h"
#include "lib/dg/nodes/DgSphericalMesh.h"
#include "tests/lib/dg/support/DgTestSceneText.h"
#include "tests/lib/dg/support/DgTestVrml.h"

namespace {

// Runs one set of configured nodes through two kinds of output: the scene file format, where each
// must survive a round trip, and the VRML export, where together they must add nothing. Both tests
// take fresh nodes from setUpInstances, which returns them without a reference. The first test
// holds and releases each node itself, while the second hands them to a scene. A new concrete
// class is covered by both tests once it is added to that list.
class DgGridSceneFileTest : public DgChartTest {};

// Set-up instances of every concrete class, fields away from their defaults.
std::vector<SoNode*> setUpInstances()
{
    // The nodes come back unreferenced, so a caller must ref each one or give it a parent before
    // applying an action to it.
    DgGridChart* grid = new DgGridChart;
    grid->bars.setValue(dgChartTestCubeBar());
    grid->tableIndex = 1;
    grid->gridSize.setValue(1, 2, 3);
    grid->gxPosition = 4;
    grid->gzPosition = 5;
    Dg2dFilledChart* filled = new Dg2dFilledChart;
    filled->gridSize.setValue(3, 4);
    filled->extent = 7;
    filled->extentAxis = 1;
    DgBrancolChart* brancol = new DgBrancolChart;
    brancol->position.setValue(1, 2, 3);
    brancol->showNullPosition = TRUE;
    Dg2dSparseChart* sparse = new Dg2dSparseChart;
    sparse->gxPosition = 2;
    sparse->gzPosition = 3;
    DgFixedGrid* fixed = new DgFixedGrid;
    fixed->xMin = -2;
    fixed->zMax = 4;
    fixed->cellSize.setValue(2, 3, 4);
    DgSkyGroundKit* kit = new DgSkyGroundKit;
    // The TRUE asks the kit to create the part if it is not there yet, so the colour is set inside
    // a nested node rather than in a field of the kit.
    static_cast<SoBaseColor*>(kit->getPart("baseColor", TRUE))->rgb.setValue(1, 0, 0);
    DgRectangularLayout* rectangular = new DgRectangularLayout;
    rectangular->x = "a";
    // The three periods differ in kind: 360 and 2 wrap, while -1 leaves y unwrapped.
    rectangular->period.setValue(360, -1, 2);
    DgCylindricalLayout* cylindrical = new DgCylindricalLayout;
    cylindrical->angle = "b";
    cylindrical->offset.setValue(0, 1, 1.5f);
    DgSphericalLayout* spherical = new DgSphericalLayout;
    spherical->latitude = "c";
    spherical->factor.setValue(2, 2, 2);
    // A layout is a group, so this instance also takes a child through the writer and reader.
    spherical->addChild(new DgCubeSet);
    DgCubeSet* cubes = new DgCubeSet;
    cubes->sizes = "s";
    cubes->colors = "c";
    cubes->sizeFactor = 2;
    cubes->sizeOffset = 0.5f;
    cubes->nullPosition.setValue(1, 1, 1);
    DgRectangularMesh* rectangularMesh = new DgRectangularMesh;
    rectangularMesh->lines.setValue(1, 0, 1);
    DgCylindricalMesh* cylindricalMesh = new DgCylindricalMesh;
    cylindricalMesh->nIntervals.setValue(3, 4, 5);
    DgSphericalMesh* sphericalMesh = new DgSphericalMesh;
    sphericalMesh->first.setValue(10, 0, 0);
    return {grid, filled, brancol, sparse, fixed, kit, rectangular, cylindrical, spherical, cubes,
            rectangularMesh, cylindricalMesh, sphericalMesh};
}

TEST_F(DgGridSceneFileTest, SetUpInstancesReadBackWithEqualFields)
{
    for (SoNode* node : setUpInstances()) {
        // Applying an action to a node with no references would delete it when the action lets go,
        // so the reference must come before the write.
        node->ref();
        const std::string text = dgTestWriteScene(node);
        SoSeparator* back = dgTestReadScene(text);
        ASSERT_NE(back, nullptr) << text;
        back->ref();
        // The reader wraps what it reads in a separator, so the node under test is its only child.
        ASSERT_EQ(back->getNumChildren(), 1) << text;
        EXPECT_EQ(back->getChild(0)->getTypeId(), node->getTypeId());
        // An empty string means no field differs; otherwise it says what does.
        EXPECT_EQ(dgTestFieldDifference(node, back->getChild(0)), "") << text;
        back->unref();
        node->unref();
    }
}

TEST_F(DgGridSceneFileTest, TheVrmlExportWritesNothingForThem)
{
    DvTable* table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}});
    table->ref();
    DgTestScene scene(10.0f);
    DgTable* tables = new DgTable;
    tables->tables.setValue(table);
    // The table node goes in first because traversal state reaches only what follows it, so the
    // charts are exported with a table current.
    scene.add(tables);
    for (SoNode* node : setUpInstances()) scene.add(node);
    const std::string path = ::testing::TempDir() + "dg_grid_vrml_test.wrl";
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // read back.
        std::ofstream out(path);
        DgWriteVrmlAction vrml(out);
        vrml.apply(scene.root());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Not even a file header is expected.
    EXPECT_EQ(text.str(), "");
    std::remove(path.c_str());
    table->unref();
}

}  // namespace
