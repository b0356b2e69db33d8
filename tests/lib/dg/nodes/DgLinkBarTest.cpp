// The link glyph under a scatter chart with a link table beside the
// chart's table: straight lines between rows, two stubs of maxLength for
// a long link, the default colour without a colour column, nothing without
// its fields, links naming no row skipped.
#include "tests/lib/dg/nodes/DgLinkTestTables.h"

#include "lib/dg/nodes/DgLinkBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

DgLinkBar* linkBar()
{
    DgLinkBar* bar = new DgLinkBar;
    // These numbers match the tables the tests build: the link table sits at index 1, with its
    // origin and destination rows in columns 0 and 1. The colors field is left alone, so the
    // default colour applies until a test sets it.
    bar->tableIndex = 1;
    bar->origins = 0;
    bar->destinations = 1;
    return bar;
}

class DgLinkBarTest : public DgGlyphSceneTest {
protected:
    void chartLinks(const std::vector<SbVec3f>& rows, const std::vector<DgTestLink>& links, DgBar* bar)
    {
        // A height of 40 keeps link ends as far out as y -12.5 and 12.5 in view. A test that wants
        // another height has to set it after this call.
        _scene.camera()->height = 40.0f;
        chart(dgLinkTestRows(rows), bar);
        // The chart's own table stays at index 0; the links go beside it at the index that linkBar
        // names.
        _set.tableNode->tables.set1Value(1, dgLinkTestLinks(links));
    }
};

TEST_F(DgLinkBarTest, LongLinksBecomeTwoStubs)
{
    // Lengths 15 and 25 with maxLength 10; the second link runs along y.
    chartLinks({{-10, 0, 0}, {5, 0, 0}, {0, -12.5f, 0}, {0, 12.5f, 0}}, {{0, 1, {1, 0, 0}}, {3, 2, {0, 1, 0}}},
               linkBar());
    // The link of 15 stays whole although it is longer than 10. The one of 25 keeps 10 units at
    // each end, 12.5 to 2.5 and -2.5 to -12.5, leaving a gap of 5, so three lines in total.
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 3);
    EXPECT_TRUE(hasSegment(SbVec3f(-10, 0, 0), SbVec3f(5, 0, 0), 1e-2f));
    EXPECT_TRUE(hasSegment(SbVec3f(0, 12.5f, 0), SbVec3f(0, 2.5f, 0), 1e-2f));
    EXPECT_TRUE(hasSegment(SbVec3f(0, -2.5f, 0), SbVec3f(0, -12.5f, 0), 1e-2f));
}

TEST_F(DgLinkBarTest, ColoursFromTheColumnOrTheDefaultNeverTheEndColours)
{
    DgLinkBar* bar = linkBar();
    bar->defaultColor.setValue(0, 0, 1);
    chartLinks({{-3, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 1, {1, 0, 0}}, {1, 2, {0, 1, 0}}}, bar);
    draw(Kind::LINE);
    // The links carry red and green in their table, but those cells count only once the colors
    // field names the column.
    EXPECT_EQ(_feedback.colors(Kind::LINE), std::vector<SbColor>{SbColor(0, 0, 1)});
    bar->originColor.setValue(1, 1, 0);
    bar->destColor.setValue(0, 1, 1);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.colors(Kind::LINE), std::vector<SbColor>{SbColor(0, 0, 1)});
    // Column 2 is the colour column of the link table, and the expected colours follow the order
    // of the links.
    bar->colors = 2;
    draw(Kind::LINE);
    const std::vector<SbColor> expected = {SbColor(1, 0, 0), SbColor(0, 1, 0)};
    EXPECT_EQ(_feedback.colors(Kind::LINE), expected);
}

TEST_F(DgLinkBarTest, NothingWithoutTheTableOrEndColumnsOrWithABadColourColumn)
{
    DgWarningCatcher catcher;
    DgLinkBar* bar = linkBar();
    chartLinks({{-3, 0, 0}, {3, 0, 0}}, {{0, 1, {1, 0, 0}}}, bar);
    struct Case {
        SoSFUInt32* field;
        uint32_t value;
        const char* warned;  // the field a warning names, or null
    };
    // The value 0xffffffff switches a field off without a warning. The others name something
    // unusable: no table at index 2, integers in column 1 where colours are needed, and text in
    // column 3 where rows are needed.
    const Case cases[] = {{&bar->tableIndex, 0xffffffffu, nullptr},
                          {&bar->origins, 0xffffffffu, nullptr},
                          {&bar->destinations, 0xffffffffu, nullptr},
                          {&bar->tableIndex, 2, "tableIndex"},
                          {&bar->colors, 1, "colors"},
                          {&bar->destinations, 3, "destinations"}};
    // Each field is put back after its draw, so a case breaks exactly one thing.
    for (const Case& c : cases) {
        const uint32_t kept = c.field->getValue();
        *c.field = c.value;
        draw(Kind::LINE);
        EXPECT_TRUE(_feedback.primitives().empty());
        *c.field = kept;
        if (c.warned) {
            EXPECT_EQ(catcher.warnings(c.warned).size(), 1u) << c.warned;
        }
    }
    // Three in total means that the cases with a null name stayed silent.
    EXPECT_EQ(catcher.warnings("DgLinkBar").size(), 3u);
}

TEST_F(DgLinkBarTest, LinksNamingNoRowAreSkipped)
{
    // Both row numbers are valid here, so only the null flag can cause this link to be skipped.
    DgTestLink nullOrigin{0, 1, {1, 1, 1}};
    nullOrigin.nullOrigin = true;
    DgLinkBar* bar = linkBar();
    bar->colors = 2;
    // With two rows, -1, 2 and 1000000 are all out of range, 2 being the first number past the
    // end. Only the last link, from row 1 to row 0, survives.
    chartLinks({{-3, 0, 0}, {3, 0, 0}},
               {{-1, 1, {1, 1, 1}}, {0, 2, {1, 1, 1}}, {0, 1000000, {1, 1, 1}}, nullOrigin, {1, 0, {0, 1, 0}}},
               bar);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 1);
    EXPECT_TRUE(hasSegment(SbVec3f(-3, 0, 0), SbVec3f(3, 0, 0), 1e-2f));
}

TEST_F(DgLinkBarTest, LeavesTheGLModesTheNextShapesColourAndTheChartsExtent)
{
    witnessBefore();
    DgLinkBar* bar = linkBar();
    chartLinks({{-3, 0, 0}, {3, 0, 0}}, {{0, 1, {1, 0, 0}}}, bar);
    // This must follow chartLinks, which sets the height to 40.
    _scene.camera()->height = 10.0f;
    witnessAfter();
    draw(Kind::LINE);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
    // The links add nothing to the extent of the chart, even though one was just drawn.
    EXPECT_TRUE(bar->maxBox(_table).isEmpty());
}

}  // namespace
