// The grid charts, layouts and shape sets against plain baselines in the
// same binary: one ray pick through a 500 x 500 filled chart of cube
// glyphs against the same pick through a scatter chart over the same rows
// and positions (which tries every row); a spherical layout's positions of
// 1,000,000 rows against a plain loop computing the same doubles; and
// 100,000 cube-set rows drawn against the same quads as one face set,
// under each of the toolkit's caching settings.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/dg/DgBenchScene.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/Dg2dFilledChart.h"
#include "lib/dg/nodes/DgCubeBar.h"
#include "lib/dg/nodes/DgCubeSet.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgRectangularLayout.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgSphericalLayout.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dm/DmDataType.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

constexpr int kWidth = kDgBenchWidth, kHeight = kDgBenchHeight;

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A level-of-detail node, a table node over table and the content.
SoSeparator* charted(DvTable* table, SoNode* content)
{
    SoSeparator* sep = new SoSeparator;
    sep->addChild(new DgLOD);
    DgTable* tables = new DgTable;
    tables->tables.setValue(table);
    sep->addChild(tables);
    sep->addChild(content);
    return sep;
}

// ---- picking a filled chart ----

constexpr int kSide = 500;  // 250,000 rows

// The rows where the filled chart (unit cells) stands them, as columns.
DvTable* gridRows()
{
    std::vector<float> x, y, z, size;
    std::vector<std::array<float, 3>> color;
    for (int r = 0; r < kSide * kSide; r++) {
        x.push_back(float(r % kSide) - (kSide - 1) / 2.0f);
        y.push_back(0.0f);
        z.push_back((kSide - 1) / 2.0f - float(r / kSide));
        size.push_back(0.512f);  // edge 0.8
        color.push_back({1.0f, float(r % 7) / 6.0f, 0.5f});
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z),
                        dgTestFloats("size", size), dgTestColors("color", color)});
}

DgCubeBar* cubeGlyph()
{
    DgCubeBar* bar = new DgCubeBar;
    bar->sizes = "size";
    bar->colors = "color";
    return bar;
}

// One ray straight down the middle grid column, from the grid's +z side:
// the filled chart walks the cells it crosses and stops at the first hit.
void BM_PickFilledChartAgainstScatterChart(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DvTable* table = gridRows();
    table->ref();
    Dg2dFilledChart* filled = new Dg2dFilledChart;
    filled->gridSize.setValue(1, 1);
    filled->bars.setValue(cubeGlyph());
    DgScatterChart* scatter = new DgScatterChart;
    scatter->xPosition = 0;
    scatter->yPosition = 1;
    scatter->zPosition = 2;
    scatter->bars.setValue(cubeGlyph());
    const SbVec3f centre(0.5f, 0.0f, 0.0f);
    SoSeparator* filledRoot = dgBenchScene(charted(table, filled), SoSeparator::AUTO, 10.0f, centre);
    SoSeparator* scatterRoot = dgBenchScene(charted(table, scatter), SoSeparator::AUTO, 10.0f, centre);
    SoRayPickAction pick(SbViewportRegion(kWidth, kHeight));
    pick.setPoint(SbVec2s(kWidth / 2, kHeight / 2));
    int filledRow = -1, scatterRow = -1;
    auto row = [&] {
        const SoPickedPoint* p = pick.getPickedPoint();
        return p ? int(p->getPoint()[2] * 1000) : -1;
    };
    // Warm both (the scatter chart builds its positions once).
    pick.apply(filledRoot);
    pick.apply(scatterRoot);
    double filledTime = 0, scatterTime = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pick.apply(filledRoot);
        filledTime += seconds(start);
        filledRow = row();
        start = std::chrono::steady_clock::now();
        pick.apply(scatterRoot);
        scatterTime += seconds(start);
        scatterRow = row();
    }
    const double n = double(state.iterations());
    state.counters["same_hit"] = filledRow >= 0 && filledRow == scatterRow;
    state.counters["filled_pick_ms"] = 1000.0 * filledTime / n;
    state.counters["scatter_pick_ms"] = 1000.0 * scatterTime / n;
    state.counters["filled_vs_scatter_time"] = filledTime / scatterTime;
    filledRoot->unref();
    scatterRoot->unref();
    table->unref();
}
BENCHMARK(BM_PickFilledChartAgainstScatterChart)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- spherical positions ----

constexpr unsigned kLayoutRows = 1000000;

DvColumn* numbers(const char* name, const std::vector<double>& values)
{
    DvArrayColumnStorage* storage = new DvArrayColumnStorage(new DmDataType, unsigned(values.size()), nullptr);
    for (unsigned i = 0; i < values.size(); i++) *static_cast<double*>(storage->datap(i)) = values[i];
    return new DvColumn(DvName(name), storage);
}

void BM_SphericalPositionsAgainstAPlainLoop(benchmark::State& state)
{
    DgInit::init();
    std::vector<double> r(kLayoutRows), lat(kLayoutRows), lon(kLayoutRows);
    for (unsigned i = 0; i < kLayoutRows; i++) {
        r[i] = 1.0 + (i % 100);
        lat[i] = -1.5 + 3.0 * (i % 997) / 997.0;
        lon[i] = 6.28 * (i % 1009) / 1009.0;
    }
    DvTable* table = DvTable::create(DvName(), 3);
    table->ref();
    table->addColumn(numbers("r", r));
    table->addColumn(numbers("lat", lat));
    table->addColumn(numbers("lon", lon));
    DgSphericalLayout* layout = new DgSphericalLayout;
    layout->ref();
    layout->radius = "r";
    layout->latitude = "lat";
    layout->longitude = "lon";
    layout->factor.setValue(2, 1, 1);
    layout->offset.setValue(1, 0, 0.5f);

    double layoutTime = 0, plainTime = 0, check = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        DvColumn *x, *y, *z;
        layout->getPositions(table, &x, &y, &z);
        x->ref();
        y->ref();
        z->ref();
        layoutTime += seconds(start);
        check += static_cast<const double*>(y->datap(kLayoutRows / 2))[0];
        x->unref();
        y->unref();
        z->unref();

        start = std::chrono::steady_clock::now();
        std::vector<double> px(kLayoutRows), py(kLayoutRows), pz(kLayoutRows);
        for (unsigned i = 0; i < kLayoutRows; i++) {
            const double rv = r[i] * 2.0 + 1.0, pv = lat[i], lv = lon[i] + 0.5;
            const double flat = rv * std::cos(pv);
            py[i] = rv * std::sin(pv);
            px[i] = flat * std::cos(lv);
            pz[i] = -(flat * std::sin(lv));
        }
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(pz.data());
        plainTime += seconds(start);
        check -= py[kLayoutRows / 2];
    }
    state.counters["same_values"] = std::fabs(check) < 1e-9;
    state.counters["layout_vs_loop_time"] = layoutTime / plainTime;
    layout->unref();
    table->unref();
}
BENCHMARK(BM_SphericalPositionsAgainstAPlainLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---- drawing a cube set ----

constexpr int kColumns = 400, kRowsUp = 250;  // 100,000 cubes

void cubeRows(std::vector<double>& x, std::vector<double>& y, std::vector<double>& s)
{
    for (int i = 0; i < kColumns * kRowsUp; i++) {
        x.push_back(double(i % kColumns));
        y.push_back(double(i / kColumns));
        const double edge = 0.4 + 0.4 * double((i * 37) % 100) / 100.0;
        s.push_back(edge * edge);
    }
}

SoSeparator* cubeSetContent(DvTable*& table)
{
    std::vector<double> x, y, s;
    cubeRows(x, y, s);
    table = DvTable::create(DvName(), 4);
    table->ref();
    table->addColumn(numbers("x", x));
    table->addColumn(numbers("y", y));
    table->addColumn(numbers("z", std::vector<double>(x.size(), 0.0)));
    table->addColumn(numbers("s", s));
    DgRectangularLayout* layout = new DgRectangularLayout;
    layout->x = "x";
    layout->y = "y";
    layout->z = "z";
    DgCubeSet* set = new DgCubeSet;
    set->sizes = "s";
    layout->addChild(set);
    return charted(table, layout);
}

// The same six faces per cube, shaded as the drawer shades them.
SoSeparator* faceSetContent()
{
    std::vector<double> x, y, s;
    cubeRows(x, y, s);
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {5, 1, 3, 7}, {4, 5, 7, 6}, {1, 0, 2, 3}};
    for (size_t i = 0; i < x.size(); i++) {
        const float h = float(std::sqrt(s[i])) / 2;
        const int base = int(points.size());
        for (int k = 0; k < 8; k++)
            points.emplace_back(float(x[i]) + ((k & 1) ? h : -h), float(y[i]) + ((k & 2) ? h : -h),
                                (k & 4) ? h : -h);
        for (const int* face : faces) {
            for (int k = 0; k < 4; k++) index.push_back(base + face[k]);
            index.push_back(-1);
        }
    }
    SoSeparator* sep = new SoSeparator;
    SoBaseColor* color = new SoBaseColor;
    color->rgb.setValue(0, 1, 1);
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    SoIndexedFaceSet* set = new SoIndexedFaceSet;
    set->coordIndex.setValues(0, int(index.size()), index.data());
    sep->addChild(color);
    sep->addChild(coords);
    sep->addChild(set);
    return sep;
}

// Arg 0: AUTO caching, 1: ON, 2: OFF.
void BM_CubeSetAgainstOneFaceSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    const SoSeparator::CacheEnabled caching[] = {SoSeparator::AUTO, SoSeparator::ON, SoSeparator::OFF};
    const SbVec3f centre(kColumns / 2.0f, kRowsUp / 2.0f, 0);
    const float viewHeight = float(kColumns) * kHeight / kWidth + 2.0f;
    DvTable* table = nullptr;
    SoSeparator* setRoot = dgBenchScene(cubeSetContent(table), caching[state.range(0)], viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(faceSetContent(), caching[state.range(0)], viewHeight, centre);
    dgBenchCompareDraws(state, setRoot, plainRoot, "set", "faceset");
    setRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_CubeSetAgainstOneFaceSet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
