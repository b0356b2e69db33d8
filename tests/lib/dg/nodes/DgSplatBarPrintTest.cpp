// The splat glyph's column printout, headless: the header line, the first
// 200 cells as text (or "***" for a type without text), each with a tab,
// then a blank line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lib/dg/nodes/DgSplatBar.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvPtrType.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

TEST(DgSplatBarPrintColumn, PrintsAtMost200CellsOfTheColumn)
{
    std::vector<float> values(250, 1.5f);
    values[0] = 0.25f;
    DvTable* table = dgTestTable({dgTestFloats("v", values)});
    table->ref();
    DvPtrType* pointer = new DvPtrType;
    table->addColumn(new DvColumn(DvName("p"), new DvArrayColumnStorage(pointer, 250, nullptr)));
    auto printed = [&](unsigned column) {
        testing::internal::CaptureStdout();
        DgSplatBar::printColumn(table, column);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    };
    std::string floats = "colindex = 0 the number of rows is 250\n0.25\t";
    for (int i = 1; i < 200; i++) floats += "1.5\t";
    EXPECT_EQ(printed(0), floats + "\n\n");
    std::string pointers = "colindex = 1 the number of rows is 250\n";
    for (int i = 0; i < 200; i++) pointers += "***\t";
    EXPECT_EQ(printed(1), pointers + "\n\n");
    // A column the table lacks: the header alone, and a message.
    testing::internal::CaptureStderr();
    EXPECT_EQ(printed(2), "colindex = 2 the number of rows is 250\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "printColumn: the table has no column 2\n");
    table->unref();
}

}  // namespace
