// The splat, pie and cake nodes in scene files: set-up instances written
// and read back with equal fields, and shapes read from a file drawing on
// their own (a splat grey, opaque and facing +z before any owner sets it).
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include "lib/dg/nodes/DgCake.h"
#include "lib/dg/nodes/DgCakeBar.h"
#include "lib/dg/nodes/DgPie.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "lib/dg/nodes/DgSimplePie.h"
#include "lib/dg/nodes/DgSplatBar.h"
#include "lib/dg/nodes/DgSplatConstant.h"
#include "lib/dg/nodes/DgSplatGaussian.h"
#include "lib/dg/nodes/DgSplatLinear.h"
#include "lib/dg/nodes/DgSplatTexture.h"
#include "tests/lib/dg/support/DgTestSceneText.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// One instance of every class, each field away from its default.
std::vector<SoNode*> setUpNodes()
{
    DgSplatBar* splat = new DgSplatBar;
    splat->colors = "color";
    splat->opacities = "opacity";
    splat->size = 2;
    splat->opacityScale = 0.5f;
    DgPieBar* pie = new DgPieBar;
    pie->slices = "parts";
    pie->radii = "radius";
    pie->heights = "height";
    pie->labels = "name";
    pie->offset.setValue(1, 2, 3);
    pie->scale = 2;
    // The temporary vector lives until the end of this statement, which is enough because
    // setValues copies the numbers into the field.
    pie->LODThresholds.setValues(0, 3, std::vector<float>{10, 20, 30}.data());
    DgCakeBar* cake = new DgCakeBar;
    cake->heights = "height";
    cake->slices = "parts";
    cake->labels = "name";
    cake->offset.setValue(0, 1, 0);
    cake->scale = 3;
    cake->length = 4;
    cake->width = 5;
    std::vector<SoNode*> nodes = {splat, pie, cake};
    // The four splat shapes share their fields through DgSplat, so one loop over base pointers
    // sets all of them up.
    for (DgSplat* kind : std::initializer_list<DgSplat*>{new DgSplatConstant, new DgSplatLinear, new DgSplatGaussian,
                                                         new DgSplatTexture}) {
        kind->radius = 0.5f;
        kind->position.setValue(1, 2, 3);
        nodes.push_back(kind);
    }
    DgPie* plain = new DgPie;
    plain->slices.setValues(0, 3, std::vector<float>{1, 2, 3}.data());
    plain->height = 2;
    plain->radius = 1;
    DgSimplePie* simple = new DgSimplePie;
    simple->slices.setValues(0, 2, std::vector<float>{4, 5}.data());
    simple->position.setValue(1, 1, 1);
    simple->complexity = 0.5f;
    DgCake* shape = new DgCake;
    shape->slices.setValues(0, 2, std::vector<float>{0.25f, 0.75f}.data());
    shape->length = 3;
    shape->width = 2;
    shape->height = 4;
    shape->position.setValue(-1, 0, 1);
    nodes.insert(nodes.end(), {plain, simple, shape});
    // The nodes are returned without a reference; the caller must ref each one before use and
    // unref it when done.
    return nodes;
}

class DgSplatPieSceneFileTest : public DgChartTest {};

TEST_F(DgSplatPieSceneFileTest, SetUpInstancesReadBackWithEqualFields)
{
    // Each node makes a full round trip on its own: written to text, read back, then compared by
    // type and by field. The reference taken here keeps the node alive until the comparison is
    // over.
    for (SoNode* node : setUpNodes()) {
        SCOPED_TRACE(node->getTypeId().getName().getString());
        node->ref();
        const std::string text = dgTestWriteScene(node);
        SoSeparator* back = dgTestReadScene(text);
        ASSERT_NE(back, nullptr) << text;
        back->ref();
        // The reader wraps what it finds in a separator, so a single written node must come back
        // as its only child. This is asserted because getChild(0) is used right after.
        ASSERT_EQ(back->getNumChildren(), 1) << text;
        EXPECT_EQ(back->getChild(0)->getTypeId(), node->getTypeId());
        // An empty string means that no field differs; otherwise the helper's text and the written
        // scene appear in the failure message.
        EXPECT_EQ(dgTestFieldDifference(node, back->getChild(0)), "") << text;
        back->unref();
        node->unref();
    }
}

TEST_F(DgSplatPieSceneFileTest, ShapesReadFromAFileDrawOnTheirOwn)
{
    // The material ahead of the splat has red as its first colour, so a splat that took its colour
    // from the traversal state would show up as not grey.
    const char* text =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  Material { diffuseColor [ 1 0 0, 0 1 0, 0 0 1 ] }\n"
        "  DgSplatLinear { radius 1 position -4 0 0 }\n"
        "  DgPie { slices [ 1, 1 ] radius 1 }\n"
        "}\n";
    SoSeparator* read = dgTestReadScene(text);
    ASSERT_NE(read, nullptr);
    DgTestScene scene(10.0f);
    DgTestFeedback feedback;
    // Only primitives drawn between the open and close nodes are captured, so the shapes must be
    // added between them.
    scene.add(feedback.open());
    scene.add(read);
    scene.add(feedback.close());
    DgTestImage image;
    ASSERT_TRUE(scene.render(100, 100, image));
    int fan = 0, pie = 0;
    for (const DgTestFeedbackPrimitive& p : feedback.primitives())
        for (const DgTestFeedbackVertex& v : p.vertices) {
            // The size given here must equal the rendered size, or the window positions map back
            // to wrong world positions.
            const SbVec3f at = scene.worldOf(v.window, 100, 100);
            // The splat is centred at x -4 and the pie has no position set, so x -2 separates
            // their vertices.
            if (at[0] < -2.0f) {
                // The splat: grey, opaque at its centre, flat in z.
                fan++;
                EXPECT_TRUE(dgNear(v.color, SbVec3f(0.2f, 0.2f, 0.2f)));
                if (dgNear(at, SbVec3f(-4, 0, 0))) {
                    EXPECT_FLOAT_EQ(v.alpha, 1.0f);
                } else {
                    EXPECT_NEAR(at[2], 0, 1e-3);
                }
            } else {
                pie++;
            }
        }
    // Feedback repeats shared vertices in each triangle: six triangles of three vertices give 18,
    // with the centre counted six times.
    EXPECT_EQ(fan, 6 * 3);
    EXPECT_GT(pie, 0);
}

}  // namespace
