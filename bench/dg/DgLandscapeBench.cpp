// The hierarchy landscape's speed over 111,111 tables (branching 10, five
// levels below the root) with a graph-base template and every level shown:
// generation against making the same copies and measuring each once under
// a table and a summary node; a frame whose view holds about 1% of the
// leaves, and one holding the whole tree, against one separator drawing
// every copy under its translation and x scale; the labels' own cost; and
// a layout alone against a bare walk of the hierarchy.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <chrono>
#include <vector>

#include "bench/dg/DgBenchScene.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgGraphBase.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableRow.h"
#include "tests/lib/dg/support/DgTestHierarchy.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"

namespace {

constexpr int kWidth = kDgBenchWidth, kHeight = kDgBenchHeight;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

DvHierarchy* hierarchy()
{
    static DvHierarchy* h = [] {
        DgTestHierarchySpec spec;
        spec.branching = 10;
        spec.levels = 5;
        DvHierarchy* made = dgTestHierarchy(spec);
        made->ref();
        return made;
    }();
    return h;
}

DgGraphBase* graphic()
{
    DgGraphBase* g = new DgGraphBase;
    g->heights = 0;
    g->colors = 1;
    g->margin = 0.8f;
    return g;
}

DgNewHierarchy* landscape(bool labels)
{
    DgNewHierarchy* land = new DgNewHierarchy;
    land->rootTemplate = graphic();
    land->hierarchy.setValue(hierarchy());
    if (!labels) land->labelLODThreshold = 0.0f;
    return land;
}

void generate(SoNode* node)
{
    SoGetBoundingBoxAction action(SbViewportRegion(kWidth, kHeight));
    action.apply(node);
}

void noVisit(DvHierarchy*, DvHierarchyTable*, void*, void*) {}

// (a) Generation against the same copies, each measured once.
void BM_GenerationAgainstCopiesMeasured(benchmark::State& state)
{
    DgInit::init();
    DvHierarchy* h = hierarchy();
    const std::vector<DvHierarchyTable*> tables = dgTestTables(h);
    // Both runs fill and empty the heap the same way: the first of them in
    // a process would pay for growing it.
    auto generationRun = [&] {
        DgNewHierarchy* land = landscape(false);
        land->ref();
        const Clock::time_point start = Clock::now();
        generate(land);
        const double seconds = since(start);
        land->unref();
        return seconds;
    };
    auto loopRun = [&] {
        SoNode* model = graphic();
        model->ref();
        const Clock::time_point start = Clock::now();
        SoGetBoundingBoxAction action(SbViewportRegion{});
        SoSeparator* group = new SoSeparator;
        group->ref();
        DgTable* table = new DgTable;
        DgTableSummary* summary = new DgTableSummary;
        group->addChild(table);
        group->addChild(summary);
        DvTableRow row(h->getSummaryTable(), 0);
        std::vector<SoNode*> copies;
        copies.reserve(tables.size());
        for (DvHierarchyTable* t : tables) {
            SoNode* copy = model->copy(FALSE);
            copy->ref();
            copies.push_back(copy);
            table->tables.setValue(h->getDataTables()->getTable(t->hierarchyIndex()));
            row.setRow(t->hierarchyIndex());
            summary->tableSummary.setValue(&row);
            group->addChild(copy);
            action.apply(group);
            group->removeChild(2);
        }
        const double seconds = since(start);
        for (SoNode* copy : copies) copy->unref();
        group->unref();
        model->unref();
        return seconds;
    };
    generationRun();
    loopRun();
    double generation = 0, loop = 0;
    for (auto _ : state) {
        generation += generationRun();
        loop += loopRun();
    }
    const double n = double(state.iterations());
    state.counters["tables"] = double(tables.size());
    state.counters["generation_s"] = generation / n;
    state.counters["copies_measured_s"] = loop / n;
    state.counters["generation_vs_loop"] = generation / loop;
}
BENCHMARK(BM_GenerationAgainstCopiesMeasured)->Unit(benchmark::kSecond)->Iterations(2);

// A view from above of x in [-w/2, w/2] over every level.
SoSeparator* viewFromAbove(SoNode* content, float width, float depth, SoOrthographicCamera** cameraOut)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->renderCaching = SoSeparator::OFF;
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0.0f, 100.0f, -depth / 2);
    camera->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -float(M_PI) / 2));
    camera->height = width * kHeight / kWidth;
    camera->nearDistance = 1.0f;
    camera->farDistance = 300.0f;
    root->addChild(camera);
    SoLightModel* light = new SoLightModel;
    light->model = SoLightModel::BASE_COLOR;
    root->addChild(light);
    root->addChild(content);
    if (cameraOut) *cameraOut = camera;
    return root;
}

// Every copy under its translation and x scale, as the landscape places them.
SoSeparator* plainCopies(DgNewHierarchy* land)
{
    SoSeparator* all = new SoSeparator;
    all->renderCaching = SoSeparator::OFF;
    const float d = land->getVisibleDepth();
    for (DvHierarchyTable* t : dgTestTables(hierarchy())) {
        SoSeparator* one = new SoSeparator;
        one->renderCaching = SoSeparator::OFF;
        SoTranslation* at = new SoTranslation;
        at->translation.setValue(land->getXpos(t, d), 0.0f, land->getZPosition(t->depth()));
        one->addChild(at);
        SoScale* scale = new SoScale;
        scale->scaleFactor.setValue(land->getXScale(t->depth()), 1.0f, 1.0f);
        one->addChild(scale);
        one->addChild(land->getNodeInfo(t)->_graphic);
        all->addChild(one);
    }
    return all;
}

// (b) Frames over about 1% of the leaves (arg 0) and the whole tree (arg
// 1) against the plain separator of every copy; labels off, and on for
// their own cost.
void BM_FrameAgainstEveryCopyDrawn(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    DgNewHierarchy* land = landscape(false);
    land->ref();
    generate(land);
    const float fullWidth = land->getFullWidth(hierarchy()->getRoot()->hierarchyIndex(), land->getVisibleDepth());
    const float depth = 5 * land->getLevelStep();
    const float width = state.range(0) == 0 ? 0.01f * fullWidth : 1.05f * fullWidth;
    SoOrthographicCamera* camera = nullptr;
    SoSeparator* landRoot = viewFromAbove(land, width, depth, &camera);
    land->setCamera(camera);
    SoSeparator* plainRoot = viewFromAbove(plainCopies(land), width, depth, nullptr);
    DgNewHierarchy* labelled = landscape(true);
    labelled->ref();
    SoSeparator* labelRoot = viewFromAbove(labelled, width, depth, &camera);
    labelled->setCamera(camera);

    SoGLRenderAction action(SbViewportRegion(kWidth, kHeight));
    action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    for (SoSeparator* root : {landRoot, plainRoot, labelRoot}) dgBenchDrawSeconds(action, root);
    double landTime = 0, plainTime = 0, labelTime = 0;
    for (auto _ : state) {
        landTime += dgBenchDrawSeconds(action, landRoot);
        plainTime += dgBenchDrawSeconds(action, plainRoot);
        labelTime += dgBenchDrawSeconds(action, labelRoot);
    }
    const double n = double(state.iterations());
    state.counters["landscape_ms"] = 1000.0 * landTime / n;
    state.counters["every_copy_ms"] = 1000.0 * plainTime / n;
    state.counters["landscape_vs_every_copy"] = landTime / plainTime;
    state.counters["labels_ms"] = 1000.0 * (labelTime - landTime) / n;
    dgBenchDrawSeconds(action, landRoot);
    state.counters["landscape_pixels"] = dgBenchCoveredPixels();
    landRoot->unref();
    plainRoot->unref();
    labelRoot->unref();
    land->unref();
    labelled->unref();
}
BENCHMARK(BM_FrameAgainstEveryCopyDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// (c) A layout alone against a walk of the hierarchy with empty callbacks.
void BM_LayoutAgainstBareWalk(benchmark::State& state)
{
    DgInit::init();
    DgNewHierarchy* land = landscape(false);
    land->ref();
    generate(land);
    double layout = 0, walk = 0;
    float margin = 1.0f;
    for (auto _ : state) {
        margin = margin == 1.0f ? 1.5f : 1.0f;
        land->rootLeafMargin = margin;
        Clock::time_point start = Clock::now();
        generate(land);
        layout += since(start);
        start = Clock::now();
        hierarchy()->traverse(noVisit, noVisit, nullptr);
        walk += since(start);
    }
    const double n = double(state.iterations());
    state.counters["layout_ms"] = 1000.0 * layout / n;
    state.counters["walk_ms"] = 1000.0 * walk / n;
    state.counters["layout_vs_walk"] = layout / walk;
    land->unref();
}
BENCHMARK(BM_LayoutAgainstBareWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
