/*
 * Exercises the growable data storage and the array storage behind a column, covering growth,
 * zeroed cells, cached extremes and the conversion from one to the other. Cells are written
 * through the address that the storage returns for the position just past the end, which also adds
 * the cell. Any call that grows or converts a storage may move its cells, so the tests fetch
 * addresses again afterwards. Reference counts decide whether a conversion moves the array or
 * copies it.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Asking for the cell at index nItems() adds it, so the write lands in a new last cell. Four bytes
// are copied, so the storage must hold integers.
void append(DvColumnStorage* s, int v)
{
    std::memcpy(s->datap(s->nItems()), &v, 4);
}

int at(const void* cell)
{
    int v;
    std::memcpy(&v, cell, 4);
    return v;
}

}  // namespace

TEST(DvDataColumnStorage, GrowthRule)
{
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    s->ref();
    EXPECT_EQ(s->capacity(), 100u);
    for (int i = 0; i < 101; i++) append(s, i);
    // The first 100 cells fit the starting room; the 101st append doubles it.
    EXPECT_EQ(s->capacity(), 200u);
    s->grow(1000);
    // Doubling 200 would not hold 1000 items, so the room becomes the requested count plus one.
    // The item count becomes 1000 at once, without any append.
    EXPECT_EQ(s->capacity(), 1001u);
    EXPECT_EQ(s->nItems(), 1000u);
    EXPECT_EQ(at(s->datap(100)), 100);
    EXPECT_TRUE(s->canGrow());
    EXPECT_FALSE(s->isEfficient());
    s->unref();
}

TEST(DvDataColumnStorage, NewCellsStartZeroInSmallAndLargeArrays)
{
    // 1 million cells make an array large enough for huge pages.
    for (unsigned room : {0u, 1000000u}) {
        // Text cells show the zeroing clearly: a zero cell reads as a null text, while leftover
        // bytes would be taken for a text pointer.
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvStringType, 0);
        s->ref();
        if (room) {
            ASSERT_TRUE(s->reserve(room));
        }
        // Cells written, released (leaving them zero) and appended again.
        for (unsigned i = 0; i < 300; i++) s->type()->setFromString(s->append(), "x", 0);
        s->type()->releaseValues(s->datap(0), 300);
        s->grow(room + 700);
        // Covers the 300 released cells as well as those added by grow.
        for (unsigned i = 0; i < s->nItems(); i++) {
            ASSERT_EQ(DvStringType::text(s->datap(i)), nullptr) << "cell " << i;
        }
        EXPECT_EQ(DvStringType::text(s->append()), nullptr);
        // The array goes to an array storage, which frees it in its own way.
        DvColumn* column = new DvColumn(DvName(), s);
        column->ref();
        // The column now holds the only reference, so array() below can take the cells over
        // instead of copying them.
        s->unref();
        EXPECT_NE(column->array(), nullptr);
        // The room plus 700 cells from grow, and the one appended after the loop.
        EXPECT_EQ(column->nItems(), room + 701);
        column->unref();
    }
}

TEST(DvDataColumnStorage, UnfilledCellsAreTheNextOnesAndForgetTheExtremes)
{
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    s->ref();
    ASSERT_TRUE(s->reserve(1000));
    append(s, 7);
    // Puts 7 in the cache, so finding 998 later proves that adding unfilled cells drops the cached
    // maximum.
    EXPECT_EQ(at(s->max(DV_COMPARE_ORDER)), 7);
    void* next = s->nextCell();
    int* cells = static_cast<int*>(s->appendUnfilledCells(500));
    EXPECT_EQ(cells, next);
    for (int i = 0; i < 500; i++) cells[i] = i * 2;
    EXPECT_EQ(s->nItems(), 501u);
    EXPECT_EQ(s->capacity(), 1000u);  // within the room nothing moves
    EXPECT_EQ(at(s->max(DV_COMPARE_ORDER)), 998);
    // Past the room the storage grows as for any append.
    int* more = static_cast<int*>(s->appendUnfilledCells(600));
    for (int i = 0; i < 600; i++) more[i] = -i;
    EXPECT_EQ(s->nItems(), 1101u);
    EXPECT_EQ(at(s->datap(0)), 7);
    EXPECT_EQ(at(s->datap(500)), 998);
    EXPECT_EQ(at(s->datap(1100)), -599);
    EXPECT_EQ(at(s->min(DV_COMPARE_ORDER)), -599);
    s->unref();
}

TEST(DvArrayColumnStorage, AppendReallocatesExactly)
{
    // Allocated with malloc because the storage takes the array over; the test never frees it.
    int* cells = static_cast<int*>(std::malloc(3 * sizeof(int)));
    cells[0] = 1;
    cells[1] = 2;
    cells[2] = 3;
    DvArrayColumnStorage* s = new DvArrayColumnStorage(new DvIntType, 3, cells);
    s->ref();
    EXPECT_TRUE(s->isEfficient());
    EXPECT_EQ(s->convertToArrayColumnStorage(), s);
    // The array was exactly full, so this append reallocates it and the local cells pointer is
    // stale.
    append(s, 4);
    EXPECT_EQ(s->nItems(), 4u);
    EXPECT_EQ(static_cast<int*>(s->array())[3], 4);
    s->unref();
}

TEST(DvColumnStorage, MinMaxAndTheirCache)
{
    const int NUL = INT32_MIN;
    struct Case {
        std::vector<int> cells;
        int min, max;
        int minRow;  // -1: the type's null
    };
    // Nulls are skipped and the first of equal values wins: in 5, 3, null, 3 the minimum is the
    // cell at row 1, not row 3. With no cells, or only nulls, both extremes are null.
    const Case cases[] = {
        {{5, 3, NUL, 3}, 3, 5, 1},
        {{NUL, NUL}, NUL, NUL, -1},
        {{}, NUL, NUL, -1},
        {{NUL, 7, -2, 9, 9}, -2, 9, 2},
    };
    for (const Case& c : cases) {
        DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 2);
        s->ref();
        for (int v : c.cells) append(s, v);
        const void* mn = s->min(DV_COMPARE_ORDER);
        EXPECT_EQ(at(mn), c.min);
        EXPECT_EQ(at(s->max(DV_COMPARE_ORDER)), c.max);
        if (c.minRow >= 0) {
            // Compares addresses, not values: the result points into the storage itself.
            EXPECT_EQ(mn, s->datap(unsigned(c.minRow)));
            EXPECT_EQ(s->min(DV_COMPARE_ORDER), mn);  // cached
        } else {
            EXPECT_EQ(mn, s->type()->nullp());
        }
        s->unref();
    }
    // Appending clears the cache.
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    s->ref();
    append(s, 4);
    EXPECT_EQ(at(s->min(DV_COMPARE_ORDER)), 4);
    append(s, 1);
    EXPECT_EQ(at(s->min(DV_COMPARE_ORDER)), 1);
    EXPECT_EQ(at(s->min(DV_COMPARE_EQUAL)), 1);
    s->unref();
}

TEST(DvColumnStorage, ConversionMovesOrCopiesTheCells)
{
    // Both storages below share this type, so the test holds a reference until both are gone.
    DvIntType* type = new DvIntType;
    type->ref();
    // Held only by its column: the array moves and the data storage goes.
    DvDataColumnStorage* data = new DvDataColumnStorage(type, 0);
    for (int i = 0; i < 10; i++) append(data, i * i);
    DvColumn* col = new DvColumn(DvName("squares"), data);
    col->ref();
    EXPECT_EQ(data->getRefCount(), 1);
    // This call replaces the column's storage, so data must not be used afterwards.
    int* cells = static_cast<int*>(col->array());
    EXPECT_TRUE(col->getColumnStorage()->isSubClass(DvArrayColumnStorage::getClassTypeId()));
    EXPECT_EQ(cells[9], 81);
    EXPECT_EQ(col->nItems(), 10u);
    col->unref();

    // A second holder keeps the data storage, which then keeps its cells.
    DvDataColumnStorage* shared = new DvDataColumnStorage(type, 0);
    shared->ref();
    for (int i = 0; i < 10; i++) append(shared, i);
    DvColumn* col2 = new DvColumn(DvName("n"), shared);
    col2->ref();
    int* copy = static_cast<int*>(col2->array());
    EXPECT_NE(static_cast<void*>(copy), shared->datap(0));
    EXPECT_EQ(copy[7], 7);
    EXPECT_EQ(at(shared->datap(7)), 7);
    // The column gave up its reference when it switched to its own array, leaving only the test's.
    EXPECT_EQ(shared->getRefCount(), 1);
    col2->makeEfficient();  // already efficient: nothing changes
    EXPECT_EQ(col2->array(), static_cast<void*>(copy));
    col2->unref();
    shared->unref();
    type->unref();
}

TEST(DvColumnStorage, BaseCopyGoesThroughTheType)
{
    DvStringType* type = new DvStringType;
    type->ref();
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    s->ref();
    type->setFromString(s->datap(0), "x", 0);
    // The qualified call runs the base class version, whatever the storage class overrides.
    void* array = s->DvColumnStorage::createArray();
    EXPECT_STREQ(DvStringType::text(array), "x");
    // The copy shares the text: it outlives the storage until released.
    s->unref();
    EXPECT_STREQ(DvStringType::text(array), "x");
    // Releases the copy's share of the text first, since the pointer to it lies in the array freed
    // next. The type must still be alive here, hence the test's own reference on it.
    type->freeData(array);
    std::free(array);
    type->unref();
}

TEST(DvColumnStorageDeathTest, AppendOnlyAtTheEnd)
{
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    s->ref();
    // With no items, index 0 would append; index 1 would leave a gap and is refused.
    EXPECT_DEATH(s->datap(1), "index == _nItems");
    // The death check runs in a child process, so the storage still exists here and has to be
    // released.
    s->unref();
}
