// The per-node graphic: a block sized around its graph, height and colour
// from the summary row, zero and null styles, the graph on top, picks with
// the part and row hit, data paths both ways, copies and scene files.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgGraphBaseDetail.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRow.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "tests/lib/dg/support/DgTestPick.h"
#include "tests/lib/dg/support/DgTestSceneText.h"

namespace {

constexpr int kSize = 100;
// The cube's _color is a pointer to three floats and not a copy, so the array needs to outlive the
// cubes that use it.
const float kRed[3] = {1.0f, 0.0f, 0.0f};

// A summary table of four nodes: heights 2, null, 0, 1 (column 0) and
// colours red, green, blue, white (column 1).
DvSummaryTable* summaryTable()
{
    // The source table is held just while its columns are added to the summary. The caller refs
    // the returned summary: SetUp() does so, and TearDown() gives that reference back.
    DvTable* source = dgTestTable({dgTestFloats("height", {2.0f, kDgTestNullFloat, 0.0f, 1.0f}),
                                   dgTestColors("color", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}})});
    source->ref();
    DvSummaryTable* summary = DvSummaryTable::create(DvName("summary"), 2);
    summary->addColumn(source->column(0));
    summary->addColumn(source->column(1));
    source->unref();
    return summary;
}

// A summary node and a graph base side by side in one scene, with a 2 x 1 cube as the graph. The
// base generates its children during traversal, so tests set fields, run an action through
// bounds(), a render or a pick, and then look at the children.
class DgGraphBaseTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        // A skip in the base set-up returns from that function alone, so it has to be tested here.
        // The pointers then stay null, which TearDown() allows for.
        if (IsSkipped()) return;
        _summary = summaryTable();
        _summary->ref();
        _row.setInfo(_summary, 0);
        _summaryNode = new DgTableSummary;
        // The field stores the address of _row. Tests that want another row call setInfo() before
        // their first traversal, or set this field again afterwards so that the scene is notified.
        _summaryNode->tableSummary.setValue(&_row);
        _base = new DgGraphBase;
        _base->heights = 0;
        _base->colors = 1;
        _graph = new DgCube;
        _graph->width = 2.0f;
        _graph->depth = 1.0f;
        _graph->_color = kRed;
        _base->graph = _graph;
        // Seen from above: a block of any height shows its top.
        _scene.camera()->position.setValue(0.0f, 10.0f, 0.0f);
        // A quarter turn about x swings the view direction from -z to -y. World x then runs across
        // the image and -z runs up it.
        _scene.camera()->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -float(M_PI) / 2));
        // The summary node has to precede the graph base, because traversal state reaches just the
        // nodes that come later.
        _scene.add(_summaryNode);
        _scene.add(_base);
    }
    void TearDown() override
    {
        // The row lets go of the table before the fixture gives up its own reference, since _row
        // itself lives on until the fixture is destroyed.
        _row.setInfo(nullptr, 0);
        if (_summary) _summary->unref();
    }
    // Brings the children up to date, as any action does.
    SbBox3f bounds()
    {
        SoGetBoundingBoxAction action(SbViewportRegion(kSize, kSize));
        action.apply(_scene.root());
        return action.getBoundingBox();
    }
    // Valid after a traversal has generated the children, and while parts includes the block. With
    // parts set to GRAPH, child 0 is the graph instead.
    DgCube* block() const { return static_cast<DgCube*>((*_base->getChildren())[0]); }
    int drawnPixels()
    {
        // Rendering also brings the children up to date. What counts as drawn is each of the 10000
        // pixels that isn't black, so a black block would go unnoticed.
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        return kSize * kSize - image.count(0x000000);
    }

    DgTestScene _scene{10.0f};
    DvSummaryTable* _summary = nullptr;
    DvTableRow _row;
    DgTableSummary* _summaryNode = nullptr;
    DgGraphBase* _base = nullptr;
    DgCube* _graph = nullptr;
};

TEST_F(DgGraphBaseTest, HeightColourAndStyleFromTheSummaryRow)
{
    struct Case {
        const char* what;
        int row;  // -1: no summary row
        bool zeroHeight;
        float height;
        int style;
        SbColor color;
    };
    // Heights are multiplied by vScale 2: row 0 gives 2 x 2 = 4, and without a row the default
    // gives 1.5 x 2 = 3. A null height takes the null style, left at its default here, and a zero
    // in the data takes zeroStyle. A height forced to zero keeps the solid style and the row's own
    // colour.
    const Case cases[] = {
        {"no summary row", -1, false, 2.0f * 1.5f, DgGraphBase::SOLID, SbColor(0.25f, 0.5f, 0.75f)},
        {"height 2", 0, false, 4.0f, DgGraphBase::SOLID, SbColor(1, 0, 0)},
        {"null height", 1, false, 0.0f, DgGraphBase::OUTLINE, SbColor(0, 1, 0)},
        {"zero height", 2, false, 0.0f, DgGraphBase::HIDDEN, SbColor(0, 0, 1)},
        {"forced zero", 0, true, 0.0f, DgGraphBase::SOLID, SbColor(1, 0, 0)},
    };
    _base->vScale = 2.0f;
    _base->defaultHeight = 1.5f;
    _base->defaultColor.setValue(0.25f, 0.5f, 0.75f);
    _base->zeroStyle = DgGraphBase::HIDDEN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.row < 0) {
            _summaryNode->tableSummary.setValue(nullptr);
        } else {
            _row.setInfo(_summary, unsigned(c.row));
            // Sets the field again although the address is the same, because re-aiming _row by
            // itself changes no field of the scene.
            _summaryNode->tableSummary.setValue(&_row);
        }
        _base->zeroHeight = c.zeroHeight;
        bounds();
        EXPECT_FLOAT_EQ(block()->height.getValue(), c.height);
        EXPECT_EQ(_base->getBaseStyle(), c.style);
        // SbColor reads three floats through this pointer, so a null has to stop the test first.
        ASSERT_NE(block()->_color, nullptr);
        EXPECT_EQ(SbColor(block()->_color), c.color);
    }
}

TEST_F(DgGraphBaseTest, OutlineDrawsEdgesAndHiddenSkipsOnlyTheDrawing)
{
    _base->parts = DgGraphBase::BASE;  // the graph is not shown
    _row.setInfo(_summary, 2);         // height 0: zeroStyle
    // At height 0 the block is still a flat top of about 21 x 11 = 231 pixels, and the default
    // zeroStyle fills it.
    const int solid = drawnPixels();
    EXPECT_GT(solid, 200);  // a 2.1 x 1.1 top, 10 pixels a unit
    _base->zeroStyle = DgGraphBase::OUTLINE;
    // The edges come to roughly 2 x (21 + 11) = 64 pixels, well under half of the filled top.
    const int outline = drawnPixels();
    EXPECT_GT(outline, 0);
    EXPECT_LT(outline, solid / 2);
    _base->zeroStyle = DgGraphBase::HIDDEN;
    EXPECT_EQ(drawnPixels(), 0);
    // Still bounded and picked.
    const SbBox3f box = bounds();
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-1.05f, 0.0f, -0.55f)));
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0.5f, 0.0f, 0.2f));
    ASSERT_EQ(pick.count(), 1);
    // Asks for the detail attached to the graph base, which names the part, and not for one
    // belonging to the cube inside it.
    const auto* detail = dynamic_cast<const DgGraphBaseDetail*>(pick.detail(0, _base));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPart(), DgGraphBase::BASE);
}

TEST_F(DgGraphBaseTest, BlockEnclosesTheGraphPlusTheMargin)
{
    bounds();
    // The margin is added once to each size, half on either side: 2 + 0.1 and 1 + 0.1. The block
    // thus reaches from -1.05 to 1.05 in x.
    EXPECT_FLOAT_EQ(block()->width.getValue(), 2.1f);
    EXPECT_FLOAT_EQ(block()->depth.getValue(), 1.1f);
    ASSERT_EQ(_base->getChildren()->getLength(), 2);
    EXPECT_EQ((*_base->getChildren())[1], _graph);
    // The graph stands 0.02 above the block's top (height 2).
    EXPECT_TRUE(dgNear(_graph->position.getValue(), SbVec3f(0.0f, 2.02f, 0.0f)));

    // With no graph to enclose, the margin alone is left as the block's width and depth.
    _base->graph = nullptr;
    bounds();
    ASSERT_EQ(_base->getChildren()->getLength(), 1);
    EXPECT_FLOAT_EQ(block()->width.getValue(), 0.1f);
    EXPECT_FLOAT_EQ(block()->depth.getValue(), 0.1f);
}

// Without the block nothing lifts the graph by the row's height of 2. Just the gap of 0.02 is
// added to the position: 0.5 + 0.02 = 0.52.
TEST_F(DgGraphBaseTest, GraphOnlyStandsOnThePositionAndPicksTheGraph)
{
    _base->parts = DgGraphBase::GRAPH;
    _base->position.setValue(1.0f, 0.5f, 0.0f);
    bounds();
    ASSERT_EQ(_base->getChildren()->getLength(), 1);
    EXPECT_EQ((*_base->getChildren())[0], _graph);
    EXPECT_TRUE(dgNear(_graph->position.getValue(), SbVec3f(1.0f, 0.52f, 0.0f)));
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(1.0f, 1.52f, 0.0f));
    ASSERT_EQ(pick.count(), 1);
    const auto* detail = dynamic_cast<const DgGraphBaseDetail*>(pick.detail(0, _base));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPart(), DgGraphBase::GRAPH);
    // The path in the detail starts at the generated child and not at the graph base or the scene
    // root.
    EXPECT_EQ(detail->getPath()->getHead(), _graph);
}

TEST_F(DgGraphBaseTest, PickOfTheBlockNamesThePartAndTheRow)
{
    _row.setInfo(_summary, 3);  // height 1
    _base->margin = 1.0f;       // a 3 x 2 block around the 2 x 1 graph
    // The point lies on the rim that the margin adds: the block reaches 1.5 in x and 1 in z, the
    // graph just 1 and 0.5. A hit here belongs to the block, whose top is at height 1.
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(1.3f, 1.0f, 0.8f));
    ASSERT_EQ(pick.count(), 1);
    const auto* detail = dynamic_cast<const DgGraphBaseDetail*>(pick.detail(0, _base));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPart(), DgGraphBase::BASE);
    EXPECT_EQ(detail->getTableRow()->getTable(), _summary);
    EXPECT_EQ(detail->getTableRow()->getRow(), 3u);
    EXPECT_EQ(detail->getPath()->getHead(), block());
}

void countNotice(void* data, SoSensor*)
{
    ++*static_cast<int*>(data);
}

// Position and vScale are applied to the existing children, while other fields make the base
// generate them again. The test tells the two apart by a silent margin change and by counting
// notifications.
TEST_F(DgGraphBaseTest, PositionAndScaleMoveWithoutRebuildOrNotice)
{
    bounds();
    const float width = block()->width.getValue();
    int notices = 0;
    SoNodeSensor sensor(countNotice, &notices);
    // Priority 0 makes the sensor fire at once instead of waiting in the delay queue, so the count
    // can be read right after a field is set.
    sensor.setPriority(0);
    sensor.attach(_base);
    // With notification off the base doesn't learn of the new margin. Had position or vScale
    // caused a rebuild, the width would become 2 + 1 = 3 instead of staying 2.1.
    _base->margin.enableNotify(FALSE);  // a rebuild would show a new width
    _base->margin = 1.0f;
    _base->margin.enableNotify(TRUE);
    _base->position.setValue(3.0f, 0.0f, -1.0f);
    _base->vScale = 0.5f;
    EXPECT_EQ(notices, 0);
    bounds();
    EXPECT_FLOAT_EQ(block()->width.getValue(), width);
    EXPECT_TRUE(dgNear(block()->position.getValue(), SbVec3f(3.0f, 0.0f, -1.0f)));
    // Row 0 has height 2, so vScale 0.5 gives 1, and the graph follows to 1 + 0.02 above the
    // position.
    EXPECT_FLOAT_EQ(block()->height.getValue(), 1.0f);
    EXPECT_TRUE(dgNear(_graph->position.getValue(), SbVec3f(3.0f, 1.02f, -1.0f)));

    _base->margin = 0.5f;  // any other field rebuilds, with a notice
    EXPECT_EQ(notices, 1);
    bounds();
    EXPECT_FLOAT_EQ(block()->width.getValue(), 2.5f);
}

TEST_F(DgGraphBaseTest, DataPathsBothWays)
{
    _row.setInfo(_summary, 3);
    bounds();
    // Scene path to the block: the summary table and the row.
    SoPath* toBlock = new SoPath(_scene.root());
    toBlock->ref();
    toBlock->append(_scene.root()->findChild(_base));
    toBlock->append(0);
    DgSoPathToDvPathAction toData;
    toData.apply(toBlock);
    DvPath* data = toData.getDvPath();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getLength(), 2u);
    EXPECT_EQ(data->getEntry(0), _summary);
    ASSERT_TRUE(data->getEntry(1)->isSubClass(DvTableRowPathEntry::getClassTypeId()));
    EXPECT_EQ(static_cast<DvTableRowPathEntry*>(data->getEntry(1))->getRow(), 3u);
    toBlock->unref();

    // And back: the path ends at the graph base; another row finds none.
    struct Case {
        unsigned row;
        bool found;
    };
    // The summary table is the same in both cases, so the row number alone decides whether the
    // base matches: its summary row is 3.
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        DvPath* wanted = new DvPath(2);
        wanted->addEntry(_summary);
        wanted->addEntry(new DvTableRowPathEntry(c.row));
        DgDvPathToSoPathAction toScene;
        toScene.setDvPath(wanted);
        toScene.apply(_scene.root());
        ASSERT_EQ(toScene.getSoPath() != nullptr, c.found) << c.row;
        if (c.found) {
            EXPECT_EQ(toScene.getSoPath()->getTail(), _base);
        }
    }
}

TEST_F(DgGraphBaseTest, CopyOwnsItsGraphAndFollowsTheScaleConnection)
{
    // The master stands outside the scene, so the test holds the reference that keeps it alive
    // while fields are connected to it.
    DgGraphBase* master = new DgGraphBase;
    master->ref();
    _base->vScale.connectFrom(&master->vScale);
    // FALSE asks for a copy without field connections, yet the copy's vScale is expected to follow
    // the master. The graph is duplicated, not shared, so a change to one leaves the other alone.
    DgGraphBase* copy = static_cast<DgGraphBase*>(_base->copy(FALSE));
    copy->ref();
    ASSERT_NE(copy->graph.getValue(), nullptr);
    EXPECT_NE(copy->graph.getValue(), _graph);
    EXPECT_TRUE(copy->graph.getValue()->isOfType(DgCube::getClassTypeId()));
    master->vScale = 3.0f;
    EXPECT_FLOAT_EQ(copy->vScale.getValue(), 3.0f);
    copy->unref();
    // Breaks the link before the master is released, since the original's vScale reads from a
    // field inside that node.
    _base->vScale.disconnect();
    master->unref();
}

TEST_F(DgGraphBaseTest, SceneFileWithGeneratedChildrenReadsBack)
{
    bounds();  // the block and graph are children now
    const std::string text = dgTestWriteScene(_base);
    EXPECT_NE(text.find("DgCube"), std::string::npos) << text;
    SoSeparator* read = dgTestReadScene(text);
    ASSERT_NE(read, nullptr) << text;
    read->ref();
    ASSERT_EQ(read->getNumChildren(), 1);
    SoNode* back = read->getChild(0);
    ASSERT_TRUE(back->isOfType(DgGraphBase::getClassTypeId()));
    DgGraphBase* base = static_cast<DgGraphBase*>(back);
    EXPECT_EQ(base->heights[0], 0u);
    EXPECT_EQ(base->colors[0], 1u);
    ASSERT_NE(base->graph.getValue(), nullptr);
    EXPECT_TRUE(base->graph.getValue()->isOfType(DgCube::getClassTypeId()));
    // Generation rebuilds the children the file held.
    SoGetBoundingBoxAction action(SbViewportRegion(kSize, kSize));
    action.apply(base);
    // Two children, not four: the ones read from the file are replaced and not added to.
    EXPECT_EQ(base->getChildren()->getLength(), 2);
    read->unref();
}

}  // namespace

namespace {

// An unusable shape, height column or colour column affects just its own property; the others
// still come from row 0, which has height 2 and is red.
TEST_F(DgGraphBaseTest, BrokenLimitsFallBackToTheDefaults)
{
    struct Case {
        const char* what;
        void (*configure)(DgGraphBase*);
        float height;
        SbColor color;
    };
    // The summary has columns 0 and 1, so 7 and 9 lie outside it, and column 0 holds floats, not
    // colours. The fallbacks are the fields' defaults: height 1 and a 0.4 grey.
    const Case cases[] = {
        {"another shape type", [](DgGraphBase* b) { b->shapes.set1Value(0, new SoSeparator); }, 2.0f,
         SbColor(1, 0, 0)},
        {"height column out of range", [](DgGraphBase* b) { b->heights = 7; }, 1.0f, SbColor(1, 0, 0)},
        {"colour column out of range", [](DgGraphBase* b) { b->colors = 9; }, 2.0f, SbColor(0.4f, 0.4f, 0.4f)},
        {"not a colour column", [](DgGraphBase* b) { b->colors = 0; }, 2.0f, SbColor(0.4f, 0.4f, 0.4f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the fields the cases touch, so that one broken setting is tested at a time.
        _base->shapes.set1Value(0, nullptr);
        _base->heights = 0;
        _base->colors = 1;
        c.configure(_base);
        bounds();
        ASSERT_TRUE(block()->isOfType(DgCube::getClassTypeId()));
        EXPECT_FLOAT_EQ(block()->height.getValue(), c.height);
        EXPECT_EQ(SbColor(block()->_color), c.color);
    }
    // A graph without a position field stays where it is.
    _base->colors = 1;
    // A separator has no position to set, so the base can't lift it onto the block, but it still
    // becomes the second child.
    SoSeparator* plain = new SoSeparator;
    _base->graph = plain;
    bounds();
    EXPECT_EQ((*_base->getChildren())[1], plain);
}

}  // namespace
