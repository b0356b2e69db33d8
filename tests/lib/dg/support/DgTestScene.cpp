/*
 * Builds a scene whose root separator holds camera, light model and content in that order, and
 * maps points both ways between world and render. Both mappings ask the camera for its view volume
 * at the render's aspect ratio, so width and height must be the ones given to render(). A separate
 * helper assembles a chart group that can be passed to add().
 */
#include "tests/lib/dg/support/DgTestScene.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgTable.h"

DgTestScene::DgTestScene(float viewHeight, const SbVec3f& eye)
    : _root(new SoSeparator), _camera(new SoOrthographicCamera)
{
    // This reference keeps the root alive; the camera lives as the root's child and needs none of
    // its own.
    _root->ref();
    _root->renderCaching = SoSeparator::OFF;
    _root->boundingBoxCaching = SoSeparator::OFF;
    _camera->position = eye;
    _camera->height = viewHeight;
    _camera->nearDistance = 0.5f;
    _camera->farDistance = 100.0f;
    _root->addChild(_camera);
    SoLightModel* light = new SoLightModel;
    light->model = SoLightModel::BASE_COLOR;
    _root->addChild(light);
}

DgTestScene::~DgTestScene()
{
    _root->unref();
}

void DgTestScene::add(SoNode* node)
{
    _root->addChild(node);
}

bool DgTestScene::render(int width, int height, DgTestImage& image) const
{
    return DgTestOffscreen::render(_root, width, height, image);
}

SbVec2s DgTestScene::pixelOf(const SbVec3f& world, int width, int height) const
{
    const SbViewVolume volume = _camera->getViewVolume(float(width) / float(height));
    SbVec3f screen;
    volume.projectToScreen(world, screen);
    // Screen coordinates run from 0 to 1, so 0.5 across a width of 200 is column 100; the cast
    // drops any fraction.
    return SbVec2s(short(screen[0] * width), short(screen[1] * height));
}

SbVec3f DgTestScene::worldOf(const SbVec3f& window, int width, int height) const
{
    const SbViewVolume volume = _camera->getViewVolume(float(width) / float(height));
    SbMatrix affine, projection;
    volume.getMatrices(affine, projection);
    const SbMatrix toWorld = (affine * projection).inverse();
    // Window coordinates become the -1 to 1 cube that the inverted matrix starts from: x 100 of
    // width 200 gives 0, depth 0 gives -1.
    const SbVec3f ndc(2.0f * window[0] / width - 1.0f, 2.0f * window[1] / height - 1.0f, 2.0f * window[2] - 1.0f);
    SbVec3f world;
    toWorld.multVecMatrix(ndc, world);
    return world;
}

DgTestChart dgTestChart(DvTable* table, const std::vector<DgBar*>& bars, unsigned x, unsigned y, unsigned z,
                        bool withLOD)
{
    DgTestChart c;
    c.group = new SoSeparator;
    c.group->renderCaching = SoSeparator::OFF;
    if (withLOD) {
        c.lod = new DgLOD;
        // Traversal state passes from earlier to later siblings, so this node and the table go in
        // ahead of the chart.
        c.group->addChild(c.lod);
    }
    c.tableNode = new DgTable;
    c.tableNode->tables.setValue(table);
    c.group->addChild(c.tableNode);
    c.chart = new DgScatterChart;
    c.chart->xPosition = x;
    c.chart->yPosition = y;
    c.chart->zPosition = z;
    for (size_t i = 0; i < bars.size(); i++) c.chart->bars.set1Value(int(i), bars[i]);
    c.group->addChild(c.chart);
    return c;
}
