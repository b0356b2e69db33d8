// Updating built branches: heights with the height scale, colours with
// their threshold, and visibility when another (filtered) table is set.
#include "tests/lib/dg/nodes/DgGeographyTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/sensors/SoNodeSensor.h>

namespace {

// Three closed squares and one open line of two points. Regions show their height as a z scale,
// the road as a line width, so both ways of updating are covered.
std::vector<DgTestGfxObject> threeRegionsAndARoad()
{
    return {{"a", dgTestSquare(-0.3f, 0.0f, 0.2f), "", {}},
            {"b", dgTestSquare(0.3f, 0.0f, 0.2f), "", {}},
            {"c", dgTestSquare(0.3f, 0.3f, 0.2f), "", {}},
            {"road", {-0.4f, -0.4f, 0.2f, -0.1f}, "", {}}};
}

}  // namespace

// The accessors rely on the child order of a built row: scale, packed colour, then, for a line,
// the draw style. The casts are unchecked, so ask only for rows that have an outline, and for
// lineWidth() only on the road. A row with a null keyword has no children at all.
class DgGeographyUpdate : public DgGeographyTest {
protected:
    float z(int r) const { return static_cast<SoScale*>(row(r)->getChild(0))->scaleFactor.getValue()[2]; }
    uint32_t rgba(int r) const { return static_cast<SoPackedColor*>(row(r)->getChild(1))->orderedRGBA[0]; }
    float lineWidth(int r) const { return static_cast<SoDrawStyle*>(row(r)->getChild(2))->lineWidth.getValue(); }
};

TEST_F(DgGeographyUpdate, HeightsAndHeightScale)
{
    std::vector<DgTestDataRow> data = {{"a", 0.25}, {"b", 0.0}, {"c", kDgTestNull}, {"road", 2.0}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    EXPECT_FLOAT_EQ(z(0), 0.25f);
    EXPECT_FLOAT_EQ(z(1), 0.0001f);  // 0 is the minimum height
    EXPECT_FLOAT_EQ(z(2), 0.0001f);  // so is a null height
    // The width is proportional to height times scale: 2.0 gives 30 here and 60 once the scale is
    // 2. At scale 0.01 it would be 0.3, which is raised to 1.
    EXPECT_FLOAT_EQ(lineWidth(3), 30.0f);
    // A line keeps a neutral scale, since its height goes into the width alone.
    EXPECT_EQ(static_cast<SoScale*>(row(3)->getChild(0))->scaleFactor.getValue(), SbVec3f(1, 1, 1));

    // The new scale is written into the built branches at once, with no touch(), and leaves the
    // node clean. The minimum height is scaled too, from 0.0001 to 0.0002.
    _geo->setHeightScale(2.0f);
    EXPECT_FALSE(_geo->isDirty());
    EXPECT_FLOAT_EQ(z(0), 0.5f);
    EXPECT_FLOAT_EQ(z(1), 0.0002f);
    EXPECT_FLOAT_EQ(z(2), 0.0002f);
    EXPECT_FLOAT_EQ(lineWidth(3), 60.0f);
    _geo->setHeightScale(0.01f);
    EXPECT_FLOAT_EQ(lineWidth(3), 1.0f);  // never thinner than 1
}

TEST_F(DgGeographyUpdate, NullHeightIsNearlyTransparentZeroHeightIsNot)
{
    // Row a has a real height of 0, b a null height, and c a real height but a null colour cell,
    // so the two kinds of null can be told apart.
    std::vector<DgTestDataRow> data = {{"a", 0.0, {1, 0, 0}}, {"b", kDgTestNull, {0, 1, 0}},
                                       {"c", 1.0, {0, 0, 1}, true}};
    build(threeRegionsAndARoad(), &data);
    const float grey[3] = {0.5f, 0.25f, 1.0f};
    _geo->setNullColor(grey);
    // Channels are rounded to the nearest step: 0.5 * 255 = 127.5 gives 0x80 and 0.25 * 255 =
    // 63.75 gives 0x40. The alpha byte is 0 here.
    EXPECT_EQ(_geo->getNullColorPacked(), 0x8040FF00u);
    EXPECT_EQ(rgba(0), 0x03030300u);  // rows built earlier keep the old null colour until updated
    _geo->touch();
    EXPECT_EQ(rgba(0), 0xFF0000FFu);
    // Alpha comes from the height alone: 0xFF for a real height, even 0, and 0x08 for a null one.
    EXPECT_EQ(rgba(1), 0x00FF0008u);
    EXPECT_EQ(rgba(2), 0x8040FFFFu);  // a null colour cell takes the null colour
}

TEST_F(DgGeographyUpdate, ColourChangesBelowEightStepsAreNotWritten)
{
    std::vector<DgTestDataRow> data = {{"a", 1.0, {100 / 255.f, 100 / 255.f, 100 / 255.f}}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    ASSERT_EQ(rgba(0), 0x646464FFu);
    struct Case {
        float r, g, b;
        double height;
        uint32_t expected;
    };
    // The cases build on each other, as each is compared with the colour last written. The first
    // is not written, so the second is still measured against 100. In the third, red differs by
    // only 1 step, but the changed alpha causes the whole colour to be written, including 101 as
    // 0x65.
    const Case cases[] = {
        {107, 107, 93, 1.0, 0x646464FFu},          // 7 steps in every channel: kept
        {100, 108, 100, 1.0, 0x646C64FFu},         // 8 steps in one channel: written
        {101, 108, 100, kDgTestNull, 0x656C6408u}, // alpha alone changes: written
    };
    for (const Case& c : cases) {
        data[0].color[0] = c.r / 255.f;
        data[0].color[1] = c.g / 255.f;
        data[0].color[2] = c.b / 255.f;
        data[0].height = c.height;
        // A new table is made for each case because setting the same table again does not mark the
        // node dirty.
        _geo->setDataTable(dgTestDataTable(data));
        _geo->touch();
        EXPECT_EQ(rgba(0), c.expected) << std::hex << c.expected;
    }
}

TEST_F(DgGeographyUpdate, FilteredTableHidesMissingKeywordsAndShowsTheRest)
{
    std::vector<DgTestDataRow> data = {{"a", 0.1}, {"b", 0.2}, {"c", 0.3}, {"road", 1.0}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    // A subset in another order, with a keyword that was never built.
    std::vector<DgTestDataRow> subset = {{"c", 0.7}, {"zz", 1.0}, {"a", 0.5}, {"?", 1.0}};
    // Rows find their branches by keyword, not by position: c in row 0 updates branch 2 and a in
    // row 2 updates branch 0. The unknown "zz" is passed over, whereas in the first table a
    // keyword without an outline ends the program.
    _geo->setDataTable(dgTestDataTable(subset));
    EXPECT_TRUE(_geo->isDirty());
    _geo->touch();
    EXPECT_EQ(which(0), SO_SWITCH_ALL);
    EXPECT_EQ(which(1), SO_SWITCH_NONE);
    EXPECT_EQ(which(2), SO_SWITCH_ALL);
    EXPECT_EQ(which(3), SO_SWITCH_NONE);
    EXPECT_FLOAT_EQ(z(0), 0.5f);
    // A hidden branch is not updated; b keeps the height from the full table.
    EXPECT_FLOAT_EQ(z(1), 0.2f);
    EXPECT_FLOAT_EQ(z(2), 0.7f);
    EXPECT_EQ(_geo->getChildren()->getLength(), 4);

    // Back to the full table: all shown again.
    _geo->setDataTable(dgTestDataTable(data));
    _geo->touch();
    for (int r = 0; r < 4; r++) EXPECT_EQ(which(r), SO_SWITCH_ALL);
}

TEST_F(DgGeographyUpdate, NullKeywordRowStaysEmptyAndVisible)
{
    std::vector<DgTestDataRow> data = {{"?", 1.0}, {"a", 1.0}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    // The row gets an empty branch instead of being left out, so branch numbers still equal data
    // rows and "a" stays at index 1.
    EXPECT_EQ(row(0)->getNumChildren(), 0);
    EXPECT_EQ(which(0), SO_SWITCH_ALL);
}

TEST_F(DgGeographyUpdate, NegativeHeightIsShownAtTheMinimum)
{
    std::vector<DgTestDataRow> data = {{"a", -3.0}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    EXPECT_FLOAT_EQ(z(0), 0.0001f);
    // A negative height is a real value, so unlike a null one it keeps full alpha.
    EXPECT_EQ(rgba(0) & 0xFF, 0xFFu);
}

TEST_F(DgGeographyUpdate, SettersMarkDirtyOnlyOnChange)
{
    std::vector<DgTestDataRow> data = {{"a", 1.0}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    _geo->setDataHeightsColumn(1);
    _geo->setDataColorsColumn(2);
    _geo->setDataKeywordsColumn(0);
    // Each setter so far has repeated the value that build() gave, this one even the same table
    // object, so nothing needs updating.
    _geo->setDataTable(_geo->getDataTable());
    EXPECT_FALSE(_geo->isDirty());
    _geo->setDataHeightsColumn(DV_SEARCH_NO_MATCH);
    EXPECT_TRUE(_geo->isDirty());
    // A render or bounding box brings a dirty node up to date.
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(_geo);
    EXPECT_FALSE(_geo->isDirty());
}

TEST_F(DgGeographyUpdate, TouchNotifiesOnce)
{
    std::vector<DgTestDataRow> data = {{"a", 1.0}, {"b", 2.0}, {"c", 3.0}};
    build(threeRegionsAndARoad(), &data);
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(_geo);
    int calls = 0;
    SoNodeSensor sensor([](void* n, SoSensor*) { ++*static_cast<int*>(n); }, &calls);
    // At priority 0 the sensor fires on every notification. A delayed sensor would merge several
    // into one call, and the count of 1 would prove nothing.
    sensor.setPriority(0);  // immediate
    sensor.attach(root);
    _geo->touch();
    EXPECT_EQ(calls, 1);
    // The sensor is detached first so that it does not watch a root that is being deleted. The
    // node itself outlives the root through the fixture's reference.
    sensor.detach();
    root->unref();
}

TEST_F(DgGeographyUpdate, BoundingBoxCentreIsTheAverageOfTheBranchCentres)
{
    // The road has no data row and so no branch. Its start at y = -0.4 would otherwise pull the
    // box below -0.1.
    std::vector<DgTestDataRow> data = {{"a", 0.5}, {"b", 0.5}, {"c", 0.5}};
    build(threeRegionsAndARoad(), &data);
    _geo->touch();
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(_geo);
    const SbBox3f box = bbox.getBoundingBox();
    EXPECT_TRUE(box.getMin().equals(SbVec3f(-0.4f, -0.1f, 0.0f), 1e-5f));
    EXPECT_TRUE(box.getMax().equals(SbVec3f(0.4f, 0.4f, 0.5f), 1e-5f));
    // Not the box's centre (0, 0.15): the mean of (-0.3, 0), (0.3, 0), (0.3, 0.3).
    EXPECT_TRUE(bbox.getCenter().equals(SbVec3f(0.1f, 0.1f, 0.25f), 1e-5f))
        << bbox.getCenter()[0] << " " << bbox.getCenter()[1] << " " << bbox.getCenter()[2];

    // An unbuilt node adds nothing and builds nothing.
    DgGeography* empty = new DgGeography;
    // The action refs and unrefs the node it is applied to, so a node without a reference would be
    // deleted before the checks below.
    empty->ref();
    bbox.apply(empty);
    EXPECT_TRUE(bbox.getBoundingBox().isEmpty());
    EXPECT_EQ(empty->getChildren()->getLength(), 0);
    empty->unref();
}
