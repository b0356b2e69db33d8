// The world example's speed: its 177 countries (287 polygons) read and
// built by the geography node with heights, then drawn offscreen at
// 1024x768 from a tilted view (frames per second). The generated map of
// DgGeographyBench.cpp in the same binary is the scale to read them by.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "tests/examples/world/WorldExample.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

// Times two things about one scene node: building it from the data files, and drawing it. Both
// benchmarks set up the offscreen support and the node class first, then get the node from
// worldGeography(), which hands over a reference the caller must drop. The build benchmark repeats
// this in its timed loop, release included; the draw benchmark does it once and times whole frames
// with drawSeconds().
constexpr int kWidth = 1024, kHeight = 768;

// The countries with heights from their population (0..0.1) and one grey.
DgGeography* worldGeography()
{
    // Two passes over the rows, since each height is a share of the tallest population and that is
    // known only after the first.
    WorldReportTrap trap;
    DvTable* data = readWorldData();
    double tallest = 0;
    for (unsigned r = 0; r < data->nRows(); r++) {
        const double p = worldCellNumber(data, kWorldPopulation, r);
        if (!std::isnan(p) && p > tallest) tallest = p;
    }
    std::vector<DgTestDataRow> rows;
    for (unsigned r = 0; r < data->nRows(); r++) {
        DgTestDataRow row;
        row.keyword = worldCellText(data, kWorldCode, r);
        const double p = worldCellNumber(data, kWorldPopulation, r);
        // A population equal to tallest gives 0.1 and half of it 0.05; a missing one arrives as
        // NaN and becomes the null, not a height of 0.
        row.height = std::isnan(p) ? kDgTestNull : p / tallest * 0.1;
        rows.push_back(row);
    }
    data->unref();
    DvTableList* outlines = new DvTableList;
    DvTable* gfx = readWorldOutlines("countries.gfx");
    outlines->addTable(gfx);
    gfx->unref();
    DgGeography* geo = new DgGeography;
    geo->ref();
    geo->setGfxTableList(outlines);
    geo->setDataKeywordsColumn(0);
    geo->setDataColorsColumn(2);
    geo->setDataHeightsColumn(1);
    geo->setDataTable(dgTestDataTable(rows));
    geo->touch();
    return geo;
}

double drawSeconds(SoGLRenderAction& action, SoNode* root)
{
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    action.apply(root);
    // Waits until GL has finished the frame; without it the clock could stop with commands still
    // queued.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_WorldBuild(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgGeography::initClass();
    for (auto _ : state) {
        DgGeography* geo = worldGeography();
        benchmark::DoNotOptimize(geo->getChildren()->getLength());
        geo->unref();
    }
}
BENCHMARK(BM_WorldBuild)->Unit(benchmark::kMillisecond);

void BM_WorldDraw(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgGeography::initClass();
    // Made before the first GL call and before the scene, so it still exists when root is released
    // at the end.
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    // Set before pointAt(), which turns the camera from its current position: here 45 degrees down
    // at the origin, about 1.27 away, between the near and far planes.
    camera->position.setValue(0.0f, -0.9f, 0.9f);
    camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, 1));
    camera->nearDistance = 0.1f;
    camera->farDistance = 10.0f;
    root->addChild(camera);
    root->addChild(new SoDirectionalLight);
    DgGeography* geo = worldGeography();
    root->addChild(geo);
    // The separator holds its own reference now, so the node goes when root is released.
    geo->unref();

    SoGLRenderAction action(SbViewportRegion(kWidth, kHeight));
    action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    for (int i = 0; i < 3; i++) drawSeconds(action, root);  // normals, caches
    double seconds = 0;
    for (auto _ : state) seconds += drawSeconds(action, root);
    state.counters["fps"] = double(state.iterations()) / seconds;
    root->unref();
}
BENCHMARK(BM_WorldDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
