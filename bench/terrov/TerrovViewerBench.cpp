// The viewer's load and re-read, on a display (DISPLAY; a private Xvfb
// works), against the same work done by the libraries without a window.
// The map: 700 regions of 120 vertices, a coarser level of 35, ten double
// columns, heights, a five-value colour scale and both legends.
//  (a) parseFile and operate until the examiner viewer's first frame;
//      baseline: the configuration parsed, outlines and data read, the
//      hierarchy built and its columns computed, a geography node over the
//      same tables rendered once offscreen (EGL). Target: within 2x.
//  (b) rereadData after the data file was rewritten, until the next frame;
//      baseline: the same without the configuration and outline files.
//      Target: within 1.3x.
//  (c) the same re-read of a map of 100,000 regions of 8 vertices (a
//      coarser level of 500, which the viewer shows) against the delimited reader alone reading
//      the same data file, alternated in each iteration: "reader_ratio",
//      target at most 3.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/Xt/SoXt.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Vk/VkMsgApp.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "bench/dv/DvBenchPair.h"
#include "bench/terrov/BenchRegions.h"
#include "terrov/app/AppHolder.h"
#include "terrov/app/TerrovAppDefaults.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/Parser.h"
#include "terrov/parser/ParserHolder.h"
#include "terrov/parser/ParserViewer.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerSettings.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"

namespace {

constexpr int kRenderSize = 600;
constexpr int kValues = 10;

// The map's files in a private folder: regions regions of vertices
// vertices on a grid columns wide, grouped into groups coarser regions.
class BenchMap {
public:
    BenchMap(unsigned regions, unsigned columns, unsigned groups, unsigned vertices)
        : _regions(regions), _columns(columns), _coarse(groups), _vertices(vertices)
    {
        char dir[] = "/tmp/terrovBenchXXXXXX";
        _dir = mkdtemp(dir);
        std::ostringstream fine, coarse, hierarchy;
        hierarchy << "fine\tcoarse\nfine.gfx\tcoarse.gfx\n";
        for (unsigned i = 0; i < _regions; i++) {
            writeRegionOutline(fine, i, _columns, _vertices);
            hierarchy << "r" << i << "\tg" << i * _coarse / _regions << "\n";
        }
        const unsigned perGroup = _regions / _coarse;
        for (unsigned k = 0; k < _coarse; k++) {
            const double x0 = (k * perGroup) % _columns, y0 = (k * perGroup) / _columns;
            coarse << "g" << k << "\tGroup " << k << "\t4\tconcave\t" << x0 << " " << y0 << " "
                   << x0 + 1 << " " << y0 << " " << x0 + 1 << " " << y0 + 1 << " " << x0 << " "
                   << y0 + 1 << "\n";
        }
        write("fine.gfx", fine.str());
        write("coarse.gfx", coarse.str());
        write("map.hierarchy", hierarchy.str());
        writeData(0);
        std::ostringstream config;
        config << "input {\n    file \"" << _dir << "/regions.data\";\n    string name;\n";
        for (int c = 0; c < kValues; c++) config << "    double d" << c << ";\n";
        config << "}\nview map {\n    map objects \"" << _dir << "/map.hierarchy\", level fine;\n"
               << "    height d0, legend on;\n"
               << "    color d1, colors \"red\" \"orange\" \"yellow\" \"green\" \"blue\", "
                  "scale 0 25 50 75 100, legend on;\n"
               << "    title \"bench\";\n}\n";
        _config = write("bench.terrov", config.str());
    }
    ~BenchMap() { std::filesystem::remove_all(_dir); }

    //! Rewrites the data with values of generation g.
    void writeData(unsigned g) const
    {
        std::ostringstream data;
        for (unsigned i = 0; i < _regions; i++) {
            data << "r" << i;
            for (int c = 0; c < kValues; c++) data << "\t" << (i * 7 + c * 13 + g) % 101;
            data << "\n";
        }
        write("regions.data", data.str());
    }
    const std::string& config() const { return _config; }
    std::string dataFile() const { return _dir + "/regions.data"; }

private:
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = _dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    const unsigned _regions, _columns, _coarse, _vertices;
    std::string _dir, _config;
};

BenchMap& benchMap()
{
    static BenchMap map(700, 28, 35, 120);
    return map;
}

BenchMap& largeMap()
{
    static BenchMap map(100000, 400, 500, 8);
    return map;
}

// The application, once; null without a display.
VkMsgApp* app()
{
    static VkMsgApp* application = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!std::getenv("DISPLAY")) return nullptr;
        static char arg0[] = "terrovBench";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        application = new VkMsgApp(kTerrovAppClass, &argc, argv);
        terrovMergeAppDefaults(application->display());
        SoXt::init(application->baseWidget());
        DgInit::init();
    }
    return application;
}

// Runs the event loop until the viewer has drawn more than frames frames.
void untilFrame(TerrovViewer* viewer, unsigned long frames)
{
    XtAppContext context = app()->appContext();
    while (viewer->examinerViewer()->getRenderCount() <= frames) {
        XFlush(app()->display());
        XtAppProcessEvent(context, XtIMAll);
    }
}

// The window a parser serves, without a window: the baseline's.
class BaselineViewer : public ParserViewer {
public:
    TerrovViewerSettings& settings() override { return _settings; }
    void buildGraphics() override {}
    void show() override {}

private:
    TerrovViewerSettings _settings;
};

class BaselineHolder : public ParserHolder {
public:
    void setBasicTitle(const char*) override {}
    void postError(const char* text, const char*) override { std::fprintf(stderr, "%s\n", text); }
    ParserViewer* createViewer(const char*) override
    {
        _viewer.reset(new BaselineViewer);
        return _viewer.get();
    }
    const char* getResource(const char*, const char*) override { return nullptr; }
    VkCallbackObject* monitorFile(const char*, const char*) override { return nullptr; }
    unsigned long addNoEventTimeOut(unsigned long, ParserTimeOutProc, void*) override { return 1; }
    void removeNoEventTimeOut(unsigned long) override {}

private:
    std::unique_ptr<BaselineViewer> _viewer;
};

// A geography node over the hierarchy's current tables, rendered once
// into the current EGL pbuffer (the baselines make one) and read back.
void renderOnce(Parser& parser)
{
    static const uint32_t cacheContext = SoGLCacheContextElement::getUniqueCacheContext();
    CfGeoHierarchy* hierarchy = parser.getGeoHierarchy();
    DvTable *table, *shown;
    DvTableList* gfx;
    unsigned level;
    hierarchy->getCurrentTables(&table, &shown, &gfx, &level);
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    root->addChild(camera);
    root->addChild(new SoDirectionalLight);
    DgGeography* geography = new DgGeography;
    root->addChild(geography);
    geography->setGfxTableList(gfx);
    geography->setDataKeywordsColumn(hierarchy->getDataGfxColumnIndex());
    geography->setDataHeightsColumn(table->findColumnIndex(DvName("d0"), 1));
    geography->setDataTable(table);
    geography->touch();
    const SbViewportRegion region(kRenderSize, kRenderSize);
    camera->viewAll(root, region);
    SoGLRenderAction action(region);
    action.setCacheContext(cacheContext);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    action.apply(root);
    std::vector<unsigned char> pixels(size_t(kRenderSize) * kRenderSize * 3);
    glReadPixels(0, 0, kRenderSize, kRenderSize, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
    root->unref();
}

// A window that has loaded map and drawn its first frame.
AppHolder* loadedHolder(benchmark::State& state, const BenchMap& map)
{
    AppHolder* holder = new AppHolder("appHolder");
    holder->show();
    if (!holder->parseFile(map.config().c_str())) state.SkipWithError("load failed");
    untilFrame(static_cast<TerrovViewer*>(holder->child()), 0);
    return holder;
}

void BM_LoadUntilFirstFrame(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    AppHolder* holder = new AppHolder("appHolder");
    holder->show();
    for (auto _ : state) {
        if (!holder->parseFile(benchMap().config().c_str())) state.SkipWithError("load failed");
        untilFrame(static_cast<TerrovViewer*>(holder->child()), 0);
    }
    delete holder;
}

void BM_LoadBaseline(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    BaselineHolder holder;
    DgTestGLContext context(kRenderSize, kRenderSize);
    for (auto _ : state) {
        Parser parser(&holder);
        if (!parser.parseFile(benchMap().config().c_str(), nullptr) || !parser.operate())
            state.SkipWithError("load failed");
        renderOnce(parser);
    }
}

void BM_ReReadUntilNextFrame(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    AppHolder* holder = loadedHolder(state, benchMap());
    TerrovViewer* viewer = static_cast<TerrovViewer*>(holder->child());
    unsigned generation = 1;
    for (auto _ : state) {
        state.PauseTiming();
        benchMap().writeData(generation++);
        const unsigned long frames = viewer->examinerViewer()->getRenderCount();
        state.ResumeTiming();
        holder->parser()->rereadData();
        untilFrame(viewer, frames);
    }
    benchMap().writeData(0);
    delete holder;
}

void BM_ReReadBaseline(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    BaselineHolder holder;
    DgTestGLContext context(kRenderSize, kRenderSize);
    Parser parser(&holder);
    parser.parseFile(benchMap().config().c_str(), nullptr);
    parser.operate();
    unsigned generation = 1;
    for (auto _ : state) {
        state.PauseTiming();
        benchMap().writeData(generation++);
        state.ResumeTiming();
        if (!parser.operate()) state.SkipWithError("re-read failed");
        renderOnce(parser);
    }
    benchMap().writeData(0);
}

// The data file read as the parser reads it: the declared columns (a
// "string" is an interned text), the whole file at once.
void readData(benchmark::State& state, const std::string& path)
{
    DvFileTableReader* reader = new DvFileTableReader(kValues + 1);
    reader->ref();
    reader->addColumn("name", new DvUniqueStringType);
    for (int c = 0; c < kValues; c++) reader->addColumn(("d" + std::to_string(c)).c_str(), new DvDoubleType);
    reader->setFile(path.c_str());
    DvTable* table = reader->read("bench");
    table->ref();
    if (table->nRows() != 100000) state.SkipWithError("wrong row count");
    table->unref();
    reader->unref();
}

void BM_LargeReReadVsReader(benchmark::State& state)
{
    if (!app()) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    AppHolder* holder = loadedHolder(state, largeMap());
    TerrovViewer* viewer = static_cast<TerrovViewer*>(holder->child());
    unsigned generation = 1;
    DvBenchPair pair(state);
    for (auto _ : state) {
        largeMap().writeData(generation++);
        const unsigned long frames = viewer->examinerViewer()->getRenderCount();
        pair.library([&] {
            holder->parser()->rereadData();
            untilFrame(viewer, frames);
        });
        pair.baseline("reader", [&] { readData(state, largeMap().dataFile()); });
    }
    pair.report();
    largeMap().writeData(0);
    delete holder;
}

}  // namespace

BENCHMARK(BM_LoadUntilFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(6.0);
BENCHMARK(BM_LoadBaseline)->Unit(benchmark::kMillisecond)->MinTime(6.0);
BENCHMARK(BM_ReReadUntilNextFrame)->Unit(benchmark::kMillisecond)->MinTime(6.0);
BENCHMARK(BM_ReReadBaseline)->Unit(benchmark::kMillisecond)->MinTime(6.0);
DV_BENCH_ROUNDS(BM_LargeReReadVsReader, 3, 5);
