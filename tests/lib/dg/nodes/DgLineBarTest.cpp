// The poly-line glyph under a scatter chart: each row's values in the
// named columns joined level by level at (value / 10, level, 0), the
// opacity in the colour's alpha byte, points built for every row and
// rebuilt when the table, the names or the row count change (with one
// "table oldtable" line each), drawn over everything.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <sstream>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/nodes/DgLineBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// Rows at the origin with level values a, b, c: columns x, y, z, a, b, c.
DvTable* levelTable(const std::vector<std::array<float, 3>>& rows)
{
    // The a, b and c vectors grow in step with zeros, so all six columns end up with one cell per
    // row, also when there are no rows.
    std::vector<float> zeros(rows.size(), 0.0f), a, b, c;
    for (const auto& r : rows) {
        a.push_back(r[0]);
        b.push_back(r[1]);
        c.push_back(r[2]);
    }
    return dgTestTable({dgTestFloats("x", zeros), dgTestFloats("y", zeros), dgTestFloats("z", zeros),
                        dgTestFloats("a", a), dgTestFloats("b", b), dgTestFloats("c", c)});
}

// The order of the names is the order of the levels: the first named column is drawn at y 0, the
// next at y 1, and so on. A test can therefore repeat or swap names to move points without
// touching the table.
DgLineBar* lineBar(std::vector<const char*> names = {"a", "b", "c"})
{
    DgLineBar* bar = new DgLineBar;
    bar->coords.setValues(0, int(names.size()), names.data());
    return bar;
}

class DgLineBarTest : public DgGlyphSceneTest {
protected:
    // The packed colour the shared line set drew with last.
    uint32_t drawnColour() const
    {
        // The casts are unchecked: they rely on the line set being the glyph's first child and on
        // its vertexProperty being set. The value is packed as red, green, blue, alpha from the
        // top byte down.
        SoLineSet* line = static_cast<SoLineSet*>((*_glyph->getChildren())[0]);
        return static_cast<SoVertexProperty*>(line->vertexProperty.getValue())->orderedRGBA[0];
    }
    // The two identities of a "table oldtable" line (new, old); false when
    // out is not exactly one such line.
    static bool rebuildLine(const std::string& out, std::string& built, std::string& old)
    {
        // Extraction splits at white space, so fewer than four words, or empty output, fails here.
        // That early return is also what makes the later out.back() valid, since out then holds at
        // least one character.
        std::istringstream in(out);
        std::string table, oldtable, rest;
        if (!(in >> table >> oldtable >> built >> old) || table != "table" || oldtable != "oldtable") return false;
        const bool digits = built.find_first_not_of("0123456789") == std::string::npos &&
                            old.find_first_not_of("0123456789") == std::string::npos;
        // A fifth word means a second line or trailing text, so the extraction of rest has to
        // fail. The built and old arguments may have been overwritten even when the result is
        // false.
        return digits && !(in >> rest) && out.back() == '\n';
    }
    // Draws, capturing what goes to standard output.
    std::string drawPrinting()
    {
        // Capturing has to start before the draw and end right after it; googletest allows only
        // one capture of standard output at a time.
        testing::internal::CaptureStdout();
        draw(Kind::LINE);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(DgLineBarTest, EachRowJoinsItsValuesLevelByLevel)
{
    // Dividing by 10 puts the first row at x 1, 2, 0.5 and the second at -1, 0, 3 for levels 0, 1,
    // 2. Three levels give two segments a row, hence four lines.
    chart(levelTable({{10, 20, 5}, {-10, 0, 30}}), lineBar());
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 4);
    EXPECT_TRUE(hasSegment(SbVec3f(1, 0, 0), SbVec3f(2, 1, 0)));
    EXPECT_TRUE(hasSegment(SbVec3f(2, 1, 0), SbVec3f(0.5f, 2, 0)));
    EXPECT_TRUE(hasSegment(SbVec3f(-1, 0, 0), SbVec3f(0, 1, 0)));
    EXPECT_TRUE(hasSegment(SbVec3f(0, 1, 0), SbVec3f(3, 2, 0)));
}

TEST_F(DgLineBarTest, ScaleIsTheAlphaByteAndZeroDrawsNothing)
{
    struct Case {
        float scale;
        uint32_t alpha;
        int lines;
    };
    // The top alpha is 254, not 255, and a scale of 7 is clamped to the same value as 1. Zero and
    // negative scales must produce no primitives at all, rather than fully transparent ones.
    const Case cases[] = {{0.5f, 128, 2}, {0.3f, 77, 2}, {1, 254, 2}, {7, 254, 2}, {0, 0, 0}, {-1, 0, 0}};
    DgLineBar* bar = lineBar();
    chart(levelTable({{10, 20, 5}}), bar);
    // One bar serves all cases, so every draw has to pick up the scale that was just changed
    // although table and names stay the same.
    for (const Case& c : cases) {
        bar->scale = c.scale;
        draw(Kind::LINE);
        EXPECT_EQ(_feedback.count(Kind::LINE), c.lines) << c.scale;
        // Without lines there is no colour of this draw to check; the shared line set could still
        // hold the one from an earlier case.
        if (c.lines) {
            EXPECT_EQ(drawnColour() & 0xFF, c.alpha) << c.scale;
            // The upper three bytes are the colour itself, which must not vary with the scale.
            EXPECT_EQ(drawnColour() >> 8, 0xdf7b07u);
        }
    }
}

TEST_F(DgLineBarTest, PointsAreRebuiltWhenTheTableTheNamesOrTheRowsChange)
{
    DgLineBar* bar = lineBar();
    chart(levelTable({{10, 20, 5}}), bar);
    std::string built, old;
    std::string out = drawPrinting();
    ASSERT_TRUE(rebuildLine(out, built, old)) << out;
    // Nothing was built before the first draw, so the old identity is printed as 0.
    EXPECT_EQ(old, "0");
    const std::string first = built;
    EXPECT_EQ(drawPrinting(), "");  // the same table: no rebuild

    // The names are now a, c, c, so the row runs through x 1, 0.5, 0.5. The table is unchanged,
    // which is why the line printed next carries the same identity twice.
    bar->coords.set1Value(1, "c");  // other names
    out = drawPrinting();
    ASSERT_TRUE(rebuildLine(out, built, old)) << out;
    EXPECT_EQ(built, first);
    EXPECT_EQ(old, first);
    EXPECT_TRUE(hasSegment(SbVec3f(1, 0, 0), SbVec3f(0.5f, 1, 0)));

    DvTable* other = levelTable({{10, 20, 5}, {30, 40, 50}});  // another table of more rows
    // The names set above stay in force: the second row, 30, 40, 50, is read as a, c, c and starts
    // with (3, 0) to (5, 1). The old identity must be that of the first table.
    _set.tableNode->tables.setValue(other);
    out = drawPrinting();
    ASSERT_TRUE(rebuildLine(out, built, old)) << out;
    EXPECT_NE(built, first);
    EXPECT_EQ(old, first);
    EXPECT_TRUE(hasSegment(SbVec3f(3, 0, 0), SbVec3f(5, 1, 0)));
}

TEST_F(DgLineBarTest, APickBeforeAnyRenderBuildsEveryRow)
{
    chart(levelTable({{10, 20, 5}, {-30, -40, -20}}), lineBar());
    {
        // The second row lies at x -3, -4, -2, so this point is the middle of its first segment.
        // No draw has happened yet, so the pick itself has to build the points.
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(-3.5f, 0.5f, 0));
        ASSERT_EQ(pick.count(), 1);
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), 1);
        // The path has to reach down to the line set inside the glyph, not end at the glyph.
        EXPECT_EQ(dgFullTail(pick.path(0))->getTypeId(), SoLineSet::getClassTypeId());
    }
    draw(Kind::LINE);
    // The rows built for the pick must serve the render too: both rows appear, not just the one
    // that was hit.
    EXPECT_EQ(_feedback.count(Kind::LINE), 4);
    EXPECT_TRUE(hasSegment(SbVec3f(1, 0, 0), SbVec3f(2, 1, 0)));
    EXPECT_TRUE(hasSegment(SbVec3f(-4, 1, 0), SbVec3f(-2, 2, 0)));
}

TEST_F(DgLineBarTest, RowBoxesAndTheLargestBoxFollowTheDrawnLines)
{
    DgLineBar* bar = lineBar();
    chart(levelTable({{10, 20, 5}, {-30, -40, -20}}), bar);
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(1.5f, 0.5f, 0));
    ASSERT_EQ(pick.count(), 1);
    SoPath* path = pick.path(0)->copy();
    // A copied path starts with no references. Holding one keeps it alive while the action uses
    // it, and the unref afterwards frees it.
    path->ref();
    SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
    bbox.apply(path);
    path->unref();
    // The path's detail limits the box to the first row, x 1, 2, 0.5 on levels 0 to 2. The centre
    // is therefore x (0.5 + 2) / 2 = 1.25, whereas maxBox below covers both rows and reaches -4.
    EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(0.5f, 0, 0, 2, 2, 0));
    EXPECT_TRUE(dgNear(bbox.getCenter(), SbVec3f(1.25f, 1, 0)));
    EXPECT_EQ(bar->maxBox(_table), SbBox3f(-4, 0, 0, 2, 2, 0));
}

TEST_F(DgLineBarTest, LinesAreDrawnOverEverythingAndTheModesComeBack)
{
    // An opaque red square nearer the camera than the lines.
    SoSeparator* front = new SoSeparator;
    SoBaseColor* red = new SoBaseColor;
    red->rgb.setValue(1, 0, 0);
    SoTranslation* move = new SoTranslation;
    move->translation.setValue(1.5f, 0.5f, 5);
    SoCube* cube = new SoCube;
    // Two units wide around (1.5, 0.5), the square covers x 0.5 to 2.5 and y -0.5 to 1.5, which
    // includes both sampled points.
    cube->width = cube->height = 2;
    cube->depth = 0.1f;
    front->addChild(red);
    front->addChild(move);
    front->addChild(cube);
    // The square is added ahead of the chart, so its depth is already in the buffer when the lines
    // are drawn; an ordinary depth test would hide them.
    _scene.add(front);
    witnessBefore();
    chart(levelTable({{10, 20, 5}}), lineBar(), true, false);
    witnessAfter();
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    const SbVec2s on = _scene.pixelOf(SbVec3f(1.5f, 0.5f, 0), kSize, kSize);
    // This point is inside the square but off both segments, so red here proves that the square
    // really covers the area.
    const SbVec2s off = _scene.pixelOf(SbVec3f(2.2f, 0.2f, 0), kSize, kSize);
    EXPECT_EQ(image.at(off[0], off[1]), 0xFF0000u);
    EXPECT_NE(image.at(on[0], on[1]), 0xFF0000u);
    ASSERT_GE(_probe.seen().size(), 2u);
    // The two probe records come from before and after the chart, so equality means that the glyph
    // put back the modes it changed.
    EXPECT_EQ(_probe.seen()[0], _probe.seen()[1]) << _probe.seen()[0].text() << " / " << _probe.seen()[1].text();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

TEST_F(DgLineBarTest, AMissingOrMistypedColumnDrawsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    // Column a exists, so a single bad name is enough to suppress the whole line and to leave
    // maxBox empty.
    DgLineBar* bar = lineBar({"a", "nothing"});
    chart(levelTable({{10, 20, 5}}), bar);
    draw(Kind::LINE);
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
    EXPECT_TRUE(bar->maxBox(_table).isEmpty());
    std::vector<std::string> warnings = catcher.warnings("DgLineBar");
    // Two draws and a maxBox call all meet the missing column, yet only one warning may come out.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"nothing\""), std::string::npos);
}

}  // namespace
