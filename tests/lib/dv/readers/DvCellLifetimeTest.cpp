// Text cells read from a file outlive the table they were read into for as
// long as a derived table (made by hand or by an operator) holds them, and nothing is left behind once every
// table is gone, whatever the order; re-reading a file does not grow memory.
#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#define HAVE_SANITIZER_ALLOCATOR 1
#endif
#endif
#include <malloc.h>

#include "ReaderTestSupport.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvCompareExp.h"
#include "lib/dv/exps/DvConstantExp.h"
#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/ops/DvPrependNullOp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

class DvCellLifetime : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        std::string text;
        for (int i = 0; i < 50; i++) {
            text += "name" + std::to_string((i * 37) % 50) + "\t" + std::to_string(i) +
                    "\tcity " + std::to_string(i % 7) + "\t" + std::to_string(i) + ",x\n";
        }
        _path = writeFile("cities.txt", text);
    }

    // Reads the file: name, number, place, and a list of two texts.
    DvTable* read()
    {
        DvFileTableReader* reader = new DvFileTableReader(4);
        reader->ref();
        struct Release {  // also when the read reports an error
            DvFileTableReader* r;
            ~Release() { r->unref(); }
        } release{reader};
        reader->addColumn("name", new DvStringType);
        reader->addColumn("n", new DvIntType);
        reader->addColumn("place", new DvStringType);
        DvVariableVectorType* list = new DvVariableVectorType(new DvStringType);
        list->setInputSeparator(',');
        reader->addColumn("list", list);
        reader->setFile(_path.c_str());
        DvTable* table = reader->read("cities");
        table->ref();
        return table;
    }

    std::string _path;
};

// A table whose columns hold copies (copyValue) of source's cells in the
// order rows gives, as sort and search views and computed columns make.
DvTable* copyRows(DvTable* source, const std::vector<unsigned>& rows, bool asArray)
{
    DvTable* t = DvTable::create(DvName("copy"), source->nColumns());
    t->ref();
    for (unsigned c = 0; c < source->nColumns(); c++) {
        DvColumn* from = source->column(c);
        DvDataType* type = from->type();
        DvColumnStorage* s = asArray ? static_cast<DvColumnStorage*>(
                                           new DvArrayColumnStorage(type, unsigned(rows.size()), nullptr))
                                     : new DvDataColumnStorage(type, 0);
        for (unsigned i = 0; i < rows.size(); i++) {
            void* target = asArray ? s->datap(i) : s->datap(s->nItems());
            type->copyValue(from->datap(rows[i]), target);
        }
        t->addColumn(new DvColumn(from->name(), s));
    }
    return t;
}

// Every cell of a table as text, row by row.
std::string contents(DvTable* t)
{
    std::string out;
    for (unsigned r = 0; r < t->nRows(); r++) {
        for (unsigned c = 0; c < t->nColumns(); c++) out += cellText(t, c, r) + "/";
        out += ";";
    }
    return out;
}

// The result of op on source, held.
DvTable* operate(Dv1TableOp* op, DvTable* source)
{
    op->ref();
    DvTable* result = op->operate(source, nullptr);
    result->ref();
    op->unref();
    return result;
}

// Tables the operators make from source: views, computed columns, a null
// row in front (made efficient, so copied) and groups with the smallest
// and largest name of each place.
std::vector<DvTable*> operatorTables(DvTable* source)
{
    std::vector<DvTable*> tables;
    tables.push_back(operate(new DvSortOp(0u, DV_COMPARE_ORDER, DV_DESCENDING), source));
    tables.push_back(operate(new DvSearchOp(new DvGtExp(new DvColumnNameExp(DvName("n"), source),
                                                        new DvConstantExp(10), DV_NULLS_NULL)),
                             source));
    DvExp* exps[] = {new DvColumnNameExp(DvName("place"), source),
                     new DvConvertExp(new DvColumnNameExp(DvName("n"), source), new DvStringType, nullptr)};
    char place[] = "place copy", number[] = "number text";
    char* names[] = {place, number};
    tables.push_back(operate(new DvExpOp(exps, names, 2), source));
    DvTable* withNull = operate(new DvPrependNullOp, source);
    withNull->makeEfficient();
    tables.push_back(withNull);
    DvSortedUniqueOp* groups = new DvSortedUniqueOp(2u, DV_COMPARE_ORDER, DV_ASCENDING);
    groups->addAggColumn(new DvMinAgg, 0, DvName("first"));
    groups->addAggColumn(new DvMaxAgg, 0, DvName("last"));
    tables.push_back(operate(groups, source));
    return tables;
}

size_t allocatedBytes()
{
#ifdef HAVE_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace

TEST_F(DvCellLifetime, DerivedTablesDroppedInAnyOrder)
{
    const size_t base = DvStringType::liveTexts();
    // Every order of the first four tables, the operators' tables in a
    // shuffled order among them.
    std::array<int, 4> handMade = {0, 1, 2, 3};
    std::mt19937 shuffle(7);
    do {
        DvTable* source = read();
        const unsigned n = source->nRows();
        ASSERT_EQ(n, 50u);
        std::vector<unsigned> all(n), sorted(n);
        for (unsigned r = 0; r < n; r++) all[r] = sorted[r] = r;
        dvCompareFunc cmp = source->column(0)->type()->compareFunc(DV_COMPARE_ORDER, DV_NULLS_LOWEST);
        std::sort(sorted.begin(), sorted.end(), [&](unsigned a, unsigned b) {
            return cmp(source->column(0)->datap(a), source->column(0)->datap(b)) < 0;
        });
        std::vector<DvTable*> tables;
        tables.push_back(source);
        tables.push_back(copyRows(source, all, true));      // a copy
        tables.push_back(copyRows(source, sorted, false));  // a sorted view
        // A projection shares the source's columns themselves; making it
        // efficient moves them to arrays that both tables then hold.
        DvTable* projected = DvTable::create(DvName("projected"), 4);
        projected->ref();
        for (unsigned c = 0; c < 4; c++) projected->addColumn(source->column(c));
        projected->makeEfficient();
        tables.push_back(projected);
        for (DvTable* t : operatorTables(source)) tables.push_back(t);

        std::vector<std::string> expected;
        for (DvTable* t : tables) expected.push_back(contents(t));
        EXPECT_EQ(expected[1], expected[0]);
        EXPECT_EQ(expected[3], expected[0]);
        EXPECT_EQ(cellText(tables[2], 0, 0), "name0");
        std::vector<size_t> order(handMade.begin(), handMade.end());
        for (size_t i = 4; i < tables.size(); i++)
            order.insert(order.begin() + long(shuffle() % (order.size() + 1)), i);
        for (size_t k : order) {
            tables[k]->unref();
            tables[k] = nullptr;
            // What remains reads the same texts (ASan catches freed ones).
            for (size_t i = 0; i < tables.size(); i++) {
                if (tables[i] == nullptr) continue;
                EXPECT_EQ(contents(tables[i]), expected[i]);
            }
        }
        EXPECT_EQ(DvStringType::liveTexts(), base);
    } while (std::next_permutation(handMade.begin(), handMade.end()));
}

TEST_F(DvCellLifetime, RereadingAFileDoesNotGrow)
{
    const size_t baseTexts = DvStringType::liveTexts();
    size_t warm = 0;
    for (int i = 0; i < 100; i++) {
        DvTable* table = read();
        EXPECT_GT(DvStringType::liveTexts(), baseTexts);
        table->unref();
        EXPECT_EQ(DvStringType::liveTexts(), baseTexts);
        if (i == 9) warm = allocatedBytes();
    }
    // Each read allocates some 300 texts and element arrays: 90 leaking
    // reads would show as far more than this.
    EXPECT_LT(allocatedBytes(), warm + 16 * 1024);
}

TEST_F(DvCellLifetime, AFailedReadLeavesNoTexts)
{
    const size_t base = DvStringType::liveTexts();
    _path = writeFile("bad.txt", "a\t1\tb\tc,d\ne\tnot a number\tf\tg\n");
    std::string message;
    try {
        read();
    } catch (const Reported& r) {
        message = r.message;
    }
    EXPECT_NE(message, "");
    EXPECT_EQ(DvStringType::liveTexts(), base);
}
