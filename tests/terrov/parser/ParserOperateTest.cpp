// Reading the data and building the map after a parse (operate), its
// failures, and the monitor option's re-reads with and without a quiet
// period.
#include <algorithm>
#include <cstdio>

#include "ParserTestSupport.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/geo/MissingObjectsReport.h"

namespace {

// Three regions in two zones, with their outlines and data.
class ParserOperate : public ParserTest {
protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        MissingObjectsReport::setPath((dir + "/missing.gfx").c_str());
        write("regions.hierarchy", "region\tzone\nregions.gfx\t\nr1\tzA\nr2\tzA\nr3\tzB\n");
        write("regions.gfx", "r1\tRegion 1\t4\tconcave\t0 0 1 0 1 1 0 1\n"
                             "r2\tRegion 2\t4\tconcave\t1 0 2 0 2 1 1 1\n"
                             "r3\tRegion 3\t4\tconcave\t2 0 3 0 3 1 2 1\n");
        write("regions.data", "r1\t10\nr2\t20\nr3\t30\n");
    }
    void TearDown() override
    {
        ParserTest::TearDown();
        MissingObjectsReport::setPath(nullptr);
    }

    //! Parses the regions configuration with the given options statement.
    void parseRegions(const std::string& options = "")
    {
        ASSERT_EQ(parse("input { " + options + " file \"regions.data\"; string name; double value; }\n"
                        "expressions { double twice = value * 2; }\n"
                        "view map { map objects \"regions.hierarchy\"; height value; title \"R\"; }\n"),
                  "");
    }

    //! The values of a column of a level's table, blank-separated.
    std::string levelValues(unsigned level, const char* column)
    {
        DvTable* table = parser->getGeoHierarchy()->getDataTableList()->getTable(level);
        unsigned index = table->findColumnIndex(DvName(column), 1);
        EXPECT_NE(index, DV_SEARCH_NO_MATCH) << column;
        if (index == DV_SEARCH_NO_MATCH) return "";
        std::string text;
        DvColumn* c = table->column(index);
        for (unsigned row = 0; row < table->nRows(); row++)
            text += (row ? " " : "") + std::to_string(int(c->type()->doubleValue(c->datap(row))));
        return text;
    }
};

TEST_F(ParserOperate, BuildsTheHierarchyAndShowsTheViewer)
{
    parseRegions();
    busy.events.clear();
    ASSERT_EQ(parser->operate(), 1);
    EXPECT_EQ(levelValues(0, "value"), "10 20 30");
    EXPECT_EQ(levelValues(0, "twice"), "20 40 60");
    // Computed columns of a coarser level come from its aggregated values.
    EXPECT_EQ(levelValues(1, "value"), "30 30");
    EXPECT_EQ(levelValues(1, "twice"), "60 60");
    TerrovViewerSettings& settings = holder.viewer->settings();
    EXPECT_EQ(settings.getGeoHierarchy(), parser->getGeoHierarchy());
    EXPECT_EQ(settings.getGeoOutlinesHierarchy(), nullptr);
    EXPECT_EQ(holder.viewer->events, (std::vector<std::string>{"title R", "buildGraphics", "show"}));
    // An unlabelled level holds "reading data", the hierarchy's own texts
    // and "initializing graphics".
    ASSERT_GE(busy.events.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(busy.events.begin(), busy.events.begin() + 3),
              (std::vector<std::string>{"busy:", "busy:reading data", "notBusy"}));
    EXPECT_EQ(std::vector<std::string>(busy.events.end() - 3, busy.events.end()),
              (std::vector<std::string>{"busy:initializing graphics", "notBusy", "notBusy"}));
    EXPECT_EQ(busy.count, 0);
    EXPECT_TRUE(holder.errors.empty());
}

TEST_F(ParserOperate, TheCallersDataFileWhenTheConfigurationNamesNone)
{
    write("case.terrov", "input { string name; double value; }\n"
                         "view map { map objects \"regions.hierarchy\"; }\n");
    ASSERT_EQ(newParser().parseFile("case.terrov", "regions.data"), 1);
    ASSERT_EQ(parser->operate(), 1);
    EXPECT_EQ(levelValues(0, "value"), "10 20 30");
}

TEST_F(ParserOperate, Failures)
{
    // Reported without the configuration's location (no parse runs; the
    // reader names its own place), one dialog each, the
    // title reset and no busy level left.
    const struct {
        const char* data;  // the data file's text, or null for none
        const char* error;
    } cases[] = {
        {"", "Data File is empty"},
        {"r1\tten\n", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data ? c.data : "(no file)");
        std::remove("regions.data");
        if (c.data) write("regions.data", c.data);
        parseRegions();
        size_t errors = holder.errors.size();
        busy.busy(nullptr);  // the window's own level goes too
        EXPECT_EQ(parser->operate(), 0);
        EXPECT_EQ(busy.count, 0);
        ASSERT_EQ(holder.errors.size(), errors + 1);
        if (c.error) {
            EXPECT_EQ(holder.errors.back(), c.error);
        }
        EXPECT_EQ(holder.errors.back().find("case.terrov"), std::string::npos) << holder.errors.back();
        EXPECT_EQ(holder.titles.back(), "(none)");
        EXPECT_TRUE(holder.viewer->events.empty() || holder.viewer->events.back() != "show");
    }
}

TEST_F(ParserOperate, ReportWhileComputingColumns)
{
    // A division by zero reported while the hierarchy's computed columns
    // are made: shown, and nothing left behind (the fixture counts texts;
    // the sanitizer build counts the rest).
    write("regions.data", "r1\t10\t0\nr2\t20\t1\nr3\t30\t1\n");
    ASSERT_EQ(parse("input { file \"regions.data\"; string name; double value; double zero; }\n"
                    "expressions { double q = value / zero; }\n"
                    "view map { map objects \"regions.hierarchy\"; }\n"),
              "");
    EXPECT_EQ(parser->operate(), 0);
    ASSERT_EQ(holder.errors.size(), 1u);
    EXPECT_EQ(holder.errors.back().substr(0, 22), "Divide (or modulus) by");
    EXPECT_EQ(busy.count, 0);
    // The next reading works once the data do.
    write("regions.data", "r1\t10\t2\nr2\t20\t4\nr3\t30\t5\n");
    EXPECT_EQ(parser->operate(), 1);
    EXPECT_EQ(levelValues(0, "q"), "5 5 6");
}

TEST_F(ParserOperate, AFailedRereadLeavesTheHierarchyAsItWas)
{
    write("regions.data", "r1\t10\t2\nr2\t20\t4\nr3\t30\t5\n");
    ASSERT_EQ(parse("input { file \"regions.data\"; string name; double value; double d; }\n"
                    "expressions { double q = value / d; }\n"
                    "view map { map objects \"regions.hierarchy\"; }\n"),
              "");
    ASSERT_EQ(parser->operate(), 1);
    CfGeoHierarchy* shown = parser->getGeoHierarchy();
    DvTableList* levels = shown->getDataTableList();
    const struct {
        const char* data;
        const char* error;  // its start
    } cases[] = {
        {"r1\t10\t0\nr2\t20\t4\nr3\t30\t5\n", "Divide (or modulus) by"},
        {"?\t10\t2\n?\t20\t4\n?\t30\t5\n", ""},
        {"r1\tnan\t2\nr2\t20\t4\nr3\t30\t5\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        write("regions.data", c.data);
        const size_t errors = holder.errors.size();
        parser->rereadData();
        ASSERT_EQ(holder.errors.size(), errors + 1);
        EXPECT_EQ(holder.errors.back().rfind(c.error, 0), 0u) << holder.errors.back();
        EXPECT_EQ(holder.titles.back(), "(none)");
        // Every level as before, with its computed column.
        EXPECT_EQ(parser->getGeoHierarchy(), shown);
        EXPECT_EQ(holder.viewer->settings().getGeoHierarchy(), shown);
        EXPECT_EQ(shown->getDataTableList(), levels);
        EXPECT_EQ(levelValues(0, "q"), "5 5 6");
        EXPECT_EQ(levelValues(1, "q"), "5 6");
        EXPECT_EQ(busy.count, 0);
    }
    // A reading that works again shows the file's title again.
    write("regions.data", "r1\t10\t1\nr2\t20\t1\nr3\t30\t1\n");
    parser->rereadData();
    EXPECT_EQ(levelValues(0, "q"), "10 20 30");
    EXPECT_EQ(holder.viewer->settings().getGeoHierarchy(), parser->getGeoHierarchy());
    EXPECT_EQ(holder.titles.back(), "(file)");
}

TEST_F(ParserOperate, ANonFiniteValueNamesItsLineAndColumn)
{
    for (const char* value : {"nan", "inf", "-1e400"}) {
        SCOPED_TRACE(value);
        write("regions.data", std::string("r1\t10\nr2\t") + value + "\nr3\t30\n");
        parseRegions();
        EXPECT_EQ(parser->operate(), 0);
        const std::string& error = holder.errors.back();
        EXPECT_NE(error.find("regions.data: line 2 "), std::string::npos) << error;
        EXPECT_NE(error.find("column value"), std::string::npos) << error;
    }
}

TEST_F(ParserOperate, MonitorRereadsAtOnceWithoutQuietPeriod)
{
    parseRegions("options monitor \"regions.data\";");
    ASSERT_EQ(parser->operate(), 1);
    ASSERT_NE(holder.monitor, nullptr);
    write("regions.data", "r1\t11\nr2\t21\nr3\t31\n");
    busy.events.clear();
    holder.monitor->changed();
    EXPECT_EQ(levelValues(0, "value"), "11 21 31");
    EXPECT_EQ(busy.events.front(), "busy:reloading data");
    EXPECT_TRUE(holder.timeOuts.empty());
}

TEST_F(ParserOperate, MonitorFoldsChangesIntoOneRereadAfterTheQuietPeriod)
{
    parseRegions("options monitor \"regions.data\" 10;");
    ASSERT_EQ(parser->operate(), 1);
    write("regions.data", "r1\t12\nr2\t22\nr3\t32\n");
    holder.monitor->changed();
    holder.monitor->changed();
    holder.monitor->changed();
    EXPECT_EQ(holder.timeOuts, std::vector<std::string>{"add 1 10000"});
    EXPECT_EQ(levelValues(0, "value"), "10 20 30");
    holder.fireTimeOut(1);
    EXPECT_EQ(levelValues(0, "value"), "12 22 32");
    EXPECT_EQ(parser->getMonitorTimeOut(), 0u);
    EXPECT_EQ(std::count(holder.viewer->events.begin(), holder.viewer->events.end(), "buildGraphics"), 2);
    // A change after the re-read waits again; a parser that goes while one
    // waits removes it.
    holder.monitor->changed();
    EXPECT_EQ(holder.timeOuts.back(), "add 2 10000");
    parser.reset();
    EXPECT_EQ(holder.timeOuts.back(), "remove 2");
}

}  // namespace
