// Reading the hierarchy file and its outline files: where they are looked
// up, how the two header records are split, the outline tables shared by
// name, the busy texts, and a map without a hierarchy file.
#include <gmock/gmock.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfVarList.h"
#include "lib/dv/tables/DvTableListList.h"
#include "tests/terrov/geo/GeoHierarchyFixture.h"

namespace {

using ::testing::ElementsAre;

class CfGeoHierarchyFileTest : public GeoTest {};

// Runs a scope in another working directory.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path)
    {
        char* here = getcwd(nullptr, 0);
        _previous = here ? here : "/";
        std::free(here);
        EXPECT_EQ(chdir(path.c_str()), 0) << path;
    }
    ~WorkingDirectory() { EXPECT_EQ(chdir(_previous.c_str()), 0); }

private:
    std::string _previous;
};

// A hierarchy of file read by a build without data (as the outlines
// hierarchy is), searching dirs, then the working directory, then configDir.
GeoRef<CfGeoHierarchy> readOnly(const std::string& file, const std::vector<std::string>& dirs = {},
                                const char* configDir = nullptr)
{
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy(file, nullptr, nullptr);
    std::vector<const char*> paths;
    for (const std::string& d : dirs) paths.push_back(d.c_str());
    hierarchy->setFilePath(paths.data(), int(paths.size()));
    hierarchy->setConfigDir(configDir);
    hierarchy->createGeoHierarchy();
    return hierarchy;
}

// The level names (hierarchy column names), joined by '|'.
std::string levelNames(CfGeoHierarchy* hierarchy)
{
    DvTable* table = hierarchy->getGeoHierarchyTable();
    std::string names;
    for (unsigned c = 0; c < table->nColumns(); c++)
        names += (c ? "|" : "") + std::string(table->column(c)->name().getString());
    return names;
}

// Which levels have an outline list: one character per level, 'L' or '-'.
std::string outlineLevels(CfGeoHierarchy* hierarchy)
{
    DvTableListList* lists = hierarchy->getGfxTableListList();
    std::string shape;
    for (unsigned level = 0; level < lists->getLength(); level++)
        shape += lists->getTableList(level) ? 'L' : '-';
    return shape;
}

TEST_F(CfGeoHierarchyFileTest, HeaderRecords)
{
    copyThreeLevels("case");
    write("case/states.gfx\r", geoReadFile(geoFixture("states.gfx")));
    const std::string longName(5000, 'n');
    struct Case {
        const char* what;
        std::string text;
        std::string levels;   // level names joined by '|', or the error
        std::string outlines; // 'L' per level with an outline list, '-' without
        unsigned rows;
    };
    const std::string file = dir + "/case/h.hierarchy";
    const Case cases[] = {
        {"a trailing TAB adds a level with an empty name; only the two header lines",
         "a\tb\t\ncounties.gfx\tstates.gfx\t\n", "a|b|", "LL-", 0},
        {"extra outline fields are ignored (extra.gfx does not exist)",
         "a\tb\ncounties.gfx\tstates.gfx\textra.gfx\nc1\tsA\n", "a|b", "LL", 1},
        {"an empty field gives no outline list", "a\tb\n\tstates.gfx\n", "a|b", "-L", 0},
        {"carriage returns stay in the last names",
         "a\tb\r\ncounties.gfx\tstates.gfx\r\nc1\tsA\r\n", "a|b\r", "LL", 1},
        {"a header line longer than any fixed buffer",
         longName + "\tb\n" + "counties.gfx\tstates.gfx\n", longName + "|b", "LL", 0},
        {"too few outline fields", "a\tb\ncounties.gfx\n",
         "Hierarchy file '" + file + "' record #2 has insufficient Gfx File names", "", 0},
        {"no record #2", "a\tb\n",
         "Hierarchy file '" + file + "' needs record #2 with Gfx File name(s)", "", 0},
        {"an empty file", "",
         "Hierarchy file '" + file + "' needs record #1 with column name(s)", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("case/h.hierarchy", c.text);
        try {
            GeoRef<CfGeoHierarchy> hierarchy = readOnly(file);
            EXPECT_EQ(levelNames(hierarchy.get()), c.levels);
            EXPECT_EQ(outlineLevels(hierarchy.get()), c.outlines);
            EXPECT_EQ(hierarchy->getGeoHierarchyTable()->nRows(), c.rows);
            EXPECT_EQ(hierarchy->getInputSpec()->getVars()->size(), c.outlines.size());
            EXPECT_EQ(hierarchy->getCurrentLevel(), 0u);
        } catch (const GeoReport& report) {
            EXPECT_EQ(report.what(), c.levels);
        }
    }
}

TEST_F(CfGeoHierarchyFileTest, LookUpAndOutlineFolders)
{
    write("b/h.hierarchy", "fromB\n\n");
    write("c/h.hierarchy", "fromC\n\n");
    write("w/h.hierarchy", "fromW\n\n");
    write("a/unrelated", "");
    const std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";

    // Relative: the directories in order, a trailing '/' kept; a directory
    // longer than any path buffer is merely not where the file is.
    const std::string longDir = "/" + std::string(5000, 'd');
    GeoRef<CfGeoHierarchy> searched = readOnly("h.hierarchy", {longDir, a, b + "/", c});
    EXPECT_EQ(levelNames(searched.get()), "fromB");
    EXPECT_THAT(searched->getGfxFilePathDirs(), ElementsAre(b + "/", longDir, a, b + "/", c));

    // Absolute: opened as it is, not searched.
    GeoRef<CfGeoHierarchy> absolute = readOnly(c + "/h.hierarchy", {b});
    EXPECT_EQ(levelNames(absolute.get()), "fromC");
    EXPECT_THAT(absolute->getGfxFilePathDirs(), ElementsAre(c + "/", b));

    {
        // Last the working directory; a relative path keeps its directory.
        WorkingDirectory here(dir);
        GeoRef<CfGeoHierarchy> relative = readOnly("w/h.hierarchy", {a});
        EXPECT_EQ(levelNames(relative.get()), "fromW");
        EXPECT_THAT(relative->getGfxFilePathDirs(), ElementsAre("w/", a));
    }
    {
        WorkingDirectory here(dir + "/w");
        GeoRef<CfGeoHierarchy> bare = readOnly("h.hierarchy");
        EXPECT_THAT(bare->getGfxFilePathDirs(), ElementsAre("."));
    }

    GeoRef<CfGeoHierarchy> none = makeHierarchy("none.hierarchy", nullptr, nullptr);
    std::vector<const char*> dirs = {a.c_str(), b.c_str()};
    none->setFilePath(dirs.data(), 2);
    try {
        none->createGeoHierarchy();
        ADD_FAILURE() << "built";
    } catch (const GeoReport& report) {
        EXPECT_STREQ(report.what(), "Cannot find Hierarchy file 'none.hierarchy'");
    }
}

// A configuration run from another folder finds the files beside it, after
// the search directories and the working directory.
TEST_F(CfGeoHierarchyFileTest, TheConfigurationsFolderIsTriedLast)
{
    write("b/h.hierarchy", "fromB\n\n");
    write("w/h.hierarchy", "fromW\n\n");
    write("cfg/h.hierarchy", "fromCfg\n\n");
    write("a/unrelated", "");
    const std::string a = dir + "/a", b = dir + "/b", cfg = dir + "/cfg/";
    struct Case {
        const char* what;
        std::string workingDir;
        std::vector<std::string> dirs;
        std::string levels;
    } cases[] = {
        {"a search directory first", dir + "/w", {a, b}, "fromB"},
        {"then the working directory", dir + "/w", {a}, "fromW"},
        {"then beside the configuration", a, {a}, "fromCfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkingDirectory here(c.workingDir);
        EXPECT_EQ(levelNames(readOnly("h.hierarchy", c.dirs, cfg.c_str()).get()), c.levels);
    }

    // Outline files beside the configuration, the hierarchy file elsewhere.
    write("g/three.hierarchy", geoReadFile(geoFixture("three.hierarchy")));
    for (const char* name : {"counties.gfx", "states.gfx"})
        write(std::string("cfg/") + name, geoReadFile(geoFixture(name)));
    WorkingDirectory here(a);
    GeoRef<CfGeoHierarchy> outlined = readOnly("three.hierarchy", {dir + "/g"}, cfg.c_str());
    EXPECT_EQ(outlineLevels(outlined.get()).substr(0, 2), "LL");
}

TEST_F(CfGeoHierarchyFileTest, OutlineFilesAreSharedByNameWhileTheyCoverTheExtent)
{
    copyThreeLevels();
    write("three/twice.hierarchy", "a\tb\ncounties.gfx\tcounties.gfx\n");
    // A frame wider than the counties (0..6 by 0..1).
    write("three/frame.gfx", "F\tFrame\t4\tconcave\t-10 -10 10 -10 10 10 -10 10\n");
    write("three/frame.hierarchy", "world\nframe.gfx\n");

    GeoRef<CfGeoHierarchy> twice = readOnly(dir + "/three/twice.hierarchy");
    DvTable* counties = twice->getGfxTableListList()->getTableList(0)->getTable(0);
    EXPECT_EQ(twice->getGfxTableListList()->getTableList(1)->getTable(0), counties);
    EXPECT_EQ(counties->name(), DvName((dir + "/three/counties.gfx").c_str()));

    // In the wider frame of an outlines hierarchy the table does not do:
    // the file is read again into a new table of the same name, which a
    // later use in that frame shares.
    GeoRef<CfGeoHierarchy> frame = readOnly(dir + "/three/frame.hierarchy");
    GeoRef<CfGeoHierarchy> framed = makeHierarchy(dir + "/three/twice.hierarchy", nullptr, nullptr);
    framed->setGeoOutlinesHierarchy(frame.get());
    framed->createGeoHierarchy();
    DvTable* reread = framed->getGfxTableListList()->getTableList(0)->getTable(0);
    EXPECT_NE(reread, counties);
    EXPECT_EQ(reread->name(), DvName((dir + "/three/counties.gfx").c_str()));
    EXPECT_EQ(framed->getGfxTableListList()->getTableList(1)->getTable(0), reread);
    EXPECT_EQ(geoColumnText(reread, "geoGfxKeywordNames"), "c1 c2 c3 c4 c5 c6 #EXTREMES#");
}

TEST_F(CfGeoHierarchyFileTest, OutlineFilesOfOneNameInTwoFoldersAreTwoTables)
{
    write("one/map.hierarchy", "fine\nfine.gfx\n");
    write("one/fine.gfx", "r0\tRegion 0\t4\tconvex\t0 0 1 0 1 1 0 1\n");
    write("two/map.hierarchy", "fine\nfine.gfx\n");
    write("two/fine.gfx", "r0\tRegion 0\t4\tconvex\t0 0 1 0 1 1 0 1\n"
                          "r1\tRegion 1\t4\tconvex\t1 0 2 0 2 1 1 1\n");
    // The first map is still open when the second is read.
    GeoRef<CfGeoHierarchy> first = readOnly(dir + "/one/map.hierarchy");
    GeoRef<CfGeoHierarchy> second = readOnly(dir + "/two/map.hierarchy");
    DvTable* one = first->getGfxTableListList()->getTableList(0)->getTable(0);
    DvTable* two = second->getGfxTableListList()->getTableList(0)->getTable(0);
    EXPECT_EQ(geoColumnText(one, "geoGfxKeywordNames"), "r0");
    EXPECT_EQ(geoColumnText(two, "geoGfxKeywordNames"), "r0 r1");
}

TEST_F(CfGeoHierarchyFileTest, OutlinesHierarchyWithoutOutlineFile)
{
    copyThreeLevels();
    write("three/bare.hierarchy", "world\n\n");
    GeoRef<CfGeoHierarchy> outlines = readOnly(dir + "/three/bare.hierarchy");
    GeoRef<CfGeoHierarchy> objects = makeHierarchy(dir + "/three/three.hierarchy", nullptr, nullptr);
    objects->setGeoOutlinesHierarchy(outlines.get());
    try {
        objects->createGeoHierarchy();
        ADD_FAILURE() << "built";
    } catch (const GeoReport& report) {
        EXPECT_EQ(report.what(), "Outlines hierarchy file '" + dir +
                                     "/three/bare.hierarchy' has no Gfx File,\n"
                                     "so the extent of the map objects cannot be taken from it");
    }
}

TEST_F(CfGeoHierarchyFileTest, LargeOutlineFilesShowTheHierarchyReadingBusyText)
{
    for (unsigned rows : {3999u, 4000u}) {
        SCOPED_TRACE(rows);
        busy.events.clear();
        std::string gfx;
        for (unsigned i = 0; i < rows; i++) {
            std::string x = std::to_string(i);
            gfx += "k" + x + "\tk\t4\tconcave\t" + x + " 0 " + x + ".5 0 " + x + ".5 1 " + x + " 1\n";
        }
        const std::string sub = "big" + std::to_string(rows);
        write(sub + "/big.gfx", gfx);
        write(sub + "/big.hierarchy", "k\nbig.gfx\nk1\n");
        readOnly(dir + "/" + sub + "/big.hierarchy");
        std::vector<std::string> expected = {"busy:reading gfx file(s)", "notBusy"};
        if (rows >= 4000) {
            expected.push_back("busy:reading hierarchy file");
            expected.push_back("notBusy");
        }
        expected.push_back("busy:building geo hierarchy");
        expected.push_back("notBusy");
        EXPECT_EQ(busy.events, expected);
    }
}

TEST_F(CfGeoHierarchyFileTest, WithoutHierarchyFileEveryObjectIsMissing)
{
    GeoRef<DvTable> data(geoTable({{"a", GeoKind::String}, {"b", GeoKind::String}, {"n", GeoKind::Int}},
                                  {{"x", "q", "1"}, {"y", "p", "2"}, {"x", "r", "3"}}));
    GeoRef<CfGeoHierarchy> hierarchy = makeHierarchy("", data.get(), nullptr);
    hierarchy->createGeoHierarchy();

    // b has the most names; the report follows the data sorted by it.
    EXPECT_EQ(hierarchy->getDataGfxColumnIndex(), 1u);
    EXPECT_EQ(hierarchy->getDataGfxListIndex(), 0u);
    EXPECT_EQ(missingReport(), "p\nq\nr\n");
    EXPECT_EQ(hierarchy->getGeoHierarchyTable(), nullptr);
    EXPECT_THAT(busy.events, ElementsAre("busy:building geo hierarchy", "notBusy"));

    // The squares are the only outlines, at level 0.
    DvTableListList* lists = hierarchy->getGfxTableListList();
    ASSERT_EQ(lists->getLength(), 1u);
    ASSERT_EQ(lists->getTableList(0)->getLength(), 1u);
    EXPECT_EQ(geoColumnText(lists->getTableList(0)->getTable(0), "geoGfxKeywordNames"), "p q r #UNKNOWN#");
    DvTable *table, *shown;
    DvTableList* list;
    unsigned level;
    hierarchy->getCurrentTables(&table, &shown, &list, &level);
    EXPECT_EQ(table, hierarchy->getDataTable());
    EXPECT_EQ(list, lists->getTableList(0));
    EXPECT_EQ(level, 0u);
    EXPECT_EQ(geoColumnText(table, "b"), "p q r");
}

}  // namespace
