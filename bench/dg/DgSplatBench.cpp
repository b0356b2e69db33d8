// The splat glyph's speed, offscreen at 512 x 384: 100,000 Gaussian splats
// of a scatter chart under a level-of-detail node, view unchanged (no
// sort), against the same triangles with the same per-vertex colours and
// opacities as one blended SoIndexedFaceSet drawn in the same order, under
// each of the toolkit's caching settings; a frame after a view turn (a
// sort of every row) against one without; and the VRML export of those
// rows against a plain snprintf loop writing the same bytes.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoSeparator.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/dg/DgBenchScene.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgSplatBar.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

constexpr int kWidth = kDgBenchWidth, kHeight = kDgBenchHeight;
constexpr int kColumns = 400, kRows = 250;  // 100,000 splats
constexpr float kRadius = 0.6f;

// The rows: a grid in the x-y plane, opacities and colours varying.
struct Rows {
    std::vector<float> x, y, z, opacity;
    std::vector<std::array<float, 3>> color;
    Rows()
    {
        for (int i = 0; i < kColumns * kRows; i++) {
            x.push_back(float(i % kColumns));
            y.push_back(float(i / kColumns));
            z.push_back(0.0f);
            opacity.push_back(0.05f + float((i * 37) % 100) / 50.0f);
            color.push_back({float(i % 7) / 6.0f, float(i % 11) / 10.0f, float(i % 5) / 4.0f});
        }
    }
};

const Rows& rows()
{
    static const Rows r;
    return r;
}

DvTable* rowTable()
{
    const Rows& r = rows();
    return dgTestTable({dgTestFloats("x", r.x), dgTestFloats("y", r.y), dgTestFloats("z", r.z),
                        dgTestFloats("opacity", r.opacity), dgTestColors("color", r.color)});
}

DgSplatBar* splatBar()
{
    DgSplatBar* bar = new DgSplatBar(DgSplatBar::GAUSSIAN);
    bar->colors = "color";
    bar->opacities = "opacity";
    bar->size = kRadius;
    return bar;
}

SoSeparator* chartContent(DvTable* table)
{
    SoSeparator* sep = new SoSeparator;
    sep->addChild(new DgLOD);
    DgTable* tables = new DgTable;
    tables->tables.setValue(table);
    sep->addChild(tables);
    DgScatterChart* chart = new DgScatterChart;
    chart->xPosition = 0;
    chart->yPosition = 1;
    chart->zPosition = 2;
    chart->bars.setValue(splatBar());
    sep->addChild(chart);
    return sep;
}

// The Gaussian splat's triangles for every row, last row first as the
// glyph draws rows of equal distance: a centre fan of eight and three
// rings of sixteen, each vertex in the row's colour and its opacity.
SoSeparator* faceSetContent()
{
    const Rows& r = rows();
    float ring[5][9][2];
    for (int k = 0; k < 5; k++)
        for (int j = 0; j < 9; j++) {
            const double a = 2.0 * M_PI * (j % 8) / 8.0, radius = k * 0.25 * kRadius;
            ring[k][j][0] = float(radius * std::cos(a));
            ring[k][j][1] = float(radius * std::sin(a));
        }
    const float fade[5] = {1.0f, 0.7788008f, 0.3678794f, 0.1053992f, 0.0183156f};
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    std::vector<uint32_t> colors;
    for (size_t i = r.x.size(); i-- > 0;) {
        const int k = int(r.opacity[i] * 100.0f);
        const float alpha = 1.0f - float(std::exp(-std::min(k, 999) / 100.0));
        const uint32_t rgb = uint32_t(r.color[i][0] * 255) << 24 | uint32_t(r.color[i][1] * 255) << 16 |
                             uint32_t(r.color[i][2] * 255) << 8;
        auto vertex = [&](int ringIndex, int j) {
            index.push_back(int32_t(points.size()));
            points.emplace_back(r.x[i] + ring[ringIndex][j][0], r.y[i] + ring[ringIndex][j][1], r.z[i]);
            colors.push_back(rgb | uint32_t(alpha * fade[ringIndex] * 255));
        };
        for (int j = 0; j < 8; j++) {
            vertex(0, 0), vertex(1, j), vertex(1, j + 1);
            index.push_back(-1);
        }
        for (int k2 = 1; k2 < 4; k2++)
            for (int j = 0; j < 8; j++) {
                vertex(k2, j), vertex(k2 + 1, j), vertex(k2 + 1, j + 1);
                index.push_back(-1);
                vertex(k2, j), vertex(k2 + 1, j + 1), vertex(k2, j + 1);
                index.push_back(-1);
            }
    }
    SoSeparator* sep = new SoSeparator;
    SoPackedColor* packed = new SoPackedColor;
    packed->orderedRGBA.setValues(0, int(colors.size()), colors.data());
    SoMaterialBinding* binding = new SoMaterialBinding;
    binding->value = SoMaterialBinding::PER_VERTEX;
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    SoIndexedFaceSet* set = new SoIndexedFaceSet;
    set->coordIndex.setValues(0, int(index.size()), index.data());
    sep->addChild(packed);
    sep->addChild(binding);
    sep->addChild(coords);
    sep->addChild(set);
    return sep;
}

struct Context {
    DgTestGLContext gl{kWidth, kHeight};
    SoGLRenderAction action{SbViewportRegion(kWidth, kHeight)};
    Context()
    {
        action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
        action.setTransparencyType(SoGLRenderAction::BLEND);
        glEnable(GL_DEPTH_TEST);
    }
};

const SbVec3f kCentre(kColumns / 2.0f, kRows / 2.0f, 0);
const float kViewHeight = float(kColumns) * kHeight / kWidth + 2.0f;

// Both scenes drawn alternately in one context; arg 0: AUTO caching, 1:
// ON, 2: OFF.
void BM_GaussianSplatsAgainstOneFaceSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    Context context;
    if (!context.gl.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    DvTable* table = rowTable();
    table->ref();
    const SoSeparator::CacheEnabled caching[] = {SoSeparator::AUTO, SoSeparator::ON, SoSeparator::OFF};
    SoSeparator* chartRoot = dgBenchScene(chartContent(table), caching[state.range(0)], kViewHeight, kCentre);
    SoSeparator* plainRoot = dgBenchScene(faceSetContent(), caching[state.range(0)], kViewHeight, kCentre);
    dgBenchCompareDraws(state, context.action, chartRoot, plainRoot, "chart", "faceset");
    chartRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_GaussianSplatsAgainstOneFaceSet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Frames that each follow a view turn (every row sorted again) against
// frames of an unchanged view, alternately.
void BM_SplatFrameAfterAViewTurn(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    Context context;
    if (!context.gl.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    DvTable* table = rowTable();
    table->ref();
    SoSeparator* turning = dgBenchScene(chartContent(table), SoSeparator::AUTO, kViewHeight, kCentre);
    SoSeparator* still = dgBenchScene(chartContent(table), SoSeparator::AUTO, kViewHeight, kCentre);
    SoOrthographicCamera* camera = static_cast<SoOrthographicCamera*>(turning->getChild(0));
    dgBenchDrawSeconds(context.action, turning);
    dgBenchDrawSeconds(context.action, still);
    double turnTime = 0, stillTime = 0;
    int frame = 0;
    for (auto _ : state) {
        camera->orientation.setValue(SbVec3f(0, 1, 0), (++frame % 2) ? 0.05f : 0.0f);
        turnTime += dgBenchDrawSeconds(context.action, turning);
        stillTime += dgBenchDrawSeconds(context.action, still);
    }
    const double frames = double(state.iterations());
    state.counters["turn_ms"] = 1000.0 * turnTime / frames;
    state.counters["still_ms"] = 1000.0 * stillTime / frames;
    state.counters["turn_vs_still"] = turnTime / stillTime;
    turning->unref();
    still->unref();
    table->unref();
}
BENCHMARK(BM_SplatFrameAfterAViewTurn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The rows' text written by a plain loop, as the glyph writes it.
void writePlain(const std::string& path)
{
    const Rows& r = rows();
    FILE* out = std::fopen(path.c_str(), "w");
    std::fputs(" \nEXTERNPROTO TextureSplat [\n\texposedField SFVec3f position \n\texposedField SFColor color \n"
               "\texposedField SFFloat trans \n ] \n\"protos/splats/TextureSplatProto.wrl\"\n\n",
               out);
    char line[256];
    for (size_t i = r.x.size(); i-- > 0;) {
        const int k = std::min(int(r.opacity[i] * 100.0f), 999);
        const float trans = k == 999 ? 0.0f : float(std::exp(-10.0 * k / 1000.0));
        const int n = std::snprintf(line, sizeof line,
                                    "TextureSplat {\n  position \t%g %g %g\n  color \t%g %g %g\n  trans \t%g\n }\n",
                                    double(r.x[i]), double(r.y[i]), double(r.z[i]), double(r.color[i][0]),
                                    double(r.color[i][1]), double(r.color[i][2]), double(trans));
        std::fwrite(line, 1, size_t(n), out);
    }
    std::fclose(out);
}

long fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return long(in.tellg());
}

void BM_SplatExportAgainstSnprintf(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DvTable* table = rowTable();
    table->ref();
    SoSeparator* root = dgBenchScene(chartContent(table), SoSeparator::AUTO, kViewHeight, kCentre);
    const std::string exported = "/tmp/dg_splat_bench_export.wrl", plain = "/tmp/dg_splat_bench_plain.wrl";
    double exportTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            std::ofstream out(exported);
            DgWriteVrmlAction vrml(out);
            vrml.apply(root);
        }
        exportTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        writePlain(plain);
        plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["export_bytes"] = double(fileSize(exported));
    state.counters["plain_bytes"] = double(fileSize(plain));
    state.counters["export_vs_plain"] = exportTime / plainTime;
    std::remove(exported.c_str());
    std::remove(plain.c_str());
    root->unref();
    table->unref();
}
BENCHMARK(BM_SplatExportAgainstSnprintf)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
