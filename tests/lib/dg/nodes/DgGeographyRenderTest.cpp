// The geography node drawn and picked: pixels through the EGL offscreen
// renderer (no display), from tables made in code and from an outline file
// and a data file; pick paths whose switch index is the data row.
#include "tests/lib/dg/nodes/DgGeographyTestUtil.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"

namespace {

// The render, pixelOf() and the pick viewports all use this size. If one differed, a projected
// point would no longer match its pixel.
constexpr int kWidth = 160, kHeight = 120;

// The squares are 0.2 wide around the given centres and do not overlap: west covers x from -0.4 to
// -0.2, east from 0.2 to 0.4, and north lies above both in y.
std::vector<DgTestGfxObject> threeRegions()
{
    return {{"west", dgTestSquare(-0.3f, -0.1f, 0.2f), "", {}},
            {"east", dgTestSquare(0.3f, -0.1f, 0.2f), "", {}},
            {"north", dgTestSquare(0.0f, 0.25f, 0.2f), "ccwise", {}}};
}

// The row order gives the branch order, 0 west, 1 east, 2 north, which the pick test compares with
// switch indices. Only the height of east varies, so the other two serve as a control.
std::vector<DgTestDataRow> threeRows(double eastHeight)
{
    return {{"west", 0.2, {1, 0, 0}}, {"east", eastHeight, {0, 1, 0}}, {"north", 0.3, {0, 0, 1}}};
}

}  // namespace

// Each test gets a root with a fixed camera, then a light model; render() appends a freshly built
// geography node after them. That order matters, because camera and light model affect only what
// is traversed later.
class DgGeographyRender : public DgGeographyTest {
protected:
    // This hides the base function of the same name, so it has to call it to get Coin and the node
    // class initialised. DgGeographyFiles inherits it and runs it again for its own suite.
    static void SetUpTestSuite()
    {
        DgGeographyTest::SetUpTestSuite();
        _haveEgl = DgTestOffscreen::init();
    }

    void SetUp() override
    {
        // The skip leaves SetUp at once with _root still null. TearDown runs all the same, which
        // is why it checks the pointer.
        if (!_haveEgl) GTEST_SKIP() << "no EGL surfaceless display";
        _root = new SoSeparator;
        _root->ref();
        _camera = new SoPerspectiveCamera;
        _camera->position.setValue(0.0f, -1.0f, 1.4f);
        // The camera stands at negative y above the map with z up, so a picture shows the tops of
        // the blocks and the sides facing negative y.
        _camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, 1));
        _camera->nearDistance = 0.1f;
        _camera->farDistance = 10.0f;
        _root->addChild(_camera);
        SoLightModel* flat = new SoLightModel;
        flat->model = SoLightModel::BASE_COLOR;  // exact colours
        _root->addChild(flat);
    }

    void TearDown() override
    {
        // The root drops its own reference to the node first; the base class then releases the one
        // that build() took.
        if (_root) _root->unref();
        DgGeographyTest::TearDown();
    }

    //! The pixel that world point p lands on.
    void pixelOf(const SbVec3f& p, int& x, int& y) const
    {
        // Projected coordinates run from 0 to 1 across the picture, so they are scaled by its
        // size. The origin, at which the camera points, gives about (0.5, 0.5) and so lands near
        // pixel (80, 60). The cast keeps the aspect ratio at 1.33; integer division would give 1.
        SbViewVolume vv = _camera->getViewVolume(float(kWidth) / kHeight);
        SbVec3f s;
        vv.projectToScreen(p, s);
        x = int(s[0] * kWidth);
        y = int(s[1] * kHeight);
    }

    DgTestImage render(double eastHeight)
    {
        std::vector<DgTestDataRow> data = threeRows(eastHeight);
        // build() overwrites _geo without releasing it, so a second call in one test has to take
        // the old node out of the scene and drop its reference here. Otherwise both maps would be
        // drawn and the old node would leak.
        if (_geo) {
            _root->removeChild(_geo);
            _geo->unref();
            _geo = nullptr;
        }
        build(threeRegions(), &data);
        _geo->touch();
        _root->addChild(_geo);
        DgTestImage image;
        EXPECT_TRUE(DgTestOffscreen::render(_root, kWidth, kHeight, image));
        return image;
    }

    static bool _haveEgl;
    SoSeparator* _root = nullptr;
    SoPerspectiveCamera* _camera = nullptr;
};

bool DgGeographyRender::_haveEgl = false;

TEST_F(DgGeographyRender, EachRegionShowsItsColourOnItsTop)
{
    DgTestImage image = render(0.1);
    ASSERT_EQ(image.width, kWidth);
    struct Case {
        SbVec3f top;
        uint32_t color;
    };
    // Each point is the centre of a top face, with z equal to that row's height. The last lies on
    // the ground in front of all the squares and must show the black background.
    const Case cases[] = {{SbVec3f(-0.3f, -0.1f, 0.2f), 0xFF0000}, {SbVec3f(0.3f, -0.1f, 0.1f), 0x00FF00},
                          {SbVec3f(0.0f, 0.25f, 0.3f), 0x0000FF}, {SbVec3f(0.0f, -0.4f, 0.0f), 0x000000}};
    for (const Case& c : cases) {
        int x, y;
        pixelOf(c.top, x, y);
        EXPECT_EQ(image.at(x, y), c.color) << x << "," << y;
    }
    if (HasFailure()) image.savePpm("DgGeographyRender.ppm");
}

TEST_F(DgGeographyRender, ATallerBlockCoversMorePixels)
{
    const int low = render(0.1).count(0x00FF00);
    const int high = render(0.4).count(0x00FF00);
    EXPECT_GT(low, 50);
    // Without lighting the sides have the same colour as the top, so a taller block adds pixels of
    // its own colour. The count must grow by more than a quarter: from 200, say, to at least 251.
    EXPECT_GT(high, low + low / 4) << low << " " << high;
    // The other regions do not change.
    EXPECT_EQ(render(0.1).count(0xFF0000), render(0.4).count(0xFF0000));
}

TEST_F(DgGeographyRender, HiddenBranchesAreNotDrawn)
{
    render(0.1);
    // Only the north row remains. It is row 0 of the new table but belongs to the third branch, so
    // the right picture depends on matching by keyword.
    std::vector<DgTestDataRow> filtered = {threeRows(0.1)[2]};
    _geo->setDataTable(dgTestDataTable(filtered));
    _geo->touch();
    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(_root, kWidth, kHeight, image));
    EXPECT_EQ(image.count(0xFF0000), 0);
    EXPECT_EQ(image.count(0x00FF00), 0);
    EXPECT_GT(image.count(0x0000FF), 50);
}

TEST_F(DgGeographyRender, PickPathIndexIsTheDataRow)
{
    render(0.1);
    // The viewer's pick: a pixel through the camera, here the top centres.
    const SbVec3f tops[] = {SbVec3f(-0.3f, -0.1f, 0.2f), SbVec3f(0.3f, -0.1f, 0.1f), SbVec3f(0.0f, 0.25f, 0.3f)};
    for (int r = 0; r < 3; r++) {
        int x, y;
        pixelOf(tops[r], x, y);
        SoRayPickAction pick(SbViewportRegion(kWidth, kHeight));
        // Cutting the coordinates to whole pixels moves the ray slightly off the centre. The top
        // is flat, so the z of the hit still equals the row's height, and only z is compared
        // below.
        pick.setPoint(SbVec2s(short(x), short(y)));
        pick.apply(_root);
        SoPickedPoint* point = pick.getPickedPoint();
        ASSERT_NE(point, nullptr) << r;
        // The branches are hidden children (the node is not a group): the
        // public length ends at the node, the full path goes on through them.
        const SoPath* path = point->getPath();
        EXPECT_EQ(path->getLength(), 2);
        const int at = path->findNode(_geo);
        ASSERT_EQ(at, 1);
        EXPECT_TRUE(path->getNode(at + 1)->isOfType(SoSwitch::getClassTypeId()));
        // The path runs root, geography node, switch. The index of the switch among the node's
        // children is the data row, which is how a pick leads back to the data.
        EXPECT_EQ(path->getIndex(at + 1), r);
        EXPECT_NEAR(point->getPoint()[2], tops[r][2], 1e-4f);
    }
}

TEST_F(DgGeographyRender, RenderingAPickedPathDrawsOnlyThatBranch)
{
    // The locate highlight redraws picked paths: only the picked region.
    render(0.1);
    int x, y;
    pixelOf(SbVec3f(0.3f, -0.1f, 0.1f), x, y);
    SoRayPickAction pick(SbViewportRegion(kWidth, kHeight));
    pick.setPoint(SbVec2s(short(x), short(y)));
    pick.apply(_root);
    ASSERT_NE(pick.getPickedPoint(), nullptr);
    // The picked point and its path belong to the pick action. The copy has a reference of its
    // own, so applying a render to it cannot delete it before the unref at the end.
    SoPath* path = pick.getPickedPoint()->getPath()->copy();
    path->ref();
    DgTestImage image;
    // The path starts at the root, so the camera and the light model before the node still take
    // effect.
    ASSERT_TRUE(DgTestOffscreen::render(path, kWidth, kHeight, image));
    EXPECT_GT(image.count(0x00FF00), 50);
    EXPECT_EQ(image.count(0xFF0000), 0);
    EXPECT_EQ(image.count(0x0000FF), 0);
    path->unref();
}

TEST_F(DgGeographyRender, OutlineNodeBuildsAtItsFirstRender)
{
    // Without a data table the node waits for its first render, then draws
    // the outlines as flat lines in the current colour.
    build(threeRegions(), nullptr);
    _root->addChild(_geo);
    EXPECT_EQ(_geo->getChildren()->getLength(), 0);
    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(_root, kWidth, kHeight, image));
    EXPECT_EQ(_geo->getChildren()->getLength(), 3);
    // With no colour set, Coin's default diffuse grey of 0.8 applies: 0.8 * 255 = 204, or 0xCC.
    // The 3 allows for small deviations.
    EXPECT_GT(image.count(0xCCCCCC, 3), 30);
    // The limit is 160 * 120 / 20 = 960 pixels, which keeps filled areas from passing as thin
    // lines.
    EXPECT_LT(image.count(0xCCCCCC, 3), kWidth * kHeight / 20);
}

namespace {

DvTable* readOutlines(const std::string& path)
{
    // The reader is held only for the read. The table is returned without a reference taken here;
    // the caller passes it straight to a table list or node.
    DvGeoGfxTableReader* reader = new DvGeoGfxTableReader(0);
    reader->ref();
    reader->setFile(path.c_str());
    DvTable* table = reader->read(path.c_str());
    reader->unref();
    return table;
}

DvTable* readData(const std::string& path)
{
    DvFileTableReader* reader = new DvFileTableReader(3);
    reader->ref();
    // The order of these calls gives the column numbers that renderFiles() relies on: name 0,
    // height 1, color 2.
    reader->addColumn("name", new DvUniqueStringType);
    reader->addColumn("height", new DvDoubleType);
    reader->addColumn("color", new DvColorVectorType);
    reader->setFile(path.c_str());
    DvTable* table = reader->read(path.c_str());
    reader->unref();
    return table;
}

}  // namespace

class DgGeographyFiles : public DgGeographyRender {
protected:
    // Does the same as render(), but with tables read from files, and can likewise be called more
    // than once in a test.
    DgTestImage renderFiles(const char* dataFile)
    {
        if (_geo) {
            _root->removeChild(_geo);
            _geo->unref();
        }
        _geo = new DgGeography;
        _geo->ref();
        DvTableList* list = new DvTableList;
        list->addTable(readOutlines(std::string(ORELANE_FIXTURES) + "/dg/threeRegions.gfx"));
        _geo->setGfxTableList(list);
        // The columns have to be chosen before the data table is set, because setting the table
        // builds the branches and stops the program if the keywords column is missing.
        _geo->setDataKeywordsColumn(0);
        _geo->setDataColorsColumn(2);
        _geo->setDataHeightsColumn(1);
        _geo->setDataTable(readData(std::string(ORELANE_FIXTURES) + "/dg/" + dataFile));
        _geo->touch();
        _root->addChild(_geo);
        DgTestImage image;
        EXPECT_TRUE(DgTestOffscreen::render(_root, kWidth, kHeight, image));
        return image;
    }
};

TEST_F(DgGeographyFiles, MapFromOutlineAndDataFiles)
{
    // The outline file spans 60 x 45 units around (0, 12.5): scaled by 1/60.
    DgTestImage image = renderFiles("threeRegions.txt");
    struct Case {
        SbVec3f top;
        uint32_t color;
    };
    // In file units west is centred at (-20, 0): (-20 - 0) / 60 = -1/3 and (0 - 12.5) / 60 =
    // -0.2083. Heights are not scaled by 1/60.
    const Case cases[] = {{SbVec3f(-1 / 3.f, -0.2083f, 0.2f), 0xFF0000},
                          {SbVec3f(1 / 3.f, -0.2083f, 0.1f), 0x00FF00},
                          {SbVec3f(0.0f, 0.2083f, 0.3f), 0x0000FF}};
    for (const Case& c : cases) {
        int x, y;
        pixelOf(c.top, x, y);
        EXPECT_EQ(image.at(x, y), c.color) << x << "," << y;
    }
    // The west outline repeats its first vertex: still a 4-sided prism.
    ASSERT_EQ(_geo->getChildren()->getLength(), 3);
    // A closed 4-sided prism has 8 side triangles and 2 each for top and bottom. Keeping the
    // repeated vertex as a fifth corner would raise the count.
    EXPECT_EQ(countTriangles((*_geo->getChildren())[0]), 12);

    const int low = image.count(0x00FF00);
    // This call replaces _geo, so the checks on the first map's branches have to come before it.
    const int high = renderFiles("threeRegionsTallEast.txt").count(0x00FF00);
    EXPECT_GT(low, 50);
    EXPECT_GT(high, low + low / 4) << low << " " << high;
}
