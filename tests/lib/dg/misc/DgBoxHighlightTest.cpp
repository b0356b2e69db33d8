// The box highlight render action: with nothing selected it draws exactly
// what the plain render action draws; a selection adds a wire box in the
// box colour around each selected object and changes nothing else.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/SoPath.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstring>

#include "lib/dg/misc/DgBoxHighlightRenderAction.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"

namespace {

constexpr int kSize = 100;

class DgBoxHighlightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        _haveGl = DgTestOffscreen::init();
        dgMiscTestInit();
        DgBoxHighlightRenderAction::initClass();
    }
    void SetUp() override
    {
        if (!_haveGl) GTEST_SKIP() << "no EGL offscreen rendering";
        // A 10 x 10 view: a green cube left of the centre, a blue one right.
        _root = new SoSeparator;
        _root->ref();
        SoOrthographicCamera* camera = new SoOrthographicCamera;
        camera->position.setValue(0.0f, 0.0f, 10.0f);
        camera->height = 10.0f;
        _root->addChild(camera);
        SoLightModel* light = new SoLightModel;
        light->model = SoLightModel::BASE_COLOR;
        _root->addChild(light);
        _selection = new SoSelection;
        _selection->policy = SoSelection::SHIFT;
        _root->addChild(_selection);
        _left = addCube(-2.5f, 0.0f, 1.0f, 0.0f);
        _right = addCube(2.5f, 0.0f, 0.0f, 1.0f);
    }
    // Selects node the way a pick does: by a path from the root.
    void select(SoNode* node)
    {
        SoPath* path = new SoPath(_root);
        path->ref();
        path->append(_selection);
        path->append(node);
        _selection->select(path);
        path->unref();
    }

    void TearDown() override
    {
        if (_root) _root->unref();
    }

    SoSeparator* addCube(float x, float r, float g, float b)
    {
        SoSeparator* sep = new SoSeparator;
        SoTranslation* t = new SoTranslation;
        t->translation.setValue(x, 0.0f, 0.0f);
        SoBaseColor* color = new SoBaseColor;
        color->rgb.setValue(r, g, b);
        sep->addChild(t);
        sep->addChild(color);
        sep->addChild(new SoCube);  // 2 x 2 x 2
        _selection->addChild(sep);
        return sep;
    }

    static void doApply(SoGLRenderAction* a, SoNode* n) { a->apply(n); }
    static void doApply(SoGLRenderAction* a, SoPath* p) { a->apply(p); }
    static void doApply(SoGLRenderAction* a, SoPathList* l) { a->apply(*l); }

    // Renders straight into a current pbuffer: the offscreen renderer clears
    // at the start of every apply, which would wipe the scene under the box.
    template <class Target>
    static DgTestImage render(SoGLRenderAction* action, Target* root)
    {
        DgTestImage image;
        DgTestGLContext context(kSize, kSize);
        if (!context.isValid()) return image;
        SoGLRenderAction plain(SbViewportRegion(kSize, kSize));
        if (!action) action = &plain;
        action->setViewportRegion(SbViewportRegion(kSize, kSize));
        action->setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        doApply(action, root);
        glFinish();
        image.width = image.height = kSize;
        image.rgb.resize(kSize * kSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, image.rgb.data());
        return image;
    }

    // Pixels that differ, and whether every one lies in [x0, x1] x [y0, y1].
    static int diff(const DgTestImage& a, const DgTestImage& b, int x0, int x1, int y0, int y1,
                    bool& inside)
    {
        int n = 0;
        inside = true;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                if (a.at(x, y) != b.at(x, y)) {
                    n++;
                    if (x < x0 || x > x1 || y < y0 || y > y1) inside = false;
                }
        return n;
    }

    static bool _haveGl;
    SoSeparator* _root = nullptr;
    SoSelection* _selection = nullptr;
    SoSeparator* _left = nullptr;
    SoSeparator* _right = nullptr;
};
bool DgBoxHighlightTest::_haveGl = false;

TEST_F(DgBoxHighlightTest, NothingSelectedEqualsPlainRender)
{
    DgBoxHighlightRenderAction action(SbViewportRegion(kSize, kSize));
    DgTestImage plain = render(nullptr, _root);
    DgTestImage boxed = render(&action, _root);
    ASSERT_EQ(plain.width, kSize);
    ASSERT_EQ(boxed.width, kSize);
    EXPECT_GT(plain.count(0x00ff00), 300);
    EXPECT_EQ(plain.rgb, boxed.rgb);
    EXPECT_EQ(boxed.count(0xff0000), 0);

    // A path or a path list draws no boxes even with a selection.
    select(_left);
    SoPath* path = new SoPath(_root);
    path->ref();
    path->append(_selection);
    path->append(_left);
    DgTestImage viaNode = render(&action, _root);
    EXPECT_GT(viaNode.count(0xff0000), 0);  // a node apply does draw the box
    DgTestImage onlyPath = render(&action, path);
    EXPECT_GT(onlyPath.count(0x00ff00), 300);
    EXPECT_EQ(onlyPath.count(0xff0000), 0);
    SoPathList list;
    list.append(path);
    DgTestImage onlyList = render(&action, &list);
    EXPECT_GT(onlyList.count(0x00ff00), 300);
    EXPECT_EQ(onlyList.count(0xff0000), 0);
    path->unref();
}

TEST_F(DgBoxHighlightTest, SelectedObjectsGetABoxAroundThem)
{
    DgTestImage plain = render(nullptr, _root);
    DgBoxHighlightRenderAction action(SbViewportRegion(kSize, kSize));
    select(_left);
    DgTestImage one = render(&action, _root);
    // The left cube spans pixels 15..35 across and 40..60 up; its box lines
    // are 3 wide.
    bool inside = false;
    int changed = diff(plain, one, 11, 39, 36, 64, inside);
    EXPECT_GT(changed, 100);
    EXPECT_TRUE(inside);
    EXPECT_EQ(one.count(0xff0000), changed);

    // Two selected objects: two boxes, in the colour set.
    action.setColor(SbColor(1.0f, 1.0f, 0.0f));
    action.setLineWidth(1.0f);
    select(_right);
    DgTestImage two = render(&action, _root);
    EXPECT_EQ(two.count(0xff0000), 0);
    int yellow = two.count(0xffff00);
    EXPECT_GT(yellow, 2 * 60);
    int leftYellow = 0;
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < 50; x++)
            if (two.at(x, y) == 0xffff00) leftYellow++;
    EXPECT_GT(leftYellow, 60);
    EXPECT_GT(yellow - leftYellow, 60);
    EXPECT_LT(yellow, changed);  // thinner lines
}

TEST_F(DgBoxHighlightTest, SettingsAndBoxGeometry)
{
    DgBoxHighlightRenderAction action;
    EXPECT_EQ(action.getColor(), SbColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(action.getLinePattern(), 0xffff);
    EXPECT_EQ(action.getLineWidth(), 3.0f);
    action.setLinePattern(0xf0f0);
    action.setLineWidth(2.0f);
    EXPECT_EQ(action.getLinePattern(), 0xf0f0);
    EXPECT_EQ(action.getLineWidth(), 2.0f);

    // An empty group has an empty box and is not drawn: same as plain.
    SoSeparator* empty = new SoSeparator;
    _selection->addChild(empty);
    select(empty);
    DgTestImage plain = render(nullptr, _root);
    DgBoxHighlightRenderAction boxes(SbViewportRegion(kSize, kSize));
    EXPECT_EQ(render(&boxes, _root).rgb, plain.rgb);
}

}  // namespace
