// Multi-dimensional field types: dimension strides and element counts,
// element columns, the block-per-element storage with its cached extremes,
// and the number type's conversions.
#include <gtest/gtest.h>

#include <vector>

#include "CfTestTables.h"
#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dm/DmDataType.h"
#include "lib/dm/DmFieldStorage.h"
#include "lib/dm/DmNumberType.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// Takes a reference and passes the object on, so a new object can be created and held in one
// expression. Each call needs a matching unref().
template <typename T>
T* held(T* object)
{
    object->ref();
    return object;
}

// A list of key variables over integer key tables of the given row counts.
CfVarList* dimensions(const std::vector<unsigned>& sizes)
{
    CfVarList* list = new CfVarList(0);
    // The row count of each key table becomes the size of one dimension, so {3, 4, 2} describes 3
    // by 4 by 2 elements.
    for (unsigned n : sizes) list->addVar(new CfKeyVar(DvName("key"), intKeyTable(n), 0, nullptr));
    return list;
}

// Copies the strides into a vector so that they can be compared with the expected list in one
// check.
std::vector<unsigned> factors(const DmDataType* type)
{
    std::vector<unsigned> out;
    for (unsigned j = 0; j < type->getFactors().getNum(); j++) out.push_back(type->getFactors()[j]);
    return out;
}

// An array storage that counts how often its extremes are asked for.
class CountingStorage : public DvArrayColumnStorage {
public:
    CountingStorage(DvDataType* type, unsigned n) : DvArrayColumnStorage(type, n, nullptr) {}
    const void* min(dvCompareType ct) override
    {
        asked++;
        return DvArrayColumnStorage::min(ct);
    }
    int asked = 0;
};

TEST(DmDataType, DimensionsGiveStridesAndElements)
{
    // A stride is the product of the sizes after it: for {3, 4, 2} these are 4*2 = 8, 2 and 1,
    // with 3*4*2 = 24 elements. A size of 0 leaves the strides before it untouched but makes the
    // element count 0, as in {0, 5}.
    const struct {
        std::vector<unsigned> sizes;
        std::vector<unsigned> factors;
        unsigned elements;
    } cases[] = {
        {{3, 4, 2}, {8, 2, 1}, 24},
        {{7}, {1}, 7},
        {{2, 2, 2, 2, 2}, {16, 8, 4, 2, 1}, 32},
        {{0, 5}, {5, 1}, 0},
    };
    for (const auto& c : cases) {
        DmDataType* type = held(new DmDataType);
        // Before dimensions are set, a type stands for one value and has no strides.
        EXPECT_EQ(type->nArrayValues(), 1u);
        EXPECT_EQ(type->getFactors().getNum(), 0u);
        type->setDimensions(dimensions(c.sizes));
        EXPECT_EQ(factors(type), c.factors);
        EXPECT_EQ(type->nArrayValues(), c.elements);
        type->unref();
    }
}

TEST(DmDataType, ElementColumnIsTheBlockOfItsIndices)
{
    DmDataType* type = held(new DmDataType);
    type->setDimensions(dimensions({3, 4, 2}));
    DmFieldStorage* storage = new DmFieldStorage(type, 0);
    DvColumn* column = held(new DvColumn(DvName("field"), storage));
    ASSERT_EQ(storage->nBlocks(), 24);
    DmIndexList indices;
    indices.setNum(3);
    indices[0] = 1;
    indices[1] = 2;
    indices[2] = 1;
    DvColumn* element = held(type->getElementColumn(column, indices));
    // The block number is the sum of index times stride: 1*8 + 2*2 + 1*1 = 13. The pointers are
    // compared, so the element column must share the block and not copy it.
    EXPECT_EQ(element->getColumnStorage(), storage->getBlock(13));
    EXPECT_EQ(element->name(), DvName("field"));
    element->unref();

    // The highest index in every dimension must reach the last of the 24 blocks: 2*8 + 3*2 + 1*1 =
    // 23.
    indices[0] = 2;
    indices[1] = 3;
    indices[2] = 1;
    element = held(type->getElementColumn(column, indices));
    EXPECT_EQ(element->getColumnStorage(), storage->getBlock(23));
    element->unref();
    column->unref();
    type->unref();
}

TEST(DmDataType, WithoutDimensionsTheColumnIsItsOwnElement)
{
    DmDataType* type = held(new DmDataType);
    DvColumn* column = held(new DvColumn(DvName("plain"), new DmFieldStorage(type, 0)));
    DmIndexList indices;
    // The empty index list matches the empty stride list, and the very same column comes back, so
    // there is no second object to release.
    EXPECT_EQ(type->getElementColumn(column, indices), column);
    column->unref();
    type->unref();
}

TEST(DmDataTypeDeathTest, BrokenInvariants)
{
    DmDataType* type = held(new DmDataType);
    // Each death check runs its statement in a child process, so the type here still has no
    // dimensions afterwards and the next checks start from the same state.
    EXPECT_DEATH(type->setDimensions(held(new CfVarList(0))), "n < _nVars");
    EXPECT_DEATH(type->setDimensions(dimensions({2, 2, 2, 2, 2, 2})), "num<=5");
    EXPECT_DEATH(type->setDimensions(nullptr), "dimensions");
    // This call takes effect in the test itself, and the next check relies on it: dimensions may
    // be set only once.
    type->setDimensions(dimensions({2, 3}));
    EXPECT_DEATH(type->setDimensions(dimensions({2})), "!_dimensions");

    DvColumn* column = held(new DvColumn(DvName("f"), new DmFieldStorage(type, 0)));
    // An empty list against the two strides of {2, 3} fails on the count, before any block is
    // looked up.
    DmIndexList one;
    EXPECT_DEATH(type->getElementColumn(column, one), "indices.getNum\\(\\) == _factors.getNum\\(\\)");
    DmIndexList beyond;
    beyond.setNum(2);
    // With sizes {2, 3} the strides are 3 and 1, so a first index of 2 already gives 2*3 = 6,
    // while the blocks run from 0 to 5.
    beyond[0] = 2;
    EXPECT_DEATH(type->getElementColumn(column, beyond), "b<_nBlocks");
    EXPECT_DEATH(type->getElementColumn(nullptr, beyond), "column");
    DmDataType* other = held(new DmDataType);
    EXPECT_DEATH(other->getElementColumn(column, beyond), "column->type\\(\\) == this");
    // This column has the right type but an ordinary array storage, so the check on the storage
    // class is the one that fires.
    DvColumn* plain = held(new DvColumn(DvName("p"), new DvArrayColumnStorage(type, 1, nullptr)));
    EXPECT_DEATH(type->getElementColumn(plain, beyond), "isSubClass\\(DmFieldStorage::getClassTypeId\\(\\)\\)");
    EXPECT_DEATH(one.setNum(6), "num<=5");
    for (DvBase* o : std::initializer_list<DvBase*>{plain, other, column, type}) o->unref();
}

TEST(DmFieldStorage, RowsGrowInEveryBlock)
{
    DmDataType* type = held(new DmDataType);
    type->setDimensions(dimensions({3}));
    DmFieldStorage* storage = held(new DmFieldStorage(type, 0));
    EXPECT_EQ(storage->nItems(), 0u);
    EXPECT_TRUE(storage->canGrow());
    // Asking for the cell just past the last row appends a row, and every block gets it, not just
    // the first one that datap() points into.
    type->setFromDouble(storage->datap(0), 1.5);
    EXPECT_EQ(storage->nItems(), 1u);
    for (int b = 0; b < 3; b++) EXPECT_EQ(storage->getBlock(b)->nItems(), 1u);
    EXPECT_EQ(storage->getBlock(0)->datap(0), storage->datap(0));
    storage->grow(10);
    EXPECT_EQ(storage->nItems(), 10u);
    EXPECT_EQ(storage->getBlock(2)->nItems(), 10u);
    // With 10 rows, index 10 would still append a row; 11 would leave a gap and is refused.
    EXPECT_DEATH(storage->datap(11), "index <= _nRecords");
    // A single array can only stand for a single block, and this storage has three.
    EXPECT_DEATH(storage->array(), "_nBlocks==1");
    EXPECT_DEATH(storage->convertToArrayColumnStorage(), "_nBlocks==1");
    storage->unref();
    type->unref();
}

TEST(DmFieldStorage, OneBlockConvertsToAnArray)
{
    DmDataType* type = held(new DmDataType);
    // The 4 is room to grow, not a row count: after two cells are written the column reports 2
    // items further down.
    DmFieldStorage* storage = new DmFieldStorage(type, 4);
    storage->ref();
    EXPECT_EQ(storage->nBlocks(), 1);
    type->setFromDouble(storage->datap(0), 2.5);
    type->setFromDouble(storage->datap(1), 3.5);
    double* cells = static_cast<double*>(storage->array());
    EXPECT_EQ(cells[1], 3.5);
    EXPECT_TRUE(storage->isEfficient());

    // The column's reference moves to the block's array storage.
    DvColumn* column = held(new DvColumn(DvName("c"), storage));
    // Dropping the test's own reference leaves the column as the only holder, so the storage
    // pointer must not be used once array() has swapped the storage.
    storage->unref();
    column->array();
    EXPECT_FALSE(column->getColumnStorage()->isSubClass(DmFieldStorage::getClassTypeId()));
    EXPECT_EQ(column->nItems(), 2u);
    EXPECT_EQ(type->doubleValue(column->datap(0)), 2.5);
    column->unref();
    type->unref();
}

TEST(DmFieldStorage, BuiltFromTableColumnsWithCachedExtremes)
{
    DmDataType* type = held(new DmDataType);
    type->setDimensions(dimensions({3}));
    DvTable* table = held(DvTable::create(DvName(), 4));
    // The integer column takes index 0, so the value columns start at 1 and the constructor's
    // start argument is really tested.
    table->addColumn(new DvColumn(DvName("id"), new DvArrayColumnStorage(new DvIntType, 2, nullptr)));
    std::vector<CountingStorage*> blocks;
    // The first row holds null, 5 and 2, and the second is null in every block. The expected
    // extremes 2 and 5 thus show that nulls are passed over, both within a block and between
    // blocks.
    const double firstRow[3] = {DvDoubleType::nullValue(), 5.0, 2.0};
    for (int b = 0; b < 3; b++) {
        blocks.push_back(new CountingStorage(type, 2));
        type->setFromDouble(blocks[b]->datap(0), firstRow[b]);
        type->setNull(blocks[b]->datap(1));
        table->addColumn(new DvColumn(DvName("v"), blocks[b]));
    }
    DmFieldStorage* storage = held(new DmFieldStorage(type, table, 1, 3));
    EXPECT_EQ(storage->nItems(), 2u);
    // The storage uses the table columns' own storages as its blocks, which lets the counters see
    // its requests.
    EXPECT_EQ(storage->getBlock(1), blocks[1]);

    const void* smallest = storage->min(DV_COMPARE_ORDER);
    ASSERT_NE(smallest, nullptr);
    EXPECT_EQ(type->doubleValue(smallest), 2.0);
    EXPECT_EQ(type->doubleValue(storage->max(DV_COMPARE_ORDER)), 5.0);
    // The sum is taken after the first request, so the repeated min() must return the same pointer
    // without asking any block again.
    int asked = blocks[0]->asked + blocks[1]->asked + blocks[2]->asked;
    EXPECT_EQ(storage->min(DV_COMPARE_ORDER), smallest);
    EXPECT_EQ(blocks[0]->asked + blocks[1]->asked + blocks[2]->asked, asked);
    // Growing forgets the cached extremes.
    storage->grow(3);
    storage->min(DV_COMPARE_ORDER);
    EXPECT_GT(blocks[0]->asked + blocks[1]->asked + blocks[2]->asked, asked);

    // Two columns cannot fill a type with three values.
    EXPECT_DEATH(DmFieldStorage(type, table, 1, 2), "type->nArrayValues\\(\\) == nColumns");
    // Starting at 2, three columns would be 2, 3 and 4, but the table ends at 3. The next check
    // starts at the integer column, whose type differs.
    EXPECT_DEATH(DmFieldStorage(type, table, 2, 3), "c");
    EXPECT_DEATH(DmFieldStorage(type, table, 0, 3), "c->type\\(\\) == type");
    EXPECT_DEATH(DmFieldStorage(type, nullptr, 0, 3), "table");
    EXPECT_DEATH(DmFieldStorage(nullptr, 0), "type");
    storage->unref();
    table->unref();
    type->unref();
}

TEST(DmNumberType, ConvertsWhatHasADoubleForm)
{
    DmNumberType* number = held(new DmNumberType);
    DvIntType* integer = held(new DvIntType);
    DvStringType* text = held(new DvStringType);
    // The test compares member function pointers: integers and the number type itself use the
    // conversion inherited from the double type, while text has none and gives null.
    EXPECT_EQ(number->convertFunc(integer, 0), static_cast<DvDataType::convFunc>(&DvDoubleType::convert));
    EXPECT_EQ(number->convertFunc(number, 0), static_cast<DvDataType::convFunc>(&DvDoubleType::convert));
    EXPECT_EQ(number->convertFunc(text, 0), nullptr);
    // The returned member function is called on the target type with the source cell, the target
    // cell and the source type, so the integer 7 must arrive as 7.0.
    int seven = 7;
    double out = 0;
    (number->*number->convertFunc(integer, 0))(&seven, &out, integer);
    EXPECT_EQ(out, 7.0);
    EXPECT_EQ(number->nArrayValues(), 1u);
    for (DvBase* o : std::initializer_list<DvBase*>{text, integer, number}) o->unref();
}

TEST(DmClasses, ClassTexts)
{
    DmNumberType* number = held(new DmNumberType);
    DmDataType* data = held(new DmDataType);
    DmFieldStorage* storage = held(new DmFieldStorage(data, 1));
    EXPECT_STREQ(number->typeName(), "DmNumberType");
    EXPECT_STREQ(data->typeName(), "DmDataType");
    EXPECT_STREQ(storage->typeName(), "DmFieldStorage");
    // Together with the next check this fixes the chain from number type through data type to
    // double type, which code that tests with isSubClass depends on.
    EXPECT_TRUE(number->isSubClass(DmDataType::getClassTypeId()));
    EXPECT_TRUE(data->isSubClass(DvDoubleType::getClassTypeId()));
    EXPECT_TRUE(storage->isSubClass(DvColumnStorage::getClassTypeId()));
    // Released in reverse order of creation, so the storage goes before the type it was built
    // with.
    for (DvBase* o : std::initializer_list<DvBase*>{storage, data, number}) o->unref();
}

}  // namespace
