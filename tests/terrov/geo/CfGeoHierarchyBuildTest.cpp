// A build over the three-level fixture, golden level by level, and the
// choice of the naming column, the completion with missing objects, the
// compression and the single-parent check, with every error text.
#include <gmock/gmock.h>

#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/tables/DvTableListList.h"
#include "tests/terrov/geo/GeoHierarchyFixture.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

// Runs createGeoHierarchy() on small hierarchy files and in-memory data tables and compares the
// resulting tables, indexes and messages with literal texts. A test first copies the fixture
// files, may then overwrite or add hierarchy files beside them, and passes the path, the data and
// an optional level name to makeHierarchy. Builds within one test share the recorders busy and
// warnings and the missing-object report, so a later build meets what an earlier one left there.
// In the table texts '?' is a null, while nothing between two TABs is an empty text.
class CfGeoHierarchyBuildTest : public GeoTest {};

// The report of one build of file over data (level variable level).
std::string buildError(const std::string& file, DvTable* data, const char* level)
{
    // Made outside the try block: just a report thrown by the build itself is turned into text.
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, data, level);
    try {
        hierarchy->createGeoHierarchy();
    } catch (const GeoReport& report) {
        return report.what();
    }
    // No expected error has this text, so a build that wrongly succeeds fails the comparison and
    // shows why.
    return "(built)";
}

TEST_F(CfGeoHierarchyBuildTest, ThreeLevelsBuildGoldenTables)
{
    GeoRef<DvTable> data(geoTable(threeLevelColumns(), threeLevelRows()));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), data.get(), "county");
    // Taken before the build, so that the pointer comparison below can tell whether the build put
    // another variable in its place.
    CfVar* configuredLevel = hierarchy->getGeoLevelVar();
    hierarchy->createGeoHierarchy();

    // Both outline files are read under one busy text. The text about reading the hierarchy file
    // is absent, as it needs far larger outline files (4000 rows in CfGeoHierarchyFileTest).
    EXPECT_THAT(busy.events, ElementsAre("busy:reading gfx file(s)", "notBusy",
                                         "busy:building geo hierarchy", "notBusy"));
    // c1 is on two rows and cZ on three, which makes 1 + 2 = 3 repeats; the row with the null name
    // is not counted.
    EXPECT_THAT(warnings.texts,
                ElementsAre("Data file column 'name' contains 3 duplicate\n"
                            "graphical object names and will not display correctly.\n"
                            "This typically means proper aggregation has not been done."));
    // cZ is on three data rows: three lines.
    EXPECT_EQ(missingReport(), "cZ\ncZ\ncZ\n");

    // The names match the counties, level 0, which have outlines. So the start level need not move
    // up and the configured level variable stays in place.
    EXPECT_EQ(hierarchy->getDataGfxColumnIndex(), 0u);
    EXPECT_EQ(hierarchy->getDataGfxListIndex(), 0u);
    EXPECT_EQ(hierarchy->getStartLevel(), 0u);
    EXPECT_EQ(hierarchy->getCurrentLevel(), 0u);
    EXPECT_EQ(hierarchy->getGeoLevelVar(), configuredLevel);
    EXPECT_STREQ(hierarchy->getDataGfxVar()->getName(), "name");

    // Completed with cZ in "#UNKNOWN#", compressed to the data's objects
    // (c6 is gone), grouped by object.
    EXPECT_EQ(geoTableText(hierarchy->getGeoHierarchyTable()),
              "county\tstate\tcountry\n"
              "c1\tsA\tX\nc2\tsA\tX\nc3\tsB\tX\nc4\tsB\tX\nc5\tsC\tY\n"
              "cZ\t#UNKNOWN#\t#UNKNOWN#\ncZ\t#UNKNOWN#\t#UNKNOWN#\ncZ\t#UNKNOWN#\t#UNKNOWN#\n");

    // One table per hierarchy column. Level 0 is the data table itself, not a copy, with its rows
    // sorted by name and the null first; the levels above are aggregates.
    DvTableList* levels = hierarchy->getDataTableList();
    ASSERT_EQ(levels->getLength(), 3u);
    EXPECT_EQ(levels->getTable(0), hierarchy->getDataTable());
    EXPECT_EQ(geoColumnText(levels->getTable(0), "name"), "? c1 c1 c2 c3 c4 c5 cZ cZ cZ");
    // Sums skip nulls; texts become the empty text; code keeps the last
    // non-null child value; vectors add element by element.
    EXPECT_EQ(geoTableText(levels->getTable(1)),
              "name\tlabel\tpop\tarea\tcode\tv\n"
              "#UNKNOWN#\t\t600\t3\t9\t1 ?\n"
              "sA\t\t31\t4\t2\t1 6\n"
              "sB\t\t5\t4\t3\t3 3\n"
              "sC\t?\t?\t?\t?\t? ?\n");
    // X adds up sA and sB: pop 31 + 5 = 36, area 4 + 4 = 8, v 1 + 3 and 6 + 3; code is 3, from sB,
    // the later child. Y has just sC below it, whose values are all null, so it stays null instead
    // of becoming 0.
    EXPECT_EQ(geoTableText(levels->getTable(2)),
              "name\tlabel\tpop\tarea\tcode\tv\n"
              "#UNKNOWN#\t\t600\t3\t9\t1 ?\n"
              "X\t\t36\t8\t3\t4 9\n"
              "Y\t?\t?\t?\t?\t? ?\n");

    // The missing objects are drawn at every level with outlines.
    DvTableListList* gfx = hierarchy->getGfxTableListList();
    // Table 0 of a list holds the outlines read from the file, table 1 the squares of the missing
    // objects. The countries have no outline file, so their entry is null and callers must test
    // for that.
    ASSERT_EQ(gfx->getLength(), 3u);
    ASSERT_EQ(gfx->getTableList(0)->getLength(), 2u);
    ASSERT_EQ(gfx->getTableList(1)->getLength(), 2u);
    EXPECT_EQ(gfx->getTableList(2), nullptr);
    DvTable* missing = gfx->getTableList(0)->getTable(1);
    // One table serves both levels, so a change to it would show at each of them.
    EXPECT_EQ(gfx->getTableList(1)->getTable(1), missing);
    // One square for each data row of cZ, not for each distinct name, then one for the parent that
    // the missing objects share.
    EXPECT_EQ(geoColumnText(missing, "geoGfxKeywordNames"), "cZ cZ cZ #UNKNOWN#");

    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    // 0 means success with all four outputs set. Before any drilling the shown table is the whole
    // table of the start level.
    EXPECT_EQ(hierarchy->getCurrentTables(&table, &shown, &list, &level), 0);
    EXPECT_EQ(table, hierarchy->getDataTable());
    EXPECT_EQ(shown, table);
    EXPECT_EQ(list, gfx->getTableList(0));
    EXPECT_EQ(level, 0u);
}

// Covers the case where the level the data names and the first level that can be drawn differ.
TEST_F(CfGeoHierarchyBuildTest, MissingObjectRowLiesInItselfUpToTheFirstLevelWithOutlines)
{
    // Counties have no outline file: the data level (0) is found through the
    // hierarchy column, the start level moves up to the states and the
    // level variable follows it.
    std::string file = copyThreeLevels();
    // Must come after copyThreeLevels(), which puts its own three.hierarchy at this place. The
    // empty first field of the second line is what takes the outlines from the counties.
    write("three/three.hierarchy", "county\tstate\tcountry\n\tstates.gfx\t\n"
                                   "c1\tsA\tX\nc2\tsA\tX\nc5\tsC\tY\n");
    GeoRef<DvTable> data(geoTable({{"name", GeoKind::String}, {"pop", GeoKind::Int}},
                                  {{"c1", "1"}, {"cZ", "2"}, {"c5", "4"}}));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, data.get(), "county");
    CfVar* configuredLevel = hierarchy->getGeoLevelVar();
    hierarchy->createGeoHierarchy();

    EXPECT_EQ(missingReport(), "cZ\n");
    // cZ is its own state, because the states are the first level drawn and it needs an object of
    // its own there; above that it falls under "#UNKNOWN#". In the golden build the counties are
    // drawn, so there its state is already "#UNKNOWN#". c2 is dropped, as no data row uses it.
    EXPECT_EQ(geoTableText(hierarchy->getGeoHierarchyTable()),
              "county\tstate\tcountry\nc1\tsA\tX\nc5\tsC\tY\ncZ\tcZ\t#UNKNOWN#\n");
    // The two indexes part here: the list index tells which level the data names (counties, 0),
    // the start level where display begins (states, 1).
    EXPECT_EQ(hierarchy->getDataGfxListIndex(), 0u);
    EXPECT_EQ(hierarchy->getStartLevel(), 1u);
    EXPECT_EQ(hierarchy->getCurrentLevel(), 1u);
    EXPECT_NE(hierarchy->getGeoLevelVar(), configuredLevel);
    EXPECT_STREQ(hierarchy->getGeoLevelVar()->getName(), "state");
    // Each state has one data row below it: sA takes the 1 of c1 and sC the 4 of c5, while cZ
    // keeps its 2 under its own name.
    EXPECT_EQ(geoTableText(hierarchy->getDataTableList()->getTable(1)),
              "name\tpop\ncZ\t2\nsA\t1\nsC\t4\n");
    // The square of cZ is drawn with the states.
    DvTableList* states = hierarchy->getGfxTableListList()->getTableList(1);
    ASSERT_EQ(states->getLength(), 2u);
    EXPECT_EQ(geoColumnText(states->getTable(1), "geoGfxKeywordNames"), "cZ #UNKNOWN#");
    EXPECT_EQ(hierarchy->getGfxTableListList()->getTableList(0), nullptr);

    // The counties have no outlines: no way down to them.
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    // A result of 1 is a refusal that leaves the current level alone. The four outputs start
    // uninitialised and are not read after it.
    EXPECT_EQ(hierarchy->getDrillDownUpTables(nullptr, 1, &table, &shown, &list, &level), 1);
    EXPECT_EQ(hierarchy->getCurrentLevel(), 1u);
}

// The build gets no level variable here, so it has to find both the column and the level by
// comparing names with the hierarchy.
TEST_F(CfGeoHierarchyBuildTest, NamingColumnChoice)
{
    const std::string file = copyThreeLevels();
    struct Case {
        const char* what;
        std::vector<GeoColumn> columns;
        std::vector<std::vector<std::string>> rows;
        unsigned column;
        unsigned level;
    };
    // In the first case two names are states and one is a county, so level 1 wins 2 to 1. In the
    // third, state has 3 distinct names against 5 in county, so its matches do not count and
    // county wins with c1, c2 and c3. In the last, a and b have 3 distinct names each and c has 2;
    // b is the later of the two best, hence column 1 at level 0.
    const Case cases[] = {
        {"the level with the most matches wins",
         {{"id", GeoKind::Int}, {"where", GeoKind::String}},
         {{"1", "sA"}, {"2", "sB"}, {"3", "c1"}},
         1, 1},
        {"of levels with equal matches the first wins",
         {{"where", GeoKind::String}},
         {{"sA"}, {"c1"}},
         0, 0},
        {"a column with fewer distinct names than the most counts as having none",
         {{"state", GeoKind::String}, {"county", GeoKind::String}},
         {{"sA", "c1"}, {"sA", "c2"}, {"sB", "c3"}, {"sB", "q4"}, {"sC", "q5"}},
         1, 0},
        {"one data row: a column whose names are all equal qualifies",
         {{"state", GeoKind::String}},
         {{"sB"}},
         0, 1},
        {"no column matches: the last string column with the most names",
         {{"a", GeoKind::String}, {"b", GeoKind::String}, {"c", GeoKind::String}},
         {{"p", "u", "x"}, {"q", "v", "x"}, {"r", "w", "y"}},
         1, 0},
    };
    // Each case gets a fresh table and hierarchy, so no choice carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoRef<DvTable> data(geoTable(c.columns, c.rows));
        GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, data.get(), nullptr);
        hierarchy->createGeoHierarchy();
        EXPECT_EQ(hierarchy->getDataGfxColumnIndex(), c.column);
        EXPECT_EQ(hierarchy->getDataGfxListIndex(), c.level);
    }
}

TEST_F(CfGeoHierarchyBuildTest, RepeatedAndNullNames)
{
    const std::string file = copyThreeLevels();
    // The empty name counts as a repeat (the remembered name starts empty);
    // nulls are skipped and not counted.
    GeoRef<DvTable> data(geoTable({{"name", GeoKind::String}, {"pop", GeoKind::Int}},
                                  {{"c1", "1"}, {"", "2"}, {"?", "3"}, {"c2", "4"}, {"c2", "8"}}));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, data.get(), "county");
    hierarchy->createGeoHierarchy();
    EXPECT_THAT(warnings.texts,
                ElementsAre("Data file column 'name' contains 2 duplicate\n"
                            "graphical object names and will not display correctly.\n"
                            "This typically means proper aggregation has not been done."));
    // The empty name is a missing object; it is aggregated into
    // "#UNKNOWN#" like any other.
    EXPECT_EQ(missingReport(), "\n");
    // sA is 1 + 4 + 8 = 13, so repeated names are all added up in spite of the warning. The 3 of
    // the null name turns up in no row.
    EXPECT_EQ(geoTableText(hierarchy->getDataTableList()->getTable(1)),
              "name\tpop\n#UNKNOWN#\t2\nsA\t13\n");
}

// The 600 characters must come through uncut. c1 is needed beside the two c2: a column with one
// name on several rows is refused before it could serve.
TEST_F(CfGeoHierarchyBuildTest, DuplicateWarningNamesALongColumnInFull)
{
    const std::string column(600, 'x');
    GeoRef<DvTable> data(geoTable({{column.c_str(), GeoKind::String}}, {{"c1"}, {"c2"}, {"c2"}}));
    makeHierarchy(copyThreeLevels(), data.get(), nullptr)->createGeoHierarchy();
    EXPECT_THAT(warnings.texts,
                ElementsAre("Data file column '" + column + "' contains 1 duplicate\n"
                            "graphical object names and will not display correctly.\n"
                            "This typically means proper aggregation has not been done."));
}

TEST_F(CfGeoHierarchyBuildTest, BuildErrors)
{
    const std::string file = copyThreeLevels();
    // c6 has an outline in counties.gfx but no row here. Such an object is not completed as a
    // missing one; the build stops instead.
    write("three/nosix.hierarchy", "county\tstate\tcountry\ncounties.gfx\tstates.gfx\t\n"
                                   "c1\tsA\tX\nc2\tsA\tX\n");
    // c1 has two parents, so its values could not be aggregated into a single state.
    write("three/twoparents.hierarchy", "county\tstate\tcountry\ncounties.gfx\tstates.gfx\t\n"
                                        "c1\tsA\tX\nc1\tsB\tX\nc2\tsA\tX\n");
    // Both outline fields are empty, so moving up from the counties finds no level to start at.
    write("three/nogfx.hierarchy", "county\tstate\n\t\nc1\tsA\nc2\tsB\n");
    const std::vector<GeoColumn> named = {{"name", GeoKind::String}, {"pop", GeoKind::Int}};
    // expected holds one text, or two where either order of the parents in the message is
    // accepted.
    struct Case {
        const char* what;
        std::string file;
        std::vector<GeoColumn> columns;
        std::vector<std::vector<std::string>> rows;
        const char* level;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no string column", file, {{"pop", GeoKind::Int}}, {{"1"}, {"2"}}, nullptr,
         {"Data file must have string column to represent graphical objects!"}},
        {"all names equal on several rows", file, named, {{"c1", "1"}, {"c1", "2"}}, nullptr,
         {"No data file column appears to be appropriate to represent graphical objects!"}},
        {"every name null", file, named, {{"?", "1"}}, nullptr,
         {"Data file contains all null gfx objects"}},
        {"a level variable that names no hierarchy column", file, named,
         {{"c1", "1"}, {"c2", "2"}}, "province",
         {"'province' is not a valid hierarchy column name."}},
        {"an object in the outlines but not in the hierarchy", dir + "/three/nosix.hierarchy", named,
         {{"c1", "1"}, {"c6", "2"}}, nullptr,
         {"Data Table uses graphics object 'c6' which\ncannot be found in column 0 of Hierarchy Table"}},
        {"a county under two states", dir + "/three/twoparents.hierarchy", named,
         {{"c1", "1"}, {"c2", "2"}}, nullptr,
         {"'c1' appears more than once in the Hierarchy Table,\nas a subset of both 'sA' and 'sB'",
          "'c1' appears more than once in the Hierarchy Table,\nas a subset of both 'sB' and 'sA'"}},
        {"no level at or above the start level has outlines", dir + "/three/nogfx.hierarchy", named,
         {{"c1", "1"}, {"c2", "2"}}, nullptr,
         {"Hierarchy file '" + dir + "/three/nogfx.hierarchy' has no Gfx File for the level "
          "'county'\nor any level above it: the map has no outlines to show."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeoRef<DvTable> data(geoTable(c.columns, c.rows));
        std::string error = buildError(c.file, data.get(), c.level);
        // A single text is compared directly; the other branch reads a second element, so a case
        // must list one or two texts.
        if (c.expected.size() == 1) EXPECT_EQ(error, c.expected[0]);
        else EXPECT_THAT(error, AnyOf(Eq(c.expected[0]), Eq(c.expected[1])));
    }
}

TEST_F(CfGeoHierarchyBuildTest, ReportReplacedOnlyByBuildsWithMissingObjects)
{
    const std::string file = copyThreeLevels();
    // Stands for the report of an earlier run, to show whether a build touches the file.
    write(",terrov.missing.gfx", "earlier\n");
    GeoRef<DvTable> found(geoTable({{"name", GeoKind::String}}, {{"c1"}, {"c2"}}));
    makeHierarchy(file, found.get(), nullptr)->createGeoHierarchy();
    EXPECT_EQ(missingReport(), "earlier\n");

    // q9 is in neither the outlines nor the hierarchy. Its line replaces the earlier text and is
    // not appended to it.
    GeoRef<DvTable> lacking(geoTable({{"name", GeoKind::String}}, {{"c1"}, {"q9"}, {"c2"}}));
    makeHierarchy(file, lacking.get(), nullptr)->createGeoHierarchy();
    EXPECT_EQ(missingReport(), "q9\n");
}

// With all six counties in the data there is nothing to complete and nothing to compress.
TEST_F(CfGeoHierarchyBuildTest, HierarchyWhoseRowsAllOccurIsKeptAsRead)
{
    const std::string file = copyThreeLevels();
    GeoRef<DvTable> data(geoTable({{"name", GeoKind::String}},
                                  {{"c6"}, {"c5"}, {"c4"}, {"c3"}, {"c2"}, {"c1"}}));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, data.get(), nullptr);
    hierarchy->createGeoHierarchy();
    DvTable* table = hierarchy->getGeoHierarchyTable();
    ASSERT_EQ(table->nRows(), 6u);
    // A compressed table would reach its rows through index columns; their absence shows that the
    // table read from the file is still in use.
    EXPECT_FALSE(table->column(0)->getColumnStorage()->isSubClass(DvIndexColumnStorage::getClassTypeId()));
    EXPECT_EQ(geoColumnText(table, "county"), "c1 c2 c3 c4 c5 c6");
    // Without missing objects no report file is created, not even an empty one.
    EXPECT_EQ(missingReport(), "(absent)");
}

// Every hierarchy row occurs, so the completed table is kept as it is; the
// names of one row each and cZ (on three) aggregate as in the golden build.
TEST_F(CfGeoHierarchyBuildTest, KeptHierarchyAggregatesNamesOfOneAndOfSeveralRows)
{
    std::vector<std::vector<std::string>> rows = threeLevelRows();
    // c6 is the one county that the shared rows lack; adding it gives every hierarchy row a data
    // row.
    rows.push_back({"c6", "f", "60", "6", "6", "6 6"});
    GeoRef<DvTable> data(geoTable(threeLevelColumns(), rows));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(copyThreeLevels(), data.get(), "county");
    hierarchy->createGeoHierarchy();
    DvTable* table = hierarchy->getGeoHierarchyTable();
    // Six counties and one row for each of the three cZ data rows: completion adds rows per data
    // row, not per name.
    ASSERT_EQ(table->nRows(), 9u);
    EXPECT_FALSE(table->column(0)->getColumnStorage()->isSubClass(DvIndexColumnStorage::getClassTypeId()));
    DvTableList* levels = hierarchy->getDataTableList();
    ASSERT_EQ(levels->getLength(), 3u);
    // Differs from the golden build in sC alone: the nulls of c5 are skipped and c6 supplies 60,
    // 6, 6 and 6 6. The label turns from null to the empty text, because one child now has a text.
    EXPECT_EQ(geoTableText(levels->getTable(1)),
              "name\tlabel\tpop\tarea\tcode\tv\n"
              "#UNKNOWN#\t\t600\t3\t9\t1 ?\n"
              "sA\t\t31\t4\t2\t1 6\n"
              "sB\t\t5\t4\t3\t3 3\n"
              "sC\t\t60\t6\t6\t6 6\n");
    // Y follows sC in the same way, while X and "#UNKNOWN#" equal the golden values, so both ways
    // of keeping the hierarchy aggregate alike.
    EXPECT_EQ(geoTableText(levels->getTable(2)),
              "name\tlabel\tpop\tarea\tcode\tv\n"
              "#UNKNOWN#\t\t600\t3\t9\t1 ?\n"
              "X\t\t36\t8\t3\t4 9\n"
              "Y\t\t60\t6\t6\t6 6\n");
}

}  // namespace
