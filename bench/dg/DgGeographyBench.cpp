// The map's speed: building a geography node of 750 convex regions of 200
// vertices each (with heights), and drawing it offscreen at 1024x768,
// against drawing the same triangles as one plain SoIndexedFaceSet in the
// same run and with the same render-caching settings.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

constexpr int kRegions = 750, kVertices = 200, kColumns = 30;
constexpr int kWidth = 1024, kHeight = 768;

// The generated map: outline objects, data rows and the same prisms as
// plain faces.
struct GeneratedMap {
    // Entry i of both lists is the same region, which faceSet relies on when it takes the outline
    // from one and the height from the other.
    std::vector<DgTestGfxObject> gfx;
    std::vector<DgTestDataRow> data;

    GeneratedMap()
    {
        // 30 columns across a width of 1 and 25 rows upwards, so the map covers x from -0.5 to 0.5
        // and y from -0.4 to about 0.43.
        const float cell = 1.0f / kColumns;
        for (int i = 0; i < kRegions; i++) {
            const float cx = -0.5f + cell * (float(i % kColumns) + 0.5f);
            const float cy = -0.4f + cell * (float(i / kColumns) + 0.5f);
            DgTestGfxObject o;
            // The same keyword goes into the region's data row, which is what ties the row to its
            // outline.
            o.keyword = "r" + std::to_string(i);
            for (int k = 0; k < kVertices; k++) {
                const double a = 2.0 * M_PI * k / kVertices;
                // A circle of 0.4 cells, run counterclockwise in steps of 1.8 degrees. A gap of
                // 0.2 cells is left between neighbours.
                o.xy.push_back(cx + 0.4f * cell * float(std::cos(a)));
                o.xy.push_back(cy + 0.4f * cell * float(std::sin(a)));
            }
            gfx.push_back(std::move(o));
            DgTestDataRow row;
            // Read from the stored object, because o has been moved from by now.
            row.keyword = gfx.back().keyword;
            // Heights from 0.05 to 0.2975.
            row.height = 0.05 + 0.25 * ((i * 37) % 100) / 100.0;
            row.color[0] = float(i % 7) / 6.0f;
            row.color[1] = float(i % 11) / 10.0f;
            row.color[2] = float(i % 5) / 4.0f;
            data.push_back(row);
        }
    }

    //! Top, bottom and sides of every region, as the node draws them.
    SoSeparator* faceSet() const
    {
        std::vector<SbVec3f> points;
        std::vector<int32_t> index;
        for (int i = 0; i < kRegions; i++) {
            const std::vector<float>& xy = gfx[size_t(i)].xy;
            const float h = float(data[size_t(i)].height);
            const int p = kVertices, base = int(points.size());
            // The top ring takes base to base + 199 and the bottom ring the next 200, both in
            // reverse of the outline's order.
            for (int k = p - 1; k >= 0; k--) points.emplace_back(xy[2 * k], xy[2 * k + 1], h);
            for (int k = p - 1; k >= 0; k--) points.emplace_back(xy[2 * k], xy[2 * k + 1], 0.0f);
            // Both caps follow the stored order, so both run clockwise as seen from above.
            for (int k = 0; k < p; k++) index.push_back(base + k);
            index.push_back(-1);
            for (int k = 0; k < p; k++) index.push_back(base + p + k);
            index.push_back(-1);
            for (int k = 0; k < p; k++) {
                // The last vertex joins up with the first: k = 199 gives j = 0.
                const int j = (k + 1) % p;
                // Reversed storage: file vertex k sits at base + p - 1 - k.
                index.insert(index.end(), {base + p + (p - 1 - k), base + (p - 1 - k), base + (p - 1 - j),
                                           base + p + (p - 1 - j), -1});
            }
        }
        SoSeparator* sep = new SoSeparator;
        SoMaterial* material = new SoMaterial;
        // One colour for the whole set, so no binding is needed. Unlike the map it leaves out the
        // regions' own colours.
        material->diffuseColor.setValue(0.6f, 0.5f, 0.3f);
        SoCoordinate3* coords = new SoCoordinate3;
        coords->point.setValues(0, int(points.size()), points.data());
        SoIndexedFaceSet* faces = new SoIndexedFaceSet;
        faces->coordIndex.setValues(0, int(index.size()), index.data());
        sep->addChild(material);
        sep->addChild(coords);
        sep->addChild(faces);
        return sep;
    }
};

const GeneratedMap& generatedMap()
{
    static const GeneratedMap map;
    return map;
}

DgGeography* buildGeography(DvTableList* gfx, DvTable* data)
{
    DgGeography* geo = new DgGeography;
    // The node is returned with this one reference, which the caller has to drop.
    geo->ref();
    geo->setGfxTableList(gfx);
    // The column numbers refer to the data table: 0 keywords, 1 heights, 2 colours.
    geo->setDataKeywordsColumn(0);
    geo->setDataColorsColumn(2);
    geo->setDataHeightsColumn(1);
    geo->setDataTable(data);
    geo->touch();
    return geo;
}

// Camera and light over the map, then the content.
SoSeparator* scene(SoNode* content)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    camera->position.setValue(0.0f, -1.0f, 1.2f);
    // About 1.56 units from the origin with z upwards, which leaves the whole map between the near
    // and far distances.
    camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, 1));
    camera->nearDistance = 0.1f;
    camera->farDistance = 10.0f;
    root->addChild(camera);
    // The light comes before the content, since it only reaches what follows it.
    root->addChild(new SoDirectionalLight);
    root->addChild(content);
    return root;
}

// Every separator of the scene, including the geography's hidden branches.
void setCaching(SoNode* node, SoSeparator::CacheEnabled caching)
{
    if (node->isOfType(SoSeparator::getClassTypeId())) static_cast<SoSeparator*>(node)->renderCaching = caching;
    // Going by the child list rather than by a traversal also reaches children that a switch would
    // skip. Nodes that can't have children return null, which ends the recursion.
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); i++) setCaching((*children)[i], caching);
}

// Holds one reference to each table for as long as a benchmark function runs. Declared ahead of
// the geography node, it is destroyed after the function has let that node go.
struct Tables {
    DvTableList* gfx;
    DvTable* data;
    Tables()
    {
        gfx = new DvTableList;
        // Taken before the list is passed around, so that a passing ref and unref elsewhere can't
        // delete it.
        gfx->ref();
        gfx->addTable(dgTestGfxTable(generatedMap().gfx));
        data = dgTestDataTable(generatedMap().data);
        data->ref();
    }
    ~Tables()
    {
        gfx->unref();
        data->unref();
    }
};

void BM_GeographyBuild(benchmark::State& state)
{
    DgTestOffscreen::init();
    // The class must be registered before the first node of it is made.
    DgGeography::initClass();
    Tables tables;
    for (auto _ : state) {
        DgGeography* geo = buildGeography(tables.gfx, tables.data);
        // Uses a result of the build, so the compiler can't drop the work.
        benchmark::DoNotOptimize(geo->getChildren()->getLength());
        // Only building is timed. The node is still freed on each pass, or the maps would pile up
        // in memory.
        state.PauseTiming();
        geo->unref();
        state.ResumeTiming();
    }
    state.counters["regions"] = kRegions;
}
BENCHMARK(BM_GeographyBuild)->Unit(benchmark::kMillisecond);

// One frame: clear, draw, wait for the pixels.
double drawSeconds(SoGLRenderAction& action, SoNode* root)
{
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    action.apply(root);
    // Waits until the frame is really drawn; otherwise only the issuing of commands would be
    // timed.
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Pixels of the last frame that are not the black background.
double coveredPixels()
{
    std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
    // No padding at row ends, which the count below relies on when it steps by three bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int n = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) n += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    return n;
}

// The map and the face set drawn alternately in one context, so both see
// the same machine load; arg 0: Coin's default caching (AUTO), 1: ON, 2: OFF.
void BM_MapAgainstOneFaceSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgGeography::initClass();
    DgTestGLContext context(kWidth, kHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    Tables tables;
    DgGeography* geo = buildGeography(tables.gfx, tables.data);
    // The scene adds its own reference to the node, so letting go of the root later leaves the
    // node alive until its own unref.
    SoSeparator* mapRoot = scene(geo);
    SoSeparator* plainRoot = scene(generatedMap().faceSet());
    const SoSeparator::CacheEnabled caching[] = {SoSeparator::AUTO, SoSeparator::ON, SoSeparator::OFF};
    // Done after both scenes are complete, because only separators already in the tree are
    // reached.
    setCaching(mapRoot, caching[state.range(0)]);
    setCaching(plainRoot, caching[state.range(0)]);

    SoGLRenderAction action(SbViewportRegion(kWidth, kHeight));
    // A number of its own for this GL context, so Inventor doesn't take up caches made for an
    // earlier one.
    action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    // Warm up: normals, caches.
    for (int i = 0; i < 3; i++) {
        drawSeconds(action, mapRoot);
        drawSeconds(action, plainRoot);
    }
    double mapTime = 0, plainTime = 0;
    for (auto _ : state) {
        // One iteration is a frame of each scene, so the reported time covers both; the separate
        // sums give each scene its own frame rate.
        mapTime += drawSeconds(action, mapRoot);
        plainTime += drawSeconds(action, plainRoot);
    }
    // Both scenes must actually cover the screen alike.
    drawSeconds(action, mapRoot);
    // Has to be read before the next draw clears the picture.
    const double mapPixels = coveredPixels();
    drawSeconds(action, plainRoot);
    const double plainPixels = coveredPixels();
    const double frames = double(state.iterations());
    state.counters["map_pixels"] = mapPixels;
    state.counters["faceset_pixels"] = plainPixels;
    state.counters["map_fps"] = frames / mapTime;
    state.counters["faceset_fps"] = frames / plainTime;
    // Above 1 the map is the faster one: 1 s against 2 s for the face set gives 2.
    state.counters["map_vs_faceset"] = plainTime / mapTime;
    mapRoot->unref();
    plainRoot->unref();
    geo->unref();
}
BENCHMARK(BM_MapAgainstOneFaceSet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
