// The scene a build makes: the graph's order and nodes, the overlay, the
// object limit and its question, and the defaults for missing heights and
// colours.
#include <gtest/gtest.h>

#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoColorIndex.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkMenuBar.h>
#include <Vk/VkQuestionDialog.h>

#include <cmath>

#include "lib/cf/CfColorList.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dg/nodes/DgLocateHighlight.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/terrov/viewer/ViewerTestFixture.h"

using namespace terrovtest;

namespace {

// Casts child i of group to T after checking it. It uses EXPECT because ASSERT_* can't be used in
// a function that returns a value. An index out of range gives null, before getChild is reached; a
// wrong type is only recorded as a failure, with both the index and the actual type in the
// message.
template <typename T>
T* childAs(SoGroup* group, int i)
{
    EXPECT_LT(i, group->getNumChildren());
    if (i >= group->getNumChildren()) return nullptr;
    EXPECT_TRUE(group->getChild(i)->isOfType(T::getClassTypeId()))
        << "child " << i << " is " << group->getChild(i)->getTypeId().getName().getString();
    return static_cast<T*>(group->getChild(i));
}

// One colour per scale value, so the list needs no random colours added, unlike the five-value
// scale in the colour test below.
const char* kColors = "color c, colors \"red\" \"blue\", scale 0 10;";

}  // namespace

TEST_F(ViewerTest, SceneGraphHasItsNodesInOrder)
{
    GridMap map;
    ASSERT_TRUE(open(map, std::string("height h;\n") + kColors + "\ntitle \"Two squares\";"));
    SoSeparator* root = _viewer->sceneRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->pickCulling.getValue(), SoSeparator::OFF);
    // Fatal, because the indexed accesses below rely on both children being there.
    ASSERT_EQ(root->getNumChildren(), 2);
    childAs<SoEventCallback>(root, 0);
    SoSeparator* plane = childAs<SoSeparator>(root, 1);
    ASSERT_TRUE(plane);
    // Tilt, the two lights (no outlines hierarchy), shape hints, geography.
    ASSERT_EQ(plane->getNumChildren(), 5);
    SbVec3f axis;
    float angle;
    childAs<SoRotation>(plane, 0)->rotation.getValue().getValue(axis, angle);
    // A rotation comes back as an axis and an angle, and the same tilt can be written with either
    // sign of axis. Folding the sign of the axis into the angle makes them equal: axis (-1, 0, 0)
    // with 0.3927 counts as -0.3927, which is -pi/8.
    EXPECT_NEAR(angle * (axis[0] < 0 ? -1 : 1), -M_PI / 8, 1e-6);
    SoDirectionalLight* first = childAs<SoDirectionalLight>(plane, 1);
    SoDirectionalLight* second = childAs<SoDirectionalLight>(plane, 2);
    // The two lights point in exactly opposite directions within the XY plane.
    EXPECT_EQ(first->direction.getValue(), SbVec3f(0.6f, -0.5f, 0));
    EXPECT_EQ(second->direction.getValue(), SbVec3f(-0.6f, 0.5f, 0));
    EXPECT_FLOAT_EQ(first->intensity.getValue(), 0.2f);
    // Called for its checks alone; the returned node isn't needed.
    childAs<SoShapeHints>(plane, 3);
    SoSeparator* geography = childAs<SoSeparator>(plane, 4);
    ASSERT_EQ(geography->getNumChildren(), 1);
    DgLocateHighlight* highlight = childAs<DgLocateHighlight>(geography, 0);
    SoSeparator* content = childAs<SoSeparator>(highlight, 0);
    ASSERT_EQ(content->getNumChildren(), 1);
    DgGeography* node = childAs<DgGeography>(content, 0);
    // Pointer identity matters here: the node that the viewer hands out has to be the one in the
    // scene, not an equal one elsewhere.
    EXPECT_EQ(node, _viewer->geographyNode());
    EXPECT_EQ(node->getDataTable()->nRows(), 2u);

    // The overlay: its camera, white index 1, the message and the title.
    SoSeparator* overlay = _viewer->overlayRoot();
    ASSERT_EQ(overlay->getNumChildren(), 4);
    SoOrthographicCamera* camera = childAs<SoOrthographicCamera>(overlay, 0);
    EXPECT_EQ(camera->position.getValue(), SbVec3f(0, 0, 5));
    // A height of 10 centred on y = 0 shows y from -5 to 5, so the message at 4.8 lies just below
    // the top edge and the title at -4.9 just above the bottom one.
    EXPECT_FLOAT_EQ(camera->height.getValue(), 10);
    EXPECT_EQ(childAs<SoColorIndex>(overlay, 1)->index[0], 1);
    const float ys[] = {4.8f, -4.9f};
    const float sizes[] = {14, 15};
    SoText2* texts[] = {_viewer->messageText(), _viewer->titleText()};
    for (int i = 0; i < 2; i++) {
        SoSeparator* line = childAs<SoSeparator>(overlay, 2 + i);
        ASSERT_EQ(line->getNumChildren(), 3);
        EXPECT_FLOAT_EQ(childAs<SoTranslation>(line, 0)->translation.getValue()[1], ys[i]);
        EXPECT_FLOAT_EQ(childAs<SoFont>(line, 1)->size.getValue(), sizes[i]);
        EXPECT_EQ(line->getChild(2), texts[i]);
    }
    EXPECT_STREQ(_viewer->titleText()->string[0].getString(), "Two squares");
    // The title is drawn in white at the bottom of the map.
    bool white = false;
    // Samples a fine grid of points, given as fractions of the map's width and height, because the
    // strokes of the letters are thin and their exact place depends on the font. The search ends
    // at the first white pixel.
    for (double x = 0.35; x < 0.65 && !white; x += 0.005)
        for (double y = 0.95; y < 0.995 && !white; y += 0.004)
            white = mapPixel(ex(), x, y) == 0xFFFFFF;
    EXPECT_TRUE(white);
}

TEST_F(ViewerTest, OutlinesHierarchyDrawsPaleUnpickableOutlinesWithoutLights)
{
    GridMap map;
    ASSERT_TRUE(open(map, std::string("map outlines \"$DIR/map.hierarchy\";\n") + kColors));
    SoSeparator* plane = static_cast<SoSeparator*>(_viewer->sceneRoot()->getChild(1));
    // Without the two lights the later children move up: shape hints are at 1 and geography at 2,
    // not at 3 and 4 as in the lit scene.
    ASSERT_EQ(plane->getNumChildren(), 3);  // tilt, shape hints, geography: no lights
    SoSeparator* geography = childAs<SoSeparator>(plane, 2);
    // After the first replacement the outlines follow the highlight node.
    ASSERT_EQ(geography->getNumChildren(), 2);
    childAs<DgLocateHighlight>(geography, 0);
    SoSeparator* outlines = childAs<SoSeparator>(geography, 1);
    ASSERT_EQ(outlines->getNumChildren(), 3);
    // The pick style has to come before the outline geometry to apply to it. Picks then pass
    // through the outlines to the regions.
    EXPECT_EQ(childAs<SoPickStyle>(outlines, 0)->style.getValue(), SoPickStyle::UNPICKABLE);
    SoMaterial* material = childAs<SoMaterial>(outlines, 1);
    EXPECT_EQ(material->diffuseColor[0], SbColor(0.9f, 1.0f, 0.75f));
    EXPECT_EQ(material->emissiveColor[0], SbColor(0.5f, 0.5f, 0.5f));
    DgGeography* drawn = childAs<DgGeography>(outlines, 2);
    // The outlines are drawn from geometry alone, with no data rows behind them.
    EXPECT_FALSE(drawn->getDataTable());
}

TEST_F(ViewerTest, LargeFinestLevelOpensAtTheCoarserLevelWithoutAsking)
{
    // 751 fine regions are too many to open with, but the 20 coarse ones are not, so the map
    // starts one level up.
    GridMap map;
    map.nFine = 751;
    map.columns = 30;
    map.nCoarse = 20;
    // The question dialog is shared by the whole program, so one left posted by an earlier test
    // would make the last check fail.
    getTheQuestionDialog()->unpost();
    ASSERT_TRUE(open(map, kColors));
    EXPECT_EQ(_viewer->currentLevel(), 1u);
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 20u);
    EXPECT_FALSE(getTheQuestionDialog()->isPosted());
}

TEST_F(ViewerTest, TooManyObjectsAtTheCoarsestLevelAsk)
{
    // No coarser level is asked for here, so there is nowhere to move up to and the user has to
    // decide.
    GridMap map;
    map.nFine = 800;
    map.columns = 40;
    // Cancel: the map-level advice, and no map.
    answerWhenPosted(getTheQuestionDialog(), false);
    // The answer is arranged beforehand because the question comes up while the map is being
    // opened.
    EXPECT_FALSE(open(map, kColors));
    EXPECT_EQ(lastAnsweredMessage(),
              "The initial scene contains 800 graphical objects, making it slow to visualize and "
              "manipulate.\nDo you wish to continue?");
    EXPECT_FALSE(viewerOf(_holder));
    // The viewer made but never shown goes, and its menus with it.
    EXPECT_FALSE(_holder->madeChild());
    EXPECT_FALSE(_holder->menu()->findNamedItem("adjustPane"));
    // Fatal, since building a std::string from a null message is undefined.
    ASSERT_TRUE(getTheErrorDialog()->lastMessage());
    EXPECT_NE(std::string(getTheErrorDialog()->lastMessage())
                  .find("Consider adding 'map level <level-name>', with an appropriate "
                        "<level-name>\ntaken from line 1 of the .hierarchy file"),
              std::string::npos)
        << getTheErrorDialog()->lastMessage();
    getTheErrorDialog()->unpost();

    // OK: all 800 are drawn.
    answerWhenPosted(getTheQuestionDialog(), true);
    ASSERT_TRUE(open(map, kColors));
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 800u);
    // Counts the drawn children as well as the rows, so that a region with data but no shape would
    // be noticed.
    EXPECT_EQ(static_cast<DgGeography*>(_viewer->geographyNode())->getChildren()->getLength(), 800);
}

TEST_F(ViewerTest, WithoutHeightOrColourVariable)
{
    GridMap map;
    ASSERT_TRUE(open(map, "title \"flat\";"));
    EXPECT_TRUE(_viewer->summArray().empty());
    EXPECT_STREQ(_viewer->summTitle(), "No Heights:");
    DgGeography* node = static_cast<DgGeography*>(_viewer->geographyNode());
    DvTable* viewed = _viewer->viewedDataTable();
    // The geography draws from the viewed table, so the columns looked up below are the ones that
    // the scene uses.
    EXPECT_EQ(node->getDataTable(), viewed);
    // Every object shows its random colour; there is no height column.
    EXPECT_NE(viewed->findColumnIndex(DvName("%randomColors%"), 1), DV_SEARCH_NO_MATCH);
    EXPECT_EQ(viewed->findColumnIndex(DvName("%normalizedHeights%"), 1), DV_SEARCH_NO_MATCH);
    EXPECT_EQ(_viewer->settings().heightInfo()._mapHeight, 0.0);
}

TEST_F(ViewerTest, TwoColoursForFiveScaleValuesGetThreeRandomOnes)
{
    GridMap map;
    ASSERT_TRUE(open(map, "color c, colors \"red\" \"blue\", scale 0 1 2 3 4;"));
    CfColorList* colors = _viewer->settings().colorInfo()._colorList;
    // Two given colours plus three added ones make one for each of the five scale values. The
    // added ones are random, so only their number can be checked; the given ones must keep places
    // 0 and 1.
    ASSERT_EQ(colors->getNumColors(), 5u);
    int packed;
    // The colour comes back packed as 0xRRGGBB, red in the high byte.
    colors->getColor(0, packed);
    EXPECT_EQ(packed, 0xFF0000);
    colors->getColor(1, packed);
    EXPECT_EQ(packed, 0x0000FF);
}

// The viewer's camera is made for the empty skeleton; the map itself opens
// framed whole, as View All frames it, and Home goes back there. A camera
// left at the skeleton's framing has its focal point far from the map, so
// that the first drag flings the map away.
TEST_F(ViewerTest, MapOpensFramedAsViewAllFramesIt)
{
    // The sizes give grids of different shapes: 2 regions in part of one row, 16 as 4 by 4, and
    // 600 as 20 rows of 30.
    for (unsigned n : {2u, 16u, 600u}) {
        SCOPED_TRACE(n);
        GridMap map;
        map.nFine = n;
        map.columns = n == 600 ? 30 : 4;
        ASSERT_TRUE(open(map, std::string("height h;\n") + kColors));
        SoCamera* camera = ex()->getCamera();
        ASSERT_TRUE(camera);
        // Position and focal distance are copied before viewAll overwrites the camera's own
        // fields, which then serve as the reference.
        const SbVec3f position = camera->position.getValue();
        const float focal = camera->focalDistance.getValue();
        ex()->viewAll();
        // The tolerance is a thousandth of the framed focal distance, so it grows with the map: at
        // a distance of 20 it is 0.02.
        const float tolerance = 1e-3f * camera->focalDistance.getValue();
        EXPECT_NEAR(focal, camera->focalDistance.getValue(), tolerance);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(position[i], camera->position.getValue()[i], tolerance) << i;
        // Home is the opening view.
        camera->position.setValue(position + SbVec3f(5, 5, 5));
        // The camera was moved away first, so this passes only if the home position was stored
        // after the map was framed, not at the skeleton's framing.
        ex()->resetToHomePosition();
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(position[i], camera->position.getValue()[i], tolerance) << i;
        // Each size needs a new window, whose camera starts from the empty skeleton again.
        // Clearing the pointer keeps the deleted window from being used by the next round.
        delete _holder;
        _holder = nullptr;
    }
}
