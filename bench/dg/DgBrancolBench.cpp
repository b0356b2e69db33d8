// The hierarchy box glyph's speed, drawn offscreen at 512 x 384: 100,000
// rows of a scatter chart under a level-of-detail node, a third in each
// band (boxes, two quads, lines) and in distance order, against the same
// quads as one SoIndexedFaceSet and the same lines as one SoIndexedLineSet,
// under each caching setting; and, for information, 10,000 stroke-band
// labels of the floor text glyph against the same strokes as one
// SoIndexedLineSet.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>

#include <array>
#include <string>
#include <vector>

#include "bench/dg/DgBenchScene.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgScatterChart.h"
#include "lib/dg/nodes/DgTable.h"
#include "lib/dg/nodes/DgTextBar.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

constexpr int kRows = 100000, kPerLine = 400;
// Must agree with the 20 units dgBenchScene puts between camera and centre, as the scenes here are
// centred at z = 0. Otherwise the rows would fall into other bands than the ones recorded for
// them.
constexpr float kEyeZ = 20.0f;  // the scenes' camera looks down -z from here
constexpr int kLabels = 10000, kLabelColumns = 100;

// The rows, nearest first: a third in each band (distances 2..29, 31..69,
// 71..99 against the thresholds 30 and 70), lines of 400 along x.
struct Rows {
    // Parallel arrays, one entry per row at the same index; the table and the plain shapes are
    // both made from them.
    std::vector<float> x, y, z, height;
    std::vector<std::array<float, 3>> color;
    std::vector<int> band;
    Rows()
    {
        // Rounded up so that i / perBand never reaches 3: 33,334 rows in the first two bands and
        // 33,332 in the last.
        const int perBand = (kRows + 2) / 3;
        // 84 lines to a band, the last one only partly filled.
        const int lines = (perBand + kPerLine - 1) / kPerLine;
        const float low[3] = {2, 31, 71}, span[3] = {27, 38, 28};
        for (int i = 0; i < kRows; i++) {
            const int b = i / perBand, j = i % perBand;
            // The integer division gives all rows of a line one distance. The line number stays
            // below the line count, so the upper end is never reached: the first band's last line
            // lies at 2 + 27 * 83 / 84, about 28.7.
            const float dist = low[b] + span[b] * float(j / kPerLine) / float(lines);
            x.push_back(float(j % kPerLine));
            y.push_back(0.0f);
            z.push_back(kEyeZ - dist);
            // Heights go from 0.5 to 5.45 in steps of 0.05. Eleven of each hundred rows come out
            // at 1 or less, so the middle band has both of its figures.
            height.push_back(0.5f + float((i * 37) % 100) / 20.0f);
            color.push_back({float(i % 7) / 6.0f, float(i % 11) / 10.0f, float(i % 5) / 4.0f});
            band.push_back(b);
        }
    }
};

const Rows& rows()
{
    // Built on first use and then kept, because the benchmark function is entered again for each
    // caching setting and while the iteration count is being found.
    static const Rows r;
    return r;
}

DvTable* rowTable()
{
    const Rows& r = rows();
    // The order fixes the column numbers used elsewhere: 0 to 2 for the chart's position, 3 for
    // the heights and 4 for the colours.
    return dgTestTable({dgTestFloats("x", r.x), dgTestFloats("y", r.y), dgTestFloats("z", r.z),
                        dgTestFloats("height", r.height), dgTestColors("color", r.color)});
}

SoSeparator* chartContent(DvTable* table, DgBar* glyph)
{
    SoSeparator* sep = new SoSeparator;
    // Inventor hands state from earlier children to later ones, so the level of detail and the
    // table stand ahead of the chart that uses them.
    sep->addChild(new DgLOD);
    DgTable* tables = new DgTable;
    tables->tables.setValue(table);
    sep->addChild(tables);
    DgScatterChart* chart = new DgScatterChart;
    chart->xPosition = 0;
    chart->yPosition = 1;
    chart->zPosition = 2;
    chart->bars.setValue(glyph);
    sep->addChild(chart);
    return sep;
}

// The glyph's figures as plain shapes: per row its quads (five box faces
// near, two middle quads) with their shades, or its line far away.
SoSeparator* shapesContent()
{
    const Rows& r = rows();
    std::vector<SbVec3f> points, linePoints;
    std::vector<int32_t> faces, lines;
    std::vector<SbColor> faceColors, lineColors;
    // Gives each quad four points of its own, a closing -1 and one colour, so the number of
    // colours matches the number of faces.
    auto quad = [&](const std::array<SbVec3f, 4>& q, const SbColor& c) {
        for (const SbVec3f& p : q) {
            faces.push_back(int32_t(points.size()));
            points.push_back(p);
        }
        faces.push_back(-1);
        faceColors.push_back(c);
    };
    for (size_t i = 0; i < r.x.size(); i++) {
        // The box is one unit wide and deep around the row's position and stands on y = 0.
        const float x0 = r.x[i] - 0.5f, x1 = x0 + 1, z0 = r.z[i] - 0.5f, z1 = z0 + 1, h = r.height[i];
        const SbColor c(r.color[i].data());
        // Five faces without the bottom: the top at 0.7 of the colour, the two x sides at 0.49 and
        // the two z sides in full.
        if (r.band[i] == 0) {
            quad({{{x0, h, z1}, {x1, h, z1}, {x1, h, z0}, {x0, h, z0}}}, c * 0.7f);
            quad({{{x0, 0, z0}, {x0, 0, z1}, {x0, h, z1}, {x0, h, z0}}}, c * 0.49f);
            quad({{{x1, 0, z1}, {x1, 0, z0}, {x1, h, z0}, {x1, h, z1}}}, c * 0.49f);
            quad({{{x0, 0, z1}, {x1, 0, z1}, {x1, h, z1}, {x0, h, z1}}}, c);
            quad({{{x1, 0, z0}, {x0, 0, z0}, {x0, h, z0}, {x1, h, z0}}}, c);
        } else if (r.band[i] == 1 && h > 1) {
            // Taller than 1: two upright quads along the diagonals of the footprint, crossing in
            // the middle.
            quad({{{x0, 0, z1}, {x1, 0, z0}, {x1, h, z0}, {x0, h, z1}}}, c * 0.7f);
            quad({{{x0, 0, z0}, {x1, 0, z1}, {x1, h, z1}, {x0, h, z0}}}, c * 0.7f);
        } else if (r.band[i] == 1) {
            // Height 1 or less: the front and the top of the box instead of the cross.
            quad({{{x0, 0, z1}, {x1, 0, z1}, {x1, h, z1}, {x0, h, z1}}}, c * 0.7f);
            quad({{{x0, h, z1}, {x0, h, z0}, {x1, h, z0}, {x1, h, z1}}}, c * 0.7f);
        } else {
            // The indices are taken from the size before the two points go in, so this has to come
            // first: the first line gets 0, 1, -1.
            lines.insert(lines.end(), {int32_t(linePoints.size()), int32_t(linePoints.size() + 1), -1});
            linePoints.emplace_back(r.x[i], 0.0f, r.z[i]);
            linePoints.emplace_back(r.x[i], h, r.z[i]);
            lineColors.push_back(c * 0.7f);
        }
    }
    SoSeparator* sep = new SoSeparator;
    // Adds one shape with the state it needs ahead of it. Both shapes sit under the same
    // separator, so the second call's material and coordinates replace the first's, and each
    // shape's indices count from 0 in its own points.
    auto add = [sep](std::vector<SbColor>& colors, std::vector<SbVec3f>& at, std::vector<int32_t>& index,
                     SoNode* shape) {
        SoMaterial* material = new SoMaterial;
        // The fields copy the values, so the local vectors may go when the function returns.
        material->diffuseColor.setValues(0, int(colors.size()), colors.data());
        SoMaterialBinding* binding = new SoMaterialBinding;
        binding->value = SoMaterialBinding::PER_FACE;
        SoCoordinate3* coords = new SoCoordinate3;
        coords->point.setValues(0, int(at.size()), at.data());
        sep->addChild(material);
        sep->addChild(binding);
        sep->addChild(coords);
        if (shape->isOfType(SoIndexedFaceSet::getClassTypeId()))
            static_cast<SoIndexedFaceSet*>(shape)->coordIndex.setValues(0, int(index.size()), index.data());
        else
            static_cast<SoIndexedLineSet*>(shape)->coordIndex.setValues(0, int(index.size()), index.data());
        sep->addChild(shape);
    };
    add(faceColors, points, faces, new SoIndexedFaceSet);
    add(lineColors, linePoints, lines, new SoIndexedLineSet);
    return sep;
}

// arg 0: AUTO caching, 1: ON, 2: OFF.
void BM_BrancolChartAgainstOneFaceAndLineSet(benchmark::State& state)
{
    // The node classes have to be registered before the first node is made, so both calls come
    // ahead of the scenes.
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kDgBenchWidth, kDgBenchHeight);
    if (!context.isValid()) {
        // Nothing has been referenced yet at this point, so there is nothing to let go.
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    glEnable(GL_DEPTH_TEST);
    DvTable* table = rowTable();
    // Our own reference holds the table until both scenes are gone, whatever the scene does with
    // it.
    table->ref();
    DgBrancolBar* glyph = new DgBrancolBar;
    glyph->heights = 3;
    glyph->colors = 4;
    // In the order of the benchmark's argument, which is used as the index.
    const SoSeparator::CacheEnabled caching[] = {SoSeparator::AUTO, SoSeparator::ON, SoSeparator::OFF};
    const SbVec3f centre(kPerLine / 2.0f, 2.5f, 0);
    // 400 * 384 / 512 + 2 = 302 units high makes the view about 402.7 wide, so a line of 400 rows
    // fits with its end boxes. All lines stand at y = 0 and overlap on the screen, the near ones
    // in front.
    const float viewHeight = float(kPerLine) * kDgBenchHeight / kDgBenchWidth + 2.0f;
    SoSeparator* chartRoot = dgBenchScene(chartContent(table, glyph), caching[state.range(0)], viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(shapesContent(), caching[state.range(0)], viewHeight, centre);
    dgBenchCompareDraws(state, chartRoot, plainRoot, "chart", "shapes");
    // Each scene root came with one reference; dropping it here frees the scene while the GL
    // context still exists.
    chartRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_BrancolChartAgainstOneFaceAndLineSet)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Label i's row: 100 to a line along x, the lines 0.5 apart in depth, all
// within the stroke band (distances 20 to 70).
SbVec3f labelRow(int i)
{
    // Label 250 is the 51st of the third line: x = 2500 at distance 21. The last line lies at 20 +
    // 99 * 0.5 = 69.5, just inside the threshold of 70.
    return SbVec3f(float(i % kLabelColumns) * 50.0f, 0.0f, kEyeZ - 20.0f - float(i / kLabelColumns) * 0.5f);
}

void BM_TextLabelsAgainstOneLineSet(benchmark::State& state)
{
    DgTestOffscreen::init();
    DgInit::init();
    DgTestGLContext context(kDgBenchWidth, kDgBenchHeight);
    if (!context.isValid()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    std::vector<float> x, y, z;
    std::vector<std::string> texts;
    std::vector<SbVec3f> points;
    std::vector<int32_t> index;
    for (int i = 0; i < kLabels; i++) {
        const SbVec3f at = labelRow(i);
        x.push_back(at[0]);
        y.push_back(at[1]);
        z.push_back(at[2]);
        texts.push_back(dgBenchLabel(i));
        // The strokes start at the very point that goes into the table, so both scenes put the
        // label in the same place.
        dgBenchStrokes(texts.back(), at, points, index);
    }
    DvTable* table = dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z)});
    // Added after the three positions, the text becomes column 3, which the glyph is told to read.
    table->addColumn(dgTestTextColumn("label", texts));
    table->ref();
    DgTextBar* glyph = new DgTextBar;
    glyph->strings = 3;
    glyph->size = 9.0f;  // one font unit a world unit
    glyph->justification = 0;
    glyph->color.setValue(1, 1, 0);

    SoSeparator* strokes = new SoSeparator;
    SoBaseColor* color = new SoBaseColor;
    // The colour given to the glyph, so both scenes draw the same yellow.
    color->rgb.setValue(1, 1, 0);
    SoCoordinate3* coords = new SoCoordinate3;
    coords->point.setValues(0, int(points.size()), points.data());
    SoIndexedLineSet* lines = new SoIndexedLineSet;
    lines->coordIndex.setValues(0, int(index.size()), index.data());
    strokes->addChild(color);
    strokes->addChild(coords);
    strokes->addChild(lines);

    const SbVec3f centre(kLabelColumns * 25.0f, 0, 0);
    // 100 labels of 50 units make 5,000 across, which at 512 x 384 needs a height of 3,750. The
    // view is centred on x = 2500.
    const float viewHeight = float(kLabelColumns) * 50.0f * kDgBenchHeight / kDgBenchWidth;
    SoSeparator* chartRoot = dgBenchScene(chartContent(table, glyph), SoSeparator::AUTO, viewHeight, centre);
    SoSeparator* plainRoot = dgBenchScene(strokes, SoSeparator::AUTO, viewHeight, centre);
    dgBenchCompareDraws(state, chartRoot, plainRoot, "labels", "lineset");
    chartRoot->unref();
    plainRoot->unref();
    table->unref();
}
BENCHMARK(BM_TextLabelsAgainstOneLineSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
