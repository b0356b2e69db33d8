// The branches the geography node builds: one switch per data row, the
// row's scale, colour and draw style, and the shapes of each outline kind.
#include "tests/lib/dg/nodes/DgGeographyTestUtil.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTranslation.h>

namespace {

// One object for each kind of outline: an open square, the same shape with its closing vertex
// repeated, two pairs for a line, one pair for a point, and a macro naming the two squares. The
// order matters where no data table is given, as the branches then follow it.
std::vector<DgTestGfxObject> sampleGfx()
{
    return {
        {"sq", dgTestSquare(-0.3f, 0.0f, 0.2f), "", {}},
        {"closed", dgTestSquare(0.3f, 0.0f, 0.2f, true), "", {}},
        {"road", {-0.4f, -0.4f, 0.2f, -0.1f}, "", {}},
        {"well", {0.1f, 0.4f}, "", {}},
        {"pair", {}, "", {"sq", "closed"}},
    };
}

// The tests address branches by these row numbers: 0 and 1 the squares, 2 the line, 3 the point, 4
// the macro, 5 the null keyword.
std::vector<DgTestDataRow> sampleData()
{
    return {{"sq", 1.0}, {"closed", 2.0}, {"road", 0.5}, {"well", 1.0}, {"pair", 1.0}, {"?", 1.0}};
}

// Returns child i as a T, or null after recording a failure, so that a test can go on. Callers
// that ignore the result use it as a check of the type alone.
template <typename T>
T* childAs(SoGroup* g, int i)
{
    EXPECT_LT(i, g->getNumChildren());
    // EXPECT_LT does not stop the function, so the range is tested again before getChild.
    if (i >= g->getNumChildren()) return nullptr;
    SoNode* n = g->getChild(i);
    EXPECT_TRUE(n->isOfType(T::getClassTypeId())) << n->getTypeId().getName().getString();
    return n->isOfType(T::getClassTypeId()) ? static_cast<T*>(n) : nullptr;
}

}  // namespace

TEST_F(DgGeographyTest, OneSwitchedBranchPerDataRow)
{
    std::vector<DgTestDataRow> data = sampleData();
    build(sampleGfx(), &data);
    ASSERT_EQ(_geo->getChildren()->getLength(), 6);
    for (int r = 0; r < 6; r++) {
        // The row with the null keyword has its switch fully on too; it is the branch inside that
        // is empty.
        EXPECT_EQ(which(r), SO_SWITCH_ALL);
        EXPECT_EQ(static_cast<SoSwitch*>((*_geo->getChildren())[r])->getNumChildren(), 1);
    }
    // Region: scale, colour, shapes.
    ASSERT_EQ(row(0)->getNumChildren(), 3);
    // The region's prism is built with unit height and flattened by this scale. Its data height of
    // 1 is not in the scale yet, as the node is still dirty after the build.
    EXPECT_EQ(childAs<SoScale>(row(0), 0)->scaleFactor.getValue(), SbVec3f(1, 1, 0.0001f));
    EXPECT_EQ(childAs<SoPackedColor>(row(0), 1)->orderedRGBA[0], 0x03030300u);
    childAs<SoSeparator>(row(0), 2);
    // Line: scale (1, 1, 1), colour, draw style, shapes.
    ASSERT_EQ(row(2)->getNumChildren(), 4);
    EXPECT_EQ(childAs<SoScale>(row(2), 0)->scaleFactor.getValue(), SbVec3f(1, 1, 1));
    SoDrawStyle* style = childAs<SoDrawStyle>(row(2), 2);
    EXPECT_EQ(style->style.getValue(), int(SoDrawStyle::LINES));
    EXPECT_FLOAT_EQ(style->lineWidth.getValue(), 1.0f);
    // Point: a post of radius 0.007 from the ground to height 1.
    ASSERT_EQ(shapes(3)->getNumChildren(), 3);
    // A cylinder is centred on its own origin, so a post of height 1 standing on the ground has
    // its middle at z 0.5.
    EXPECT_EQ(childAs<SoTranslation>(shapes(3), 0)->translation.getValue(), SbVec3f(0.1f, 0.4f, 0.5f));
    EXPECT_FLOAT_EQ(childAs<SoCylinder>(shapes(3), 2)->radius.getValue(), 0.007f);
    // Macro: one separator per drawn row; never a line object.
    ASSERT_EQ(row(4)->getNumChildren(), 3);
    ASSERT_EQ(shapes(4)->getNumChildren(), 2);
    childAs<SoSeparator>(shapes(4), 0);
    // Null keyword: an empty branch.
    EXPECT_EQ(row(5)->getNumChildren(), 0);
    EXPECT_TRUE(_geo->isDirty());
}

TEST_F(DgGeographyTest, WithoutColoursNoPackedColour)
{
    std::vector<DgTestDataRow> data = sampleData();
    // The last two arguments turn heights and colours on or off. Without the colour node each
    // branch has one child fewer, and the line's draw style moves from index 2 to 1.
    build(sampleGfx(), &data, true, false);
    ASSERT_EQ(row(0)->getNumChildren(), 2);
    ASSERT_EQ(row(2)->getNumChildren(), 3);
    childAs<SoDrawStyle>(row(2), 1);
}

TEST_F(DgGeographyTest, PrismVerticesFacesAndClosingVertex)
{
    std::vector<DgTestDataRow> data = sampleData();
    build(sampleGfx(), &data);
    // The repeated closing vertex is dropped: both squares are 4-sided prisms.
    for (int r : {0, 1}) {
        SoCoordinate3* coords = childAs<SoCoordinate3>(shapes(r), 0);
        SoFaceSet* faces = childAs<SoFaceSet>(shapes(r), 1);
        ASSERT_TRUE(coords && faces);
        // Four points for the top, four for the bottom and four for each of the four sides: 24
        // points in six faces. A closing vertex kept by mistake would make row 1 larger.
        EXPECT_EQ(coords->point.getNum(), 24);
        ASSERT_EQ(faces->numVertices.getNum(), 6);
        EXPECT_EQ(faces->numVertices[0], 4);
        EXPECT_EQ(faces->numVertices[1], 4);
        EXPECT_EQ(faces->numVertices[2], 4);
        // Top face reversed at z 1, bottom the same order at z 0, sides in file order.
        const std::vector<float> sq = dgTestSquare(r == 0 ? -0.3f : 0.3f, 0.0f, 0.2f);
        EXPECT_EQ(coords->point[0], SbVec3f(sq[6], sq[7], 1));
        EXPECT_EQ(coords->point[3], SbVec3f(sq[0], sq[1], 1));
        EXPECT_EQ(coords->point[4], SbVec3f(sq[6], sq[7], 0));
        EXPECT_EQ(coords->point[8], SbVec3f(sq[0], sq[1], 0));
        // The first side, points 8 to 11, runs from corner 0 at the bottom up to its top, across
        // to corner 1 at the top and down again.
        EXPECT_EQ(coords->point[9], SbVec3f(sq[0], sq[1], 1));
        EXPECT_EQ(coords->point[10], SbVec3f(sq[2], sq[3], 1));
        EXPECT_EQ(coords->point[11], SbVec3f(sq[2], sq[3], 0));
    }
    // One prism: 2 top, 2 bottom and 8 side triangles.
    EXPECT_EQ(countTriangles((*_geo->getChildren())[0]), 12);
    // The macro draws both squares, so it has twice the 12 triangles of one prism.
    EXPECT_EQ(countTriangles((*_geo->getChildren())[4]), 24);
    // The node itself serves no callback action.
    EXPECT_EQ(countTriangles(_geo), 0);
}

TEST_F(DgGeographyTest, ShapeHintsChooseVertexOrder)
{
    const std::vector<float> sq = dgTestSquare(0, 0, 0.2f);
    struct Case {
        const char* hints;
        bool fileOrder;
        bool shapeHints;
    };
    // The hints are matched whatever their case. Only ccwise keeps the file's vertex order, both
    // concave and ccwise add a shape hints node, and an unknown word counts as no hint.
    const Case cases[] = {{"", false, false},       {"convex", false, false}, {"concave", false, true},
                          {"CONCAVE", false, true}, {"ccwise", true, true},   {"CcWise", true, true},
                          {"other", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hints);
        std::vector<DgTestDataRow> data = {{"a", 1.0}};
        build({{"a", sq, c.hints, {}}}, &data);
        SoSeparator* s = shapes(0);
        // Index of the next child to check; the optional shape hints node shifts the coordinates
        // and faces by one.
        int i = 0;
        if (c.shapeHints) {
            SoShapeHints* sh = childAs<SoShapeHints>(s, i++);
            ASSERT_TRUE(sh);
            EXPECT_EQ(sh->shapeType.getValue(), int(SoShapeHints::SOLID));
            // An unknown face type keeps the toolkit from taking the faces as convex, so concave
            // outlines are tessellated properly.
            EXPECT_EQ(sh->faceType.getValue(), int(SoShapeHints::UNKNOWN_FACE_TYPE));
        }
        ASSERT_EQ(s->getNumChildren(), i + 2);
        SoCoordinate3* coords = childAs<SoCoordinate3>(s, i);
        ASSERT_TRUE(coords);
        // The top face starts at corner 0 in file order and at corner 3 when reversed, so its
        // first point tells the order.
        const int first = c.fileOrder ? 0 : 3;
        EXPECT_EQ(coords->point[0], SbVec3f(sq[2 * first], sq[2 * first + 1], 1));
        // Each case builds a node of its own; the last one is released here and the pointer
        // cleared so that nothing refers to it.
        _geo->unref();
        _geo = nullptr;
    }
}

TEST_F(DgGeographyTest, WithoutHeightsOnlyTheTopFaceAndNoShapeHints)
{
    std::vector<DgTestDataRow> data = {{"a", 1.0}, {"a", 1.0}, {"p", 1.0}, {"p", 1.0}};
    build({{"a", dgTestSquare(0, 0, 0.2f), "concave", {}}, {"p", {0.2f, 0.2f}, "", {}}}, &data, false);
    ASSERT_EQ(shapes(0)->getNumChildren(), 2);
    // Four points and one face: neither bottom nor sides. The outline's concave hint would add a
    // shape hints node if there were heights.
    EXPECT_EQ(childAs<SoCoordinate3>(shapes(0), 0)->point.getNum(), 4);
    EXPECT_EQ(childAs<SoFaceSet>(shapes(0), 1)->numVertices.getNum(), 1);
    // The same polygon is drawn once per node; points for every row.
    EXPECT_EQ(shapes(1)->getNumChildren(), 0);
    EXPECT_EQ(shapes(2)->getNumChildren(), 3);
    EXPECT_EQ(shapes(3)->getNumChildren(), 3);
}

TEST_F(DgGeographyTest, TwoPairObjectsAreArcsUnlessExactlyFlat)
{
    const std::vector<float> ab = {-0.2f, 0.1f, 0.4f, -0.2f};
    // Unlike the shape hints, this word is matched with its case: only the exact "flat" gives a
    // straight line.
    const std::pair<const char*, bool> cases[] = {{"", true}, {"flat", false}, {"Flat", true}, {"FLAT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<DgTestDataRow> data = {{"l", 1.0}};
        build({{"l", ab, c.first, {}}}, &data);
        SoSeparator* s = shapes(0);
        if (c.second) {
            ASSERT_EQ(s->getNumChildren(), 3);
            SoCoordinate3* coords = childAs<SoCoordinate3>(s, 1);
            SoNurbsCurve* curve = childAs<SoNurbsCurve>(s, 2);
            ASSERT_TRUE(coords && curve);
            // The arc's height is a third of the sum of the x and y distances: 0.4 - (-0.2) = 0.6
            // and 0.1 - (-0.2) = 0.3, so h is 0.9 / 3 = 0.3.
            const float h = (0.6f + 0.3f) / 3.0f;
            EXPECT_EQ(coords->point[0], SbVec3f(ab[0], ab[1], 0.0001f));
            // Both middle control points sit above the midpoint, (-0.2 + 0.4) / 2 = 0.1 and (0.1 -
            // 0.2) / 2 = -0.05. They are computed, hence the tolerance.
            EXPECT_TRUE(coords->point[1].equals(SbVec3f(0.1f, -0.05f, h), 1e-6f));
            EXPECT_EQ(coords->point[1], coords->point[2]);
            EXPECT_EQ(coords->point[3], SbVec3f(ab[2], ab[3], 0.0001f));
            EXPECT_EQ(curve->numControlPoints.getValue(), 4);
            // Four control points and eight knots make a curve of order 4, a cubic.
            EXPECT_EQ(curve->knotVector.getNum(), 8);
        } else {
            ASSERT_EQ(s->getNumChildren(), 2);
            EXPECT_EQ(childAs<SoCoordinate3>(s, 0)->point.getNum(), 2);
            EXPECT_EQ(childAs<SoLineSet>(s, 1)->numVertices[0], 2);
        }
        _geo->unref();
        _geo = nullptr;
    }
}

TEST_F(DgGeographyTest, WithoutDataTableOutlinesAreOpenPolylinesAtFirstRender)
{
    build(sampleGfx(), nullptr);
    // With no data table nothing is built until the touch, which then makes one branch for each of
    // the five outline objects.
    EXPECT_EQ(_geo->getChildren()->getLength(), 0);
    _geo->touch();  // as a first render would
    ASSERT_EQ(_geo->getChildren()->getLength(), 5);
    // The closed square keeps its closing vertex: 4 segments, like the open one's 3.
    EXPECT_EQ(shapes(0)->getNumChildren(), 6);
    // Each segment has its own coordinates and line set, so 3 segments give 6 children and 4 give
    // 8, the last being a line set.
    EXPECT_EQ(shapes(1)->getNumChildren(), 8);
    childAs<SoLineSet>(shapes(1), 7);
    // Lines are flat without data.
    EXPECT_EQ(shapes(2)->getNumChildren(), 2);
    childAs<SoLineSet>(shapes(2), 1);
    // Nothing to update without data: scales stay at the ground.
    EXPECT_EQ(childAs<SoScale>(row(0), 0)->scaleFactor.getValue(), SbVec3f(1, 1, 0.0001f));
}

TEST_F(DgGeographyTest, NodesOfLaterOutlineTablesAreFoundInListOrder)
{
    // Set up by hand, as build() takes the objects of one outline table and this needs two. The
    // list and the columns are set before the data table, after which the branches can be read
    // without a touch.
    _geo = new DgGeography;
    _geo->ref();
    DvTableList* list = new DvTableList;
    list->addTable(dgTestGfxTable({{"a", dgTestSquare(0, 0, 0.1f), "", {}}}));
    list->addTable(dgTestGfxTable({{"b", {0.3f, 0.3f}, "", {}}, {"a", {0.1f, 0.1f}, "", {}}}));
    _geo->setGfxTableList(list);
    _geo->setDataKeywordsColumn(0);
    _geo->setDataHeightsColumn(1);
    std::vector<DgTestDataRow> data = {{"b", 1.0}, {"a", 1.0}};
    _geo->setDataTable(dgTestDataTable(data));
    // "b" is only in the second table, so that table is searched too.
    EXPECT_EQ(childAs<SoTranslation>(shapes(0), 0)->translation.getValue(), SbVec3f(0.3f, 0.3f, 0.5f));
    // "a" is a square in the first table and a point in the second. A face set shows that the
    // first one found wins.
    childAs<SoFaceSet>(shapes(1), 1);
}

TEST_F(DgGeographyTest, SetGfxTableListAfterBuildMarksDirtyButKeepsShapes)
{
    std::vector<DgTestDataRow> data = sampleData();
    build(sampleGfx(), &data);
    // Clears the flag left by the build, so that the next change of it can only come from
    // setGfxTableList.
    _geo->touch();
    EXPECT_FALSE(_geo->isDirty());
    SoNode* before = (*_geo->getChildren())[0];
    DvTableList* other = new DvTableList;
    // Here "sq" is a point, so a rebuild would show: its branch would hold the three nodes of a
    // post, not the two of a prism.
    other->addTable(dgTestGfxTable({{"sq", {0.0f, 0.0f}, "", {}}}));
    _geo->setGfxTableList(other);
    EXPECT_TRUE(_geo->isDirty());
    // The same pointer as before the call shows that the branch was kept and not replaced by an
    // equal one.
    EXPECT_EQ((*_geo->getChildren())[0], before);
    EXPECT_EQ(shapes(0)->getNumChildren(), 2);
    // The same list again changes nothing.
    _geo->touch();
    _geo->setGfxTableList(other);
    EXPECT_FALSE(_geo->isDirty());
}
