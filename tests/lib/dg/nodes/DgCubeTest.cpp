// The cube shape: drawn as five faces in three shades of its colour from
// ordered bottom and top, bounded by ordered corners, tessellated by the
// complexity rules for picking and callbacks, picked by face.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <GL/gl.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/details/SoCubeDetail.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoTranslation.h>

#include "lib/dg/nodes/DgCube.h"
#include "tests/lib/dg/support/DgTestGLProbe.h"
#include "tests/lib/dg/support/DgTestPick.h"

namespace {

constexpr int kSize = 100;
// The cube keeps a pointer in _color, not three floats of its own, so the array has to outlive
// each cube that is given it.
const float kRed[3] = {1.0f, 0.0f, 0.0f};

using Kind = DgTestFeedbackPrimitive;

// The cube stands between the opening and closing feedback nodes, so the primitives a test counts
// are the cube's alone. Tests change its fields, call drawn() and then read _feedback.
class DgCubeTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to return by itself.
        // _cube then stays null.
        if (IsSkipped()) return;
        _cube = new DgCube;
        _cube->_color = kRed;
        // Seen from above the front, so that every face but the bottom shows.
        _scene.camera()->position.setValue(4, 6, 10);
        _scene.camera()->pointAt(SbVec3f(0, 0, 0));
        _scene.add(_feedback.open());
        _scene.add(_cube);
        _scene.add(_feedback.close());
    }
    // Renders the scene once and returns the world box of what was captured. Counts and colours
    // read from _feedback afterwards belong to this render, so call it again after each change to
    // the cube or its state.
    SbBox3f drawn()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        return dgDrawnBox(_feedback, _scene, kSize);
    }
    // Applies the action to the cube alone, outside the scene and its camera. It also sets
    // _center, which means nothing before the first call.
    SbBox3f bounds()
    {
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(_cube);
        _center = bbox.getCenter();
        return bbox.getBoundingBox();
    }

    DgTestScene _scene{10.0f};
    DgTestFeedback _feedback;
    DgCube* _cube = nullptr;
    SbVec3f _center;
};

// Triangles a callback action gets from node.
int triangles(SoNode* node, const SbViewportRegion& region = SbViewportRegion(100, 100))
{
    int n = 0;
    SoCallbackAction action(region);
    // The callback is a captureless lambda, as the toolkit takes a plain function pointer; the
    // counter travels through the data pointer. Registering for the cube's type leaves the
    // triangles of other shapes uncounted.
    action.addTriangleCallback(
        DgCube::getClassTypeId(),
        [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
           const SoPrimitiveVertex*) { ++*static_cast<int*>(data); },
        &n);
    action.apply(node);
    return n;
}

TEST_F(DgCubeTest, DefaultCubeStandsOnItsPosition)
{
    const SbBox3f box = drawn();
    // The drawn box is worked out from a render and is compared with a tolerance, while the
    // bounding box below has to match exactly. The default cube has side 1, centred in x and z,
    // with its bottom at y 0.
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-0.5f, 0.0f, -0.5f)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(0.5f, 1.0f, 0.5f)));
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 10);  // five quads, two triangles each
    EXPECT_EQ(bounds(), SbBox3f(-0.5f, 0.0f, -0.5f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(_center, SbVec3f(0.0f, 0.5f, 0.0f));
}

TEST_F(DgCubeTest, ADownwardCubeIsDrawnAndBoundedBetweenOrderedCorners)
{
    // From y 1 a height of -2 reaches down to y -1. Width 2 gives x from -1 to 1, and the
    // untouched depth of 1 gives z from -0.5 to 0.5.
    _cube->height = -2.0f;
    _cube->position.setValue(0.0f, 1.0f, 0.0f);
    _cube->width = 2.0f;
    const SbBox3f box = drawn();
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-1.0f, -1.0f, -0.5f)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(1.0f, 1.0f, 0.5f)));
    const SbBox3f bbox = bounds();
    // A box whose minimum exceeds its maximum counts as empty, which is what corners taken in the
    // order of the negative height would give.
    EXPECT_FALSE(bbox.isEmpty());
    EXPECT_EQ(bbox, SbBox3f(-1.0f, -1.0f, -0.5f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(_center, SbVec3f(0.0f, 0.0f, 0.0f));
}

TEST_F(DgCubeTest, ThreeShadesOfTheColour)
{
    drawn();
    const std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    ASSERT_EQ(colors.size(), 3u);
    // Each shade is 0.7 of the one before: 1, 0.7 and 0.7 x 0.7 = 0.49. Which face wears which
    // shade is not checked here.
    for (const SbColor& expected : {SbColor(1, 0, 0), SbColor(0.7f, 0, 0), SbColor(0.49f, 0, 0)}) {
        const bool found = std::any_of(colors.begin(), colors.end(), [&](const SbColor& c) {
            return std::fabs(c[0] - expected[0]) < 0.01f && c[1] == 0.0f && c[2] == 0.0f;
        });
        EXPECT_TRUE(found) << expected[0];
    }
}

TEST_F(DgCubeTest, WithoutAColourItDrawsInTheStateDiffuseColour)
{
    _cube->_color = nullptr;
    SoBaseColor* green = new SoBaseColor;
    green->rgb.setValue(0, 1, 0);
    // State reaches only the nodes traversed later, so the green has to go in ahead of the cube.
    _scene.root()->insertChild(green, 2);
    drawn();
    const std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    ASSERT_FALSE(colors.empty());
    for (const SbColor& c : colors) {
        EXPECT_EQ(c[0], 0.0f);
        // The darkest shade of full green would be 0.49, so a bound of 0.4 admits all three shades
        // and still rejects black.
        EXPECT_GT(c[1], 0.4f);
    }
}

TEST_F(DgCubeTest, BaseColourSendsNoNormals)
{
    // A known normal before the cube, read back after it.
    SoCallback* before = new SoCallback;
    before->setCallback([](void*, SoAction* a) {
        // A callback node is called for other actions too, and GL calls need the current context
        // that a render action provides.
        if (a->isOfType(SoGLRenderAction::getClassTypeId())) glNormal3f(0.25f, 0.5f, 0.75f);
    });
    // Static, because a lambda without captures can write to it only if it has static storage.
    static float after[3];
    SoCallback* read = new SoCallback;
    read->setCallback([](void*, SoAction* a) {
        if (a->isOfType(SoGLRenderAction::getClassTypeId())) glGetFloatv(GL_CURRENT_NORMAL, after);
    });
    // Inserting at the cube's index moves the cube back by one, so the next line looks the index
    // up again to land just after it.
    _scene.root()->insertChild(before, _scene.root()->findChild(_cube));
    _scene.root()->insertChild(read, _scene.root()->findChild(_cube) + 1);
    drawn();
    // The three values are exact in binary, so equality is fair, and no face of the cube has such
    // a normal: one sent by the cube would show.
    EXPECT_EQ(SbVec3f(after[0], after[1], after[2]), SbVec3f(0.25f, 0.5f, 0.75f));
}

// A toolkit cube in the state's colour at x, placed by translations that
// end back at the origin (no separator: its state pop would resend the
// colour anyway).
void addCoinCube(SoGroup* parent, int index, float x)
{
    SoTranslation* there = new SoTranslation;
    there->translation.setValue(x, 0, 0);
    SoTranslation* back = new SoTranslation;
    back->translation.setValue(-x, 0, 0);
    // All three go in at the same index, each pushing the earlier ones back, so they are inserted
    // in reverse. The children end up as there, cube, back.
    parent->insertChild(back, index);
    parent->insertChild(new SoCube, index);
    parent->insertChild(there, index);
}

TEST_F(DgCubeTest, LeavesTheGLModesAndLetsTheNextShapeShowItsColour)
{
    DgTestGLProbe probe;
    SoBaseColor* green = new SoBaseColor;
    green->rgb.setValue(0, 1, 0);
    SoSeparator* root = _scene.root();
    // This test reads pixels of the image and not captured primitives, so the feedback nodes come
    // out.
    root->removeChild(_feedback.open());
    root->removeChild(_feedback.close());
    // Toolkit cubes in the state's green before and after ours: the one
    // after must not take the colour ours set behind the toolkit's back.
    root->insertChild(green, 2);
    addCoinCube(root, 3, -3.0f);
    // The same probe node is added twice, just before the cube and, while the cube is still the
    // last child, just after it. One render therefore records two states, before and after. The
    // second toolkit cube must be appended later, or its own GL changes would fall between the
    // two.
    root->insertChild(probe.node(), root->findChild(_cube));
    root->addChild(probe.node());
    addCoinCube(root, root->getNumChildren(), 3.0f);
    _scene.camera()->position.setValue(0, 0, 10);
    _scene.camera()->orientation.setValue(SbRotation::identity());
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    // An assertion, since both entries are indexed next.
    ASSERT_EQ(probe.seen().size(), 2u);
    EXPECT_EQ(probe.seen()[0], probe.seen()[1]) << probe.seen()[0].text() << " / " << probe.seen()[1].text();
    // The toolkit cubes have side 2 and ours side 1, so centres at x -3, 0 and 3 keep them apart
    // on screen and each sampled pixel belongs to one cube.
    for (float x : {-3.0f, 3.0f}) {
        const SbVec2s p = _scene.pixelOf(SbVec3f(x, 0, 0), kSize, kSize);
        EXPECT_EQ(image.at(p[0], p[1]), 0x00FF00u) << x;
    }
    // Our cube stands on y 0, so its middle is at 0.5. The camera faces the front, which shows the
    // unreduced colour.
    const SbVec2s ours = _scene.pixelOf(SbVec3f(0, 0.5f, 0), kSize, kSize);
    EXPECT_EQ(image.at(ours[0], ours[1]), 0xFF0000u);
}

TEST_F(DgCubeTest, ObjectSpaceComplexityDivisions)
{
    struct Case {
        float complexity;
        int divisions;
    };
    // The step from one division to four lies between 0.51 and 0.6.
    for (const Case& c : {Case{0.0f, 1}, Case{0.5f, 1}, Case{0.51f, 1}, Case{0.6f, 4}, Case{1.0f, 16}}) {
        SoSeparator* root = new SoSeparator;
        // The reference holds the tree through the action; the unref at the end of the loop frees
        // it with its children.
        root->ref();
        SoComplexity* complexity = new SoComplexity;
        complexity->value = c.complexity;
        complexity->type = SoComplexity::OBJECT_SPACE;
        root->addChild(complexity);
        root->addChild(new DgCube);
        // Six faces of d x d squares, two triangles each: 4 divisions give 12 x 16 = 192 and 16
        // give 3072. The bottom is included here, unlike in the drawing, so one division gives 12
        // triangles and not 10.
        EXPECT_EQ(triangles(root), 12 * c.divisions * c.divisions) << c.complexity;
        root->unref();
    }
}

TEST_F(DgCubeTest, ScreenSpaceAndBoundingBoxComplexityDivisions)
{
    // 200 x 200 pixels over 10 units: 20 a unit. The measured box is twice
    // the cube's extents: 5 x 2 units, 100 x 40 pixels.
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 10);
    camera->height = 10;
    root->addChild(camera);
    SoComplexity* complexity = new SoComplexity;
    complexity->value = 0.5f;
    complexity->type = SoComplexity::SCREEN_SPACE;
    root->addChild(complexity);
    DgCube* cube = new DgCube;
    cube->width = 2.5f;
    cube->height = 1.0f;
    cube->depth = 0.5f;
    cube->position.setValue(3, 1, 0);  // the position does not count
    root->addChild(cube);
    // Seven divisions give 12 x 49 = 588 triangles. The region is passed explicitly because the
    // helper's default of 100 x 100 would halve the pixels to a unit.
    EXPECT_EQ(triangles(root, SbViewportRegion(200, 200)), 12 * 7 * 7);
    // Only the type changes: with the same value of 0.5 the cube falls back to one division.
    complexity->type = SoComplexity::BOUNDING_BOX;
    EXPECT_EQ(triangles(root, SbViewportRegion(200, 200)), 12);
    root->unref();
}

TEST_F(DgCubeTest, PickingReportsTheFaceEvenTheBottom)
{
    struct Case {
        SbVec3f eye;
        int part;
    };
    for (const Case& c : {Case{{0, 0, 10}, DgCube::FRONT}, Case{{0, 10, 0}, DgCube::TOP},
                          Case{{0, -10, 0}, DgCube::BOTTOM}, Case{{-10, 0, 0}, DgCube::LEFT}}) {
        _scene.camera()->position = c.eye;
        // Seen from straight above or below, the usual up vector (0, 1, 0) would be parallel to
        // the view, so -z serves as up. For eyes at y 0 the next line aims again with the default
        // up, since from the front -z would itself be almost parallel to the view.
        _scene.camera()->pointAt(SbVec3f(0, 0.5f, 0), SbVec3f(0, 0, -1));
        if (c.eye[1] == 0.0f) _scene.camera()->pointAt(SbVec3f(0, 0.5f, 0));
        // Picking keeps one division whatever the complexity.
        SoComplexity* complexity = new SoComplexity;
        complexity->value = 1.0f;
        _scene.root()->insertChild(complexity, 2);
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0.5f, 0));
        // Taken out again so that the nodes do not pile up from case to case.
        _scene.root()->removeChild(complexity);
        // The ray goes through the middle of the cube and would leave by the far side too; just
        // one point is expected, on the face towards the eye.
        ASSERT_EQ(pick.count(), 1) << c.part;
        const SoDetail* detail = pick.detail(0, _cube);
        ASSERT_NE(detail, nullptr);
        ASSERT_TRUE(detail->isOfType(SoCubeDetail::getClassTypeId()));
        EXPECT_EQ(static_cast<const SoCubeDetail*>(detail)->getPart(), c.part);
    }
}

// A cube drawn by its second renderer, which nothing else calls.
class NvertCube : public DgCube {
public:
    // The render traversal calls this virtual method, so drawn() reaches the second renderer with
    // nothing else changed.
    void GLRender(SoGLRenderAction* action) override { GLRenderNvertTnone(action); }
};

// The second renderer: all six faces in the state's materials, material 0
// for the front and back, then the left's for the left and right, the
// top's for the top and bottom; tessellated by the complexity.
TEST_F(DgCubeTest, SecondRendererDrawsSixFacesInTheStateMaterials)
{
    const SbColor six[6] = {SbColor(1, 0, 0), SbColor(1, 1, 0), SbColor(0, 1, 0),
                            SbColor(0, 1, 1), SbColor(0, 0, 1), SbColor(1, 0, 1)};
    SoSeparator* root = _scene.root();
    NvertCube* cube = new NvertCube;
    // From here _cube is no longer the node in the scene. The test measures with drawn() and not
    // with bounds(), which applies its action to _cube.
    root->replaceChild(_cube, cube);
    SoLightModel* flat = new SoLightModel;
    // Without lighting the captured colours are the diffuse colours themselves and can be compared
    // with the table.
    flat->model = SoLightModel::BASE_COLOR;
    SoMaterial* material = new SoMaterial;
    SoMaterialBinding* binding = new SoMaterialBinding;
    SoComplexity* complexity = new SoComplexity;
    // Each node goes in just before the opening feedback node, so they keep the order of this list
    // and all precede the cube.
    for (SoNode* n : {static_cast<SoNode*>(flat), static_cast<SoNode*>(material), static_cast<SoNode*>(binding),
                      static_cast<SoNode*>(complexity)})
        root->insertChild(n, root->findChild(_feedback.open()));
    // The colours are the distinct ones expected. The left takes material 2 and the top material
    // 4; with three materials there is no material 4, and only 0 and 2 may show. Four divisions
    // give 6 faces x 16 squares x 2 = 192 triangles, written 6 * 4 * 8.
    struct Case {
        const char* what;
        int materials;
        SoMaterialBinding::Binding binding;
        float complexity;
        int triangles;
        std::vector<SbColor> colors;
    } cases[] = {
        {"per face, one division", 6, SoMaterialBinding::PER_FACE, 0.5f, 12, {six[0], six[2], six[4]}},
        {"per face, four divisions", 6, SoMaterialBinding::PER_FACE, 0.6f, 6 * 4 * 8, {six[0], six[2], six[4]}},
        {"one material", 1, SoMaterialBinding::OVERALL, 0.5f, 12, {six[0]}},
        {"three materials", 3, SoMaterialBinding::PER_FACE, 0.5f, 12, {six[0], six[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        material->diffuseColor.setValues(0, c.materials, six);
        // setValues lengthens the field but does not shorten it, so going from six materials to
        // one needs the explicit count.
        material->diffuseColor.setNum(c.materials);
        binding->value = c.binding;
        complexity->value = c.complexity;
        const SbBox3f box = drawn();
        EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-0.5f, 0.0f, -0.5f)));
        EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(0.5f, 1.0f, 0.5f)));
        EXPECT_EQ(_feedback.count(Kind::POLYGON), c.triangles);
        std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
        // With the number of colours equal and each expected one found below, no other colour,
        // such as the unused yellow, can have been drawn.
        ASSERT_EQ(colors.size(), c.colors.size());
        for (const SbColor& expected : c.colors)
            EXPECT_TRUE(std::any_of(colors.begin(), colors.end(),
                                    [&](const SbColor& seen) { return dgNear(seen, expected, 1e-3f); }))
                << expected[0] << " " << expected[1] << " " << expected[2];
    }
}

}  // namespace
