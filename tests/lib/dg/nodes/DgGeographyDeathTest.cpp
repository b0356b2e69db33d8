// Map input the node cannot draw ends the program with a message and
// status 1.
#include "tests/lib/dg/nodes/DgGeographyTestUtil.h"

using DgGeographyDeathTest = DgGeographyTest;

// The row 'nowhere' matches no outline object. "a" before it does, so the message has to name row
// 1, counted from 0.
TEST_F(DgGeographyDeathTest, DataKeywordWithoutOutline)
{
    // In this style the child process starts the test program afresh and runs the test again up to
    // the death statement, so the set-up above that statement has to give the same result each
    // time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<DgTestDataRow> data = {{"a", 1.0}, {"nowhere", 1.0}};
    // build() runs only in the child, so _geo stays null in the parent and TearDown has nothing to
    // release.
    EXPECT_EXIT(build({{"a", dgTestSquare(0, 0, 0.1f), "", {}}}, &data), testing::ExitedWithCode(1),
                "\nDgGeography::generateGeoObjects cannot find keyword 'nowhere' \\(data row 1\\) in "
                "gfxTable.\n");
}

TEST_F(DgGeographyDeathTest, MacroMixingLinesWithPointsOrRegions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<DgTestGfxObject> gfx = {{"sq", dgTestSquare(0, 0, 0.1f), "", {}},
                                              {"road", {0, 0, 0.2f, 0.2f}, "", {}},
                                              {"well", {0.1f, 0.1f}, "", {}},
                                              {"roadAndSquare", {}, "", {"road", "sq"}},
                                              {"wellAndRoad", {}, "", {"well", "road"}},
                                              {"wellAndSquare", {}, "", {"well", "sq"}}};
    // The filled-in text is used as a regular expression, hence the escaped parentheses. The line
    // number is the object's place in gfx counted from 1: roadAndSquare is the fourth entry,
    // wellAndRoad the fifth.
    const char* expected =
        "\nDgGeography: macro object '%s' \\(gfx file line %d\\)\n mixes 'line' subobject with "
        "'point' and/or 'complex' subobject\n";
    char message[300];
    std::snprintf(message, sizeof message, expected, "roadAndSquare", 4);
    std::vector<DgTestDataRow> data = {{"roadAndSquare", 1.0}};
    EXPECT_EXIT(build(gfx, &data), testing::ExitedWithCode(1), message);
    std::snprintf(message, sizeof message, expected, "wellAndRoad", 5);
    data = {{"wellAndRoad", 1.0}};
    EXPECT_EXIT(build(gfx, &data), testing::ExitedWithCode(1), message);
    // Points and regions may share a macro object.
    data = {{"wellAndSquare", 1.0}};
    // This build runs in the test process itself, so an exit here would end the whole run. The two
    // children are what well and sq leave in the one row.
    build(gfx, &data);
    EXPECT_EQ(shapes(0)->getNumChildren(), 2);
}

TEST_F(DgGeographyDeathTest, BrokenContractsStopWithTheExpression)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<DgTestDataRow> data = {{"a", 1.0}};
    // build() always sets the outline list first, so the node is made by hand to leave it out.
    EXPECT_DEATH(
        {
            DgGeography* geo = new DgGeography;
            geo->ref();
            geo->setDataTable(dgTestDataTable(data));
        },
        "Assertion failed: _gfxTableList,");
    // Here the outlines are set but the keywords column is not, so its index is still
    // DV_SEARCH_NO_MATCH when the data table arrives. build() would have set column 0.
    EXPECT_DEATH(
        {
            DgGeography* geo = new DgGeography;
            geo->ref();
            DvTableList* list = new DvTableList;
            list->addTable(dgTestGfxTable({{"a", dgTestSquare(0, 0, 0.1f), "", {}}}));
            geo->setGfxTableList(list);
            geo->setDataTable(dgTestDataTable(data));
        },
        "Assertion failed: _dataKeywordsColIndex != DV_SEARCH_NO_MATCH,");
}
