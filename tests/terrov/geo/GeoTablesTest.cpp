// The hierarchy steps' search of a sorted table answers as the table's own
// search: the same row among equal ones and the same last hit after it;
// the cell walk reaches the cells the column's storage holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/GeoRef.h"
#include "terrov/geo/GeoTables.h"
#include "tests/terrov/geo/GeoTestSupport.h"

namespace {

typedef std::vector<std::vector<std::string>> Rows;

// Names with repeats and the empty text, in file order.
Rows names()
{
    return {{"b", "1"}, {"a", "2"}, {"c", "3"}, {"b", "4"}, {"a", "5"}, {"", "6"},
            {"d", "7"}, {"b", "8"}, {"e", "9"}, {"b", "10"}, {"?", "11"}};
}

const std::vector<std::string> kLookups = {"a", "b", "b", "z", "", "c", "a", "d", "e", "b", "0", "e"};

class GeoTablesTest : public GeoTest {
protected:
    // The names sorted by the first column: a row view.
    DvTable* sortedNames()
    {
        GeoRef<DvTable> table(geoTable({{"name", GeoKind::String}, {"n", GeoKind::Double}}, names()));
        return geo::sortTable(table.get(), 0, "sorted");
    }

    // Each lookup from each last hit (one past the rows too), through a
    // finder over one copy of the sorted names and the table's own search
    // of another: check(searched, found, finder, cell, trace).
    template <typename Check>
    void fromEachLastHit(const std::vector<std::string>& lookups, Check check)
    {
        for (unsigned start = 0; start <= 12; start++) {
            GeoRef<DvTable> searched(sortedNames());
            GeoRef<DvTable> found(sortedNames());
            searched->setLastHit(start);
            found->setLastHit(start);
            geo::SortedRowFinder finder(found.get(), 0);
            DvStringType type;
            for (const std::string& lookup : lookups) {
                char cell[sizeof(char*)] = {};
                type.setFromString(cell, lookup.c_str(), 0);
                check(searched.get(), found.get(), finder, cell, "from " + std::to_string(start) + " " + lookup);
                type.freeData(cell);
            }
        }
    }
};

// The row found and the last hit after it, through the finder and through
// findRow; the same for the range.
TEST_F(GeoTablesTest, SortedFinderAnswersAsTheTableSearch)
{
    fromEachLastHit(kLookups, [](DvTable* searched, DvTable* found, geo::SortedRowFinder& finder,
                                 const void* cell, const std::string& trace) {
        const unsigned expected = geo::findRow(searched, 0, cell, 1);
        EXPECT_EQ(finder.find(cell), expected) << trace;
        EXPECT_EQ(found->getLastHit(), searched->getLastHit()) << trace;

        unsigned first = 77, last = 77, expectedFirst = 77, expectedLast = 77;
        geo::findTableRowRange(searched, 0, cell, &expectedFirst, &expectedLast);
        finder.findRange(cell, &first, &last);
        EXPECT_EQ(first, expectedFirst) << trace;
        EXPECT_EQ(last, expectedLast) << trace;
        EXPECT_EQ(found->getLastHit(), searched->getLastHit()) << trace;
    });
}

// A walk of values each unlike the one before (as compressing walks the
// data's names) finds through findNextRange the ranges and last hits of
// the table's own search.
TEST_F(GeoTablesTest, NextRangesAnswerAsTheTableSearch)
{
    const std::vector<std::vector<std::string>> walks = {
        {"a", "b", "c", "d", "e"}, {"", "a", "b", "d", "e", "z"}, {"b", "a", "b", "z", "c", "a", "d", "e", "b", "0", "e"}};
    for (const std::vector<std::string>& walk : walks) {
        fromEachLastHit(walk, [](DvTable* searched, DvTable* found, geo::SortedRowFinder& finder,
                                 const void* cell, const std::string& trace) {
            unsigned first = 77, last = 77, expectedFirst = 77, expectedLast = 77;
            geo::findTableRowRange(searched, 0, cell, &expectedFirst, &expectedLast);
            finder.findNextRange(cell, &first, &last);
            EXPECT_EQ(first, expectedFirst) << trace;
            if (expectedFirst != DV_SEARCH_NO_MATCH) {
                EXPECT_EQ(last, expectedLast) << trace;
            }
            EXPECT_EQ(found->getLastHit(), searched->getLastHit()) << trace;
        });
    }
}

// A table of no rows finds nothing.
TEST_F(GeoTablesTest, SortedFinderOfNoRowsFindsNothing)
{
    GeoRef<DvTable> table(geoTable({{"name", GeoKind::String}}, {}));
    geo::SortedRowFinder finder(table.get(), 0);
    DvStringType type;
    char cell[sizeof(char*)] = {};
    type.setFromString(cell, "a", 0);
    EXPECT_EQ(finder.find(cell), DV_SEARCH_NO_MATCH);
    type.freeData(cell);
}

// The walk gives each row's own cell, in a table as read and in a view.
TEST_F(GeoTablesTest, CellsAreTheColumnsCells)
{
    GeoRef<DvTable> plain(geoTable({{"name", GeoKind::String}, {"n", GeoKind::Double}}, names()));
    GeoRef<DvTable> sorted(geo::sortTable(plain.get(), 0, "sorted"));
    GeoRef<DvTable> bySecond(geo::sortTable(sorted.get(), 1, "again"));
    for (DvTable* table : {plain.get(), sorted.get(), bySecond.get()}) {
        for (unsigned c = 0; c < table->nColumns(); c++) {
            DvColumn* column = table->column(c);
            const geo::Cells cells(column);
            for (unsigned r = 0; r < table->nRows(); r++)
                EXPECT_EQ(cells[r], column->datap(r)) << "column " << c << " row " << r;
        }
    }
}

}  // namespace
