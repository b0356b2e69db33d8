// The chart spine's speed, drawn offscreen at 512 x 384: 100,000 cube-glyph
// rows of a scatter chart under a level-of-detail node against the same
// quads and shades as one SoIndexedFaceSet with per-face colours, under
// each of the toolkit's caching settings; 10,000 eight-character stroke
// labels against the same segments as one SoIndexedLineSet; and, for
// information, one pick through the chart against one of the face set.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/dg/DgBenchScene.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/nodes/DgCubeBar.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

constexpr int kWidth = kDgBenchWidth, kHeight = kDgBenchHeight;
constexpr int kColumns = 400, kRows = 250;  // 100,000 cubes
constexpr int kLabels = 10000, kLabelColumns = 100;

// The rows: a grid in the x-y plane, sizes and colours varying.
struct Rows {
    // Parallel arrays with one entry per cube; the chart reads them through a table and the face
    // set directly.
    std::vector<float> x, y, z, size;
    std::vector<std::array<float, 3>> color;
    Rows()
    {
        for (int i = 0; i < kColumns * kRows; i++) {
            x.push_back(float(i % kColumns));
            y.push_back(float(i / kColumns));
            z.push_back(0.0f);
            // Edges run from 0.4 to 0.796. With centres one unit apart the cubes never touch, so
            // gaps stay between them on the screen.
            const float edge = 0.4f + 0.4f * float((i * 37) % 100) / 100.0f;
            // The column holds volumes, which faceSetContent turns back into edges with a cube
            // root: an edge of 0.4 is stored as 0.064.
            size.push_back(edge * edge * edge);
            color.push_back({float(i % 7) / 6.0f, float(i % 11) / 10.0f, float(i % 5) / 4.0f});
        }
    }
};

const Rows& rows()
{
    // Kept after the first use, so re-entering a benchmark function doesn't generate the rows
    // again.
    static const Rows r;
    return r;
}

SoSeparator* chartContent(DvTable* table)
{
    SoSeparator* sep = new SoSeparator;
    // Comes ahead of the chart, as does the table, because Inventor passes state only from earlier
    // children to later ones.
    sep->addChild(new DgLOD);
    DgTable* tables = new DgTable;
    tables->tables.setValue(table);
    sep->addChild(tables);
    DgScatterChart* chart = new DgScatterChart;
    // Positions are chosen by column number and the glyph's columns by name, so both the order and
    // the names in rowTable matter.
    chart->xPosition = 0;
    chart->yPosition = 1;
    chart->zPosition = 2;
    DgCubeBar* bar = new DgCubeBar;
    bar->sizes = "size";
    bar->colors = "color";
    chart->bars.setValue(bar);
    sep->addChild(chart);
    return sep;
}

// The same six faces per cube, shaded as the glyph shades them.
SoSeparator* faceSetContent()
{
    const Rows& r = rows();
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    std::vector<SbColor> colors;
    // Corner k of the unit cube: bit 0 x, bit 1 y, bit 2 z.
    const int faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {0, 4, 6, 2}, {5, 1, 3, 7}, {4, 5, 7, 6}, {1, 0, 2, 3}};
    // One shade per face in the order of the list above: high y, low y, low x, high x, high z, low
    // z. The camera looks down -z, so the full-colour high z face is the one it sees.
    const float shade[6] = {0.7f, 0.7f, 0.49f, 0.49f, 1.0f, 1.0f};
    for (size_t i = 0; i < r.x.size(); i++) {
        // Half the edge, since the corners lie on either side of the row's position.
        const float e = std::cbrt(r.size[i]), h = e / 2;
        // Read before the eight corners go in, so it names corner 0 of this cube: 8 * i for cube
        // i.
        const int base = int(points.size());
        for (int k = 0; k < 8; k++)
            points.emplace_back(r.x[i] + ((k & 1) ? h : -h), r.y[i] + ((k & 2) ? h : -h), r.z[i] + ((k & 4) ? h : -h));
        for (int f = 0; f < 6; f++) {
            // The six faces share the eight corners, which makes 24 indices and six end marks for
            // each cube.
            for (int k : faces[f]) index.push_back(base + k);
            index.push_back(-1);
            // One colour for each -1 pushed; the per-face binding counts on the two staying in
            // step, 600,000 of each in all.
            colors.emplace_back(shade[f] * r.color[i][0], shade[f] * r.color[i][1], shade[f] * r.color[i][2]);
        }
    }
    SoSeparator* sep = new SoSeparator;
    SoMaterial* material = new SoMaterial;
    // Material, binding and coordinates are state for the shape, so they are added ahead of it.
    // The fields copy the values, so the vectors can be local.
    material->diffuseColor.setValues(0, int(colors.size()), colors.data());
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_FACE;
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    SoIndexedFaceSet* set = new SoIndexedFaceSet;
    set->coordIndex.setValues(0, int(index.size()), index.data());
    sep->addChild(material);
    sep->addChild(binding);
    sep->addChild(coords);
    sep->addChild(set);
    return sep;
}

DvTable* rowTable()
{
    const Rows& r = rows();
    // x, y and z must stay first, as the chart takes them by number; the other two are looked up
    // by name.
    return dgTestTable({dgTestFloats("x", r.x), dgTestFloats("y", r.y), dgTestFloats("z", r.z),
                        dgTestFloats("size", r.size), dgTestColors("color", r.color)});
}

// Both scenes drawn alternately in one context, so both see the same
// machine load; arg 0: AUTO caching, 1: ON, 2: OFF.
void BM_CubeChartAgainstOneFaceSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    DvTable* table = rowTable();
    // Held here until both scenes have been let go.
    table->ref();
    // Indexed by the benchmark's argument, in the order given above.
    const SoSeparator::CacheEnabled caching[] = {SoSeparator::AUTO, SoSeparator::ON, SoSeparator::OFF};
    const SbVec3f centre(kColumns / 2.0f, kRows / 2.0f, 0);
    // 400 * 384 / 512 + 2 = 302 units high and about 402.7 wide: all 400 columns fit, and the 250
    // rows with room to spare.
    const float viewHeight = float(kColumns) * kHeight / kWidth + 2.0f;
    SoSeparator* chartRoot = dgBenchScene(chartContent(table), caching[state.range(0)], viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(faceSetContent(), caching[state.range(0)], viewHeight, centre);

    dgBenchCompareDraws(state, chartRoot, plainRoot, "chart", "faceset");
    chartRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_CubeChartAgainstOneFaceSet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One pick at a cube near the middle of each scene, for information.
void BM_PickThroughTheChart(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    // Picking intersects a ray with the geometry and draws nothing, so no GL context is made or
    // checked for here.
    DvTable* table = rowTable();
    table->ref();
    const SbVec3f centre(kColumns / 2.0f, kRows / 2.0f, 0);
    const float viewHeight = float(kColumns) * kHeight / kWidth + 2.0f;
    SoSeparator* chartRoot = dgBenchScene(chartContent(table), SoSeparator::AUTO, viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(faceSetContent(), SoSeparator::AUTO, viewHeight, centre);
    SoRayPickAction pick(SbViewportRegion(kWidth, kHeight));
    // The middle of the window is the middle of the view, (200, 125). Row 50,200 has its cube
    // centred there with an edge of 0.4, so the ray meets a cube in both scenes.
    pick.setPoint(SbVec2s(kWidth / 2, kHeight / 2));
    double chartTime = 0, plainTime = 0;
    int hits = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        pick.apply(chartRoot);
        // Asking for the point is timed along with the pick, in the same way for both scenes.
        hits += pick.getPickedPoint() != nullptr;
        chartTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The clock is started anew, so each sum holds only its own scene's picks.
        start = std::chrono::steady_clock::now();
        pick.apply(plainRoot);
        hits += pick.getPickedPoint() != nullptr;
        plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = double(state.iterations());
    // 2 when both scenes were hit every time; a lower figure means that some pick missed.
    state.counters["hits_per_pair"] = hits / n;
    state.counters["chart_pick_ms"] = 1000.0 * chartTime / n;
    state.counters["faceset_pick_ms"] = 1000.0 * plainTime / n;
    chartRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_PickThroughTheChart)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// ---- labels ----

// Where label i starts, in font units.
SbVec2f labelOrigin(int i)
{
    // Label 101 is the second of the second line and starts at (50, 12).
    return SbVec2f(float(i % kLabelColumns) * 50.0f, float(i / kLabelColumns) * 12.0f);
}

void drawLabels(void*, SoAction* action)
{
    // A callback node is called for other actions too, such as one asking for bounds. GL calls
    // belong only to rendering, when a context is current.
    if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
    for (int i = 0; i < kLabels; i++) {
        const SbVec2f o = labelOrigin(i);
        // Each label is placed from the same saved matrix; without the pair the offsets would add
        // up from label to label.
        glPushMatrix();
        glTranslatef(o[0], o[1], 0.0f);
        DgQuilletFont::write(dgBenchLabel(i).c_str(), DgQuilletFont::LEFT);
        glPopMatrix();
    }
}

// The same segments as the font draws, walked from its table.
SoSeparator* lineSetContent()
{
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    for (int i = 0; i < kLabels; i++) {
        const SbVec2f o = labelOrigin(i);
        // Each call appends to the same arrays and numbers its points from the current size, so
        // one line set can hold all 10,000 labels.
        dgBenchStrokes(dgBenchLabel(i), SbVec3f(o[0], o[1], 0.0f), points, index);
    }
    SoSeparator* sep = new SoSeparator;
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    SoIndexedLineSet* lines = new SoIndexedLineSet;
    lines->coordIndex.setValues(0, int(index.size()), index.data());
    sep->addChild(coords);
    sep->addChild(lines);
    return sep;
}

void BM_StrokeLabelsAgainstOneLineSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    const SbVec3f centre(kLabelColumns * 25.0f, float(kLabels / kLabelColumns) * 6.0f, 0);
    // All 100 lines fit: 100 * 12 + 10 = 1,210 units. The view is then about 1,613 wide, so
    // roughly the middle third of the 5,000-unit lines shows, cut the same way in both scenes.
    const float viewHeight = float(kLabels / kLabelColumns) * 12.0f + 10.0f;
    // The colour has to precede the content. The separator around the two keeps it from reaching
    // anything else.
    auto colored = [](SoNode* content) {
        SoSeparator* sep = new SoSeparator;
        SoBaseColor* color = new SoBaseColor;
        color->rgb.setValue(1, 1, 0);
        sep->addChild(color);
        sep->addChild(content);
        return sep;
    };
    SoCallback* labels = new SoCallback;
    // The font is drawn with direct GL calls from this callback, so its side of the comparison has
    // no shape node.
    labels->setCallback(drawLabels);
    SoSeparator* fontRoot = dgBenchScene(colored(labels), SoSeparator::AUTO, viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(colored(lineSetContent()), SoSeparator::AUTO, viewHeight, centre);
    dgBenchCompareDraws(state, fontRoot, plainRoot, "font", "lineset");
    fontRoot->unref();
    plainRoot->unref();
}
BENCHMARK(BM_StrokeLabelsAgainstOneLineSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
