// Heights and colours of the blocks: the viewed columns a configuration
// gives, the reported mistakes, the legends, and colours in pixels.
#include <gtest/gtest.h>

#include <Xm/Xm.h>
#include <Vk/VkErrorDialog.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvVectorType.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "lib/ovk/legends/OvkLabelLegend.h"
#include "tests/terrov/viewer/ViewerTestFixture.h"

using namespace terrovtest;

namespace {

// The viewed value of a double column, row by row.
std::vector<double> viewedDoubles(DvTable* table, const char* name)
{
    std::vector<double> values;
    unsigned index = table->findColumnIndex(DvName(name), 1);
    EXPECT_NE(index, DV_SEARCH_NO_MATCH) << name;
    // EXPECT only records the failure and goes on, and ASSERT cannot be used in a function that
    // returns a value. Returning here keeps the no-match index away from column(); the caller's
    // size check then fails on the empty list.
    if (index == DV_SEARCH_NO_MATCH) return values;
    DvColumn* column = table->column(index);
    for (unsigned r = 0; r < table->nRows(); r++)
        values.push_back(column->type()->doubleValue(column->datap(r)));
    return values;
}

// The viewed colour of row (three floats).
std::vector<float> viewedColor(DvTable* table, unsigned row)
{
    unsigned index = table->findColumnIndex(DvName("%viewed_color%"), 1);
    EXPECT_NE(index, DV_SEARCH_NO_MATCH);
    if (index == DV_SEARCH_NO_MATCH) return {};
    DvColumn* column = table->column(index);
    // The cast is unchecked: the column must hold vectors of at least three floats, since
    // element() gives an untyped address that is read as float.
    DvVectorType* type = static_cast<DvVectorType*>(column->type());
    std::vector<float> rgb;
    for (unsigned i = 0; i < 3; i++)
        rgb.push_back(*static_cast<float*>(type->element(column->datap(row), i)));
    return rgb;
}

std::string errorText()
{
    const char* text = getTheErrorDialog()->lastMessage();
    // A std::string must not be built from a null pointer, so no message becomes "".
    return text ? text : "";
}

}  // namespace

// One line of the colour table. values[i] belongs to row i and expected[i] is its red, green and
// blue from 0 to 1. Both lists need two entries, because the check reads rows 0 and 1.
struct ColorCase {
    const char* what;
    std::vector<double> values;  // colour values of the regions
    const char* colorStatement;
    std::vector<std::vector<float>> expected;  // viewed colours
};

TEST_F(ViewerTest, ColourValuesMapThroughScalesAndBuckets)
{
    const std::vector<float> red = {1, 0, 0}, green = {0, 1, 0}, blue = {0, 0, 1};
    const std::vector<float> grey = {0.01f, 0.01f, 0.01f};
    // On a scale 0 to 10 the value 2.5 lies a quarter of the way, so it gives 0.75 red and 0.25
    // blue. With buckets there is no blending: 5 stays red and 10, the second bucket's own value,
    // is blue. Normalized, the data's 10 and 30 become 0 and 100 percent, so they take the end
    // colours; unnormalized they would blend red and green.
    const ColorCase cases[] = {
        {"scale ends", {0, 10}, "color c, colors \"red\" \"blue\", scale 0 10;", {red, blue}},
        {"scale blends between values", {5, 2.5},
         "color c, colors \"red\" \"blue\", scale 0 10;", {{0.5f, 0, 0.5f}, {0.75f, 0, 0.25f}}},
        {"scale holds beyond its ends", {-3, 12},
         "color c, colors \"red\" \"blue\", scale 0 10;", {red, blue}},
        {"buckets take the lower bucket", {5, 10},
         "color c, colors \"red\" \"blue\", buckets 0 10;", {red, blue}},
        {"normalized scale covers the data range", {10, 30},
         "color c, colors \"red\" \"green\" \"blue\", scale 0 50 100, normalize on;", {red, blue}},
        {"a null value takes the null colour", {0, NAN},
         "color c, colors \"red\" \"blue\", scale 0 10;", {red, grey}},
    };
    for (const ColorCase& c : cases) {
        // Names the case in a failure message. A failed ASSERT ends the whole test, so the cases
        // after it do not run.
        SCOPED_TRACE(c.what);
        GridMap map;
        map.c = c.values;
        ASSERT_TRUE(open(map, c.colorStatement));
        DvTable* viewed = _viewer->viewedDataTable();
        for (unsigned row = 0; row < 2; row++) {
            std::vector<float> got = viewedColor(viewed, row);
            ASSERT_EQ(got.size(), 3u);
            for (int i = 0; i < 3; i++) EXPECT_NEAR(got[i], c.expected[row][i], 0.01) << "row " << row;
        }
    }
}

TEST_F(ViewerTest, NormalizedMidpointTakesTheMiddleColour)
{
    GridMap map;
    map.nFine = 3;
    map.columns = 3;
    map.c = {10, 20, 30};
    ASSERT_TRUE(open(map, "color c, colors \"red\" \"green\" \"blue\", scale 0 50 100, "
                          "normalize on, legend on;"));
    // The value 20 is (20 - 10) / (30 - 10) = 50 percent of the data range, just where green
    // stands, so the green part is full. Taken as it is, 20 would be mostly red.
    EXPECT_NEAR(viewedColor(_viewer->viewedDataTable(), 1)[1], 1.0, 0.01);
    // The legend shows data values, not percentages.
    OvkColorLegend* legend = _viewer->colorLegend();
    ASSERT_TRUE(legend);
    ASSERT_EQ(legend->numLabels(), 3u);
    // The scale's 0, 50 and 100 percent turn back into 10, 20 and 30. Comparing numbers rather
    // than texts leaves the label's number format free.
    for (unsigned i = 0; i < 3; i++)
        EXPECT_DOUBLE_EQ(std::stod(ovktest::compoundText(legend->labelWidget(i), XmNlabelString)),
                         10.0 * (i + 1));
}

TEST_F(ViewerTest, HeightsScaleLinearlyToTheMapHeight)
{
    struct Case {
        std::vector<double> heights;
        std::vector<double> viewed;  // as fractions from the lowest height to the map height
        bool allTall;                // no range: every block at the map height
    };
    // Equal heights leave no range to divide by, so all three blocks are expected at the full map
    // height. In the second case 5 lies halfway between 0 and 10.
    const Case cases[] = {{{5, 5, 5}, {1, 1, 1}, true}, {{0, 10, 5}, {0, 1, 0.5}, false}};
    for (const Case& c : cases) {
        GridMap map;
        map.nFine = 3;
        map.columns = 3;
        map.h = c.heights;
        ASSERT_TRUE(open(map, "height h;"));
        const double mapHeight = _viewer->settings().heightInfo()._mapHeight;
        // Half the larger side of the map, which the outlines scale to 1.
        EXPECT_DOUBLE_EQ(mapHeight, 0.5);
        std::vector<double> got = viewedDoubles(_viewer->viewedDataTable(), "%normalizedHeights%");
        ASSERT_EQ(got.size(), 3u);
        // The lowest block is not quite flat: this is 0.0001 as a float, widened to double. The
        // height 5 is then expected at about 0.0001 + 0.5 * 0.4999 = 0.25005. With allTall the
        // difference below is zero, so the fractions drop out.
        const double lowest = c.allTall ? mapHeight : 9.999999747378752e-05;
        for (unsigned i = 0; i < 3; i++)
            EXPECT_NEAR(got[i], lowest + c.viewed[i] * (mapHeight - lowest), 1e-9) << i;
    }
}

TEST_F(ViewerTest, ColourMistakesAreReported)
{
    struct Case {
        const char* statement;
        const char* message;
    };
    // The first statement gives neither a scale nor buckets; the second has -5, which is below the
    // 0 percent a normalized list may start at.
    const Case cases[] = {
        {"color c, colors \"red\";",
         "Must define either a scale or buckets list, but not both, for the color variable 'c'"},
        {"color c, colors \"red\" \"blue\", scale -5 10, normalize on;",
         "A normalized color value list must contain values between 0.0 and 100.0, inclusive."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        getTheErrorDialog()->unpost();
        EXPECT_FALSE(open(GridMap(), c.statement));
        // Looks for the message anywhere in the dialog's text, so words around it do not matter.
        EXPECT_NE(errorText().find(c.message), std::string::npos) << errorText();
        getTheErrorDialog()->unpost();
    }
}

TEST_F(ViewerTest, LegendsShowTheirTexts)
{
    GridMap map;
    // The colour statement has no "legend on": its legend label alone is expected to bring the
    // legend up.
    ASSERT_TRUE(open(map, "height h, legend on;\ncolor c, colors \"red\" \"blue\", buckets 0 5, "
                          "legend label \"value\" \"low\" \"high\";"));
    ASSERT_TRUE(_viewer->heightLegend());
    EXPECT_EQ(ovktest::compoundText(_viewer->heightLegend()->baseWidget(), XmNlabelString), "height: h");
    OvkColorLegend* legend = _viewer->colorLegend();
    ASSERT_TRUE(legend);
    // One label for each of the two buckets; the first text, "value", is not counted among them.
    ASSERT_EQ(legend->numLabels(), 2u);
    EXPECT_EQ(ovktest::compoundText(legend->labelWidget(0), XmNlabelString), "low");
    EXPECT_EQ(ovktest::compoundText(legend->labelWidget(1), XmNlabelString), "high");
}

TEST_F(ViewerTest, ColoursShowInPixels)
{
    // Flat squares seen from the front: left 0 (red), right 5: blended on
    // a scale, the lower bucket's colour with buckets.
    struct Case {
        const char* statement;
        bool blended;
    };
    const Case cases[] = {{"color c, colors \"red\" \"blue\", scale 0 10;", true},
                          {"color c, colors \"red\" \"blue\", buckets 0 10;", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        GridMap map;
        map.c = {0, 5};
        ASSERT_TRUE(open(map, c.statement));
        // Positions are fractions of the drawing area, so 0.3 and 0.7 fall on either side of the
        // middle, one in each square.
        const unsigned long left = mapPixel(ex(), 0.3, 0.5);
        const unsigned long right = mapPixel(ex(), 0.7, 0.5);
        EXPECT_GT(red(left), 100);
        EXPECT_LT(blue(left), 30);
        // On the scale 5 is half red and half blue, so both parts must be clearly there and close
        // to each other; the bounds are wide because drawn pixels need not match the viewed colour
        // exactly. With buckets 0 and 5 share the lower bucket, so the two pixels must be equal.
        if (c.blended) {
            EXPECT_GT(blue(right), 50);
            EXPECT_GT(red(right), 50);
            EXPECT_NEAR(red(right), blue(right), 30);
        } else {
            EXPECT_EQ(right, left);
        }
        // Open sea is the background.
        EXPECT_EQ(mapPixel(ex(), 0.02, 0.02), 0x000000UL);
    }
}
