/*
 * Checks types whose cells hold several elements of another type, with a length that is fixed,
 * taken from the rows of a key table, or different in each cell. Parsing splits text at an input
 * separator and hands the pieces to the element type, and printing joins them again with an output
 * separator. Arithmetic and conversion functions are fetched from the type first and then called
 * on it through a member pointer, where a null pointer means the operation is not offered. Types
 * here are counted objects, held at creation and released at the end of a test.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvTablePtrType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// The int null, which a "?" element is expected to parse to.
const int NUL = INT32_MIN;

// New objects start without a reference; this takes the first one, and the matching unref gives it
// back.
template <typename T>
T* held(T* obj)
{
    obj->ref();
    return obj;
}

}  // namespace

TEST(DvFixedVectorType, ParsingCases)
{
    DvFixedVectorType* t = held(new DvFixedVectorType(new DvIntType, 3));
    struct Case {
        const char* text;
        dvError err;
        std::vector<int> cells;  // checked when err is 0
    };
    // A blank does not separate elements, so "1 2" is a single malformed integer. That error is
    // reported ahead of the missing third element.
    const Case cases[] = {
        {"1\t2\t3", 0, {1, 2, 3}},
        {"1\t2", DVE_INSUFFICIENT_DATA, {}},
        {"1\t2\t3\t4", DVE_TOO_MUCH_DATA, {}},
        {"1 2\t3", DVE_BAD_INTEGER_FORMAT, {}},
        {"?\t-5\t?", 0, {NUL, -5, NUL}},
        {"1\tx\t3", DVE_BAD_INTEGER_FORMAT, {}},
        {"", DVE_INSUFFICIENT_DATA, {}},
    };
    for (const Case& c : cases) {
        int cell[3] = {0, 0, 0};
        EXPECT_EQ(t->setFromString(cell, c.text, 0), c.err) << c.text;
        // After an error the cells are not compared, because a failed parse may already have
        // stored some elements.
        if (c.err == 0) {
            for (size_t i = 0; i < 3; i++) EXPECT_EQ(cell[i], c.cells[i]) << c.text;
        }
    }
    EXPECT_EQ(t->size(), 12u);
    int v[3] = {1, 2, 3};
    EXPECT_STREQ(t->stringValue(v, DV_STRING_PRECISE, nullptr), "1\t2\t3");
    t->setOutputSeparator(',');
    // The format is applied to each element in turn, and the separator goes between them with none
    // at the end.
    EXPECT_STREQ(t->stringValue(v, DV_STRING_PRECISE, "%03d"), "001,002,003");
    int nulls[3];
    t->setNull(nulls);
    EXPECT_TRUE(t->isNull(nulls));
    EXPECT_FALSE(t->isNull(v));
    EXPECT_FALSE(t->isntZero(t->zerop()));
    t->unref();
}

TEST(DvFixedVectorType, ReadsOneFieldOfARecord)
{
    DvFixedVectorType* t = held(new DvFixedVectorType(new DvIntType, 3));
    t->setInputSeparator(';');
    std::string record = "1;2;3,next";
    char* cursor = &record[0];
    int cell[3];
    EXPECT_EQ(t->readFromString(cell, cursor, ',', 0), 0);
    EXPECT_EQ(*cursor, ',');
    // The record is passed as writable text, so it must be unchanged afterwards, with the cursor
    // left on the delimiter for the next field.
    EXPECT_EQ(record, "1;2;3,next");
    EXPECT_EQ(cell[2], 3);
    // With the separators equal, each element is a field of its own.
    DvFixedVectorType* same = held(new DvFixedVectorType(new DvIntType, 2));
    std::string fields = "4,5,6";
    cursor = &fields[0];
    // The vector takes as many fields as it has elements and stops at the comma before 6, so the
    // remaining field is not an excess.
    EXPECT_EQ(same->readFromString(cell, cursor, ',', 0), 0);
    EXPECT_EQ(cell[0], 4);
    EXPECT_EQ(cell[1], 5);
    EXPECT_EQ(*cursor, ',');
    // Too much in the field.
    std::string extra = "1;2;3;4,x";
    cursor = &extra[0];
    EXPECT_EQ(t->readFromString(cell, cursor, ',', 0), DVE_TOO_MUCH_DATA);
    EXPECT_EQ(extra, "1;2;3;4,x");
    same->unref();
    t->unref();
}

TEST(DvFixedVectorType, ElementWiseArithmeticAndInterpolation)
{
    DvFixedVectorType* t = held(new DvFixedVectorType(new DvIntType, 3));
    // A null affects its own element only: 1+10 is 11 and 3+30 is 33, while the middle result is
    // null.
    int a[3] = {1, NUL, 3}, b[3] = {10, 20, 30}, r[3];
    (t->*t->addFunc())(a, b, r);
    EXPECT_EQ(r[0], 11);
    EXPECT_EQ(r[1], NUL);
    EXPECT_EQ(r[2], 33);
    // One int divides every element, so the last one becomes 30/2 = 15.
    int two = 2;
    (t->*t->divideByIntFunc())(b, &two, r);
    EXPECT_EQ(r[2], 15);
    // Where the divisor is zero the result comes from the fourth operand, so r[1] is z[1], or 8.
    int zero[3] = {0, 0, 0}, z[3] = {7, 8, 9};
    (t->*t->divide0Func())(b, zero, r, z);
    EXPECT_EQ(r[1], 8);
    t->unref();

    DvFixedVectorType* d = held(new DvFixedVectorType(new DvDoubleType, 2));
    // Halfway between the two vectors, the elements are 0+0.5*10 = 5 and 10+0.5*20 = 20.
    double v0[2] = {0, 10}, v1[2] = {10, 30}, res[2];
    const void* list[2] = {v0, v1};
    (d->*d->linearInterpFunc())(list, 2, 0, 0.5, res, 0, 0);
    EXPECT_EQ(res[0], 5);
    EXPECT_EQ(res[1], 20);
    // The pointer array is writable by the function, so it has to point at the starts of both
    // vectors again when the call returns.
    EXPECT_EQ(list[0], static_cast<const void*>(v0));
    EXPECT_EQ(list[1], static_cast<const void*>(v1));
    // Unsupported operations come back as null pointers, so callers must test before calling.
    EXPECT_EQ(d->lookupFunc(), nullptr);
    EXPECT_EQ(d->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL), nullptr);
    EXPECT_EQ(d->modulusFunc(), nullptr);
    d->unref();
}

TEST(DvFixedVectorType, ConversionsAndSameness)
{
    DvFixedVectorType* ints = held(new DvFixedVectorType(new DvIntType, 2));
    DvFixedVectorType* dbls = held(new DvFixedVectorType(new DvDoubleType, 2));
    DvFixedVectorType* three = held(new DvFixedVectorType(new DvDoubleType, 3));
    DvDoubleType* scalar = held(new DvDoubleType);
    DvIntType* integer = held(new DvIntType);
    int iv[2] = {3, 4};
    double dv[2];
    (dbls->*dbls->convertFunc(ints, 1))(iv, dv, ints);
    EXPECT_EQ(dv[1], 4.0);
    // Vectors of different lengths have no conversion, even in the permissive mode.
    EXPECT_EQ(dbls->convertFunc(three, 0), nullptr);
    // A scalar is spread over all elements; the int below is also converted to double on the way.
    double s = 2.5;
    (dbls->*dbls->convertFunc(scalar, 0))(&s, dv, scalar);
    EXPECT_EQ(dv[0], 2.5);
    EXPECT_EQ(dv[1], 2.5);
    int i = 7;
    (dbls->*dbls->convertFunc(integer, 1))(&i, dv, integer);
    EXPECT_EQ(dv[1], 7.0);
    // Sameness depends on element type and length, not on being the same object.
    DvFixedVectorType* ints2 = held(new DvFixedVectorType(new DvIntType, 2));
    EXPECT_TRUE(ints->isSameType(ints2));
    EXPECT_FALSE(ints->isSameType(dbls));
    EXPECT_FALSE(dbls->isSameType(three));
    for (DvDataType* x : std::vector<DvDataType*>{ints, dbls, three, scalar, integer, ints2}) x->unref();
}

TEST(DvFixedVectorType, TextElementsAreFreed)
{
    DvFixedVectorType* t = held(new DvFixedVectorType(new DvStringType, 2));
    // The cell is uninitialised, so parsing must overwrite it without trying to free earlier
    // texts.
    const char* cell[2];
    ASSERT_EQ(t->setFromString(cell, "a\tb", 0), 0);
    EXPECT_STREQ(cell[1], "b");
    t->freeData(cell);
    EXPECT_EQ(t->alignTo(), alignof(char*));
    t->unref();
}

TEST(DvColorVectorType, NullAndGrey)
{
    DvColorVectorType* c = held(new DvColorVectorType);
    float cell[3] = {0.1f, 0.2f, 0.3f};
    EXPECT_FALSE(c->isNull(cell));
    c->setNull(cell);
    EXPECT_TRUE(c->isNull(cell));
    // Changing the middle element does not end the null state, so a colour need not have three
    // null elements to count as null.
    cell[1] = 5;
    EXPECT_TRUE(DvColorVectorType::isNullColor(cell));
    c->safeZeroValue(cell);
    // The safe zero is a light grey and not three zeros.
    EXPECT_EQ(cell[0], 0.8f);
    EXPECT_EQ(cell[2], 0.8f);
    EXPECT_EQ(static_cast<const float*>(c->safeZerop())[1], 0.8f);
    EXPECT_EQ(c->size(), 12u);
    EXPECT_STREQ(c->typeName(), "color vector");
    EXPECT_EQ(c->setFromString(cell, "1\t0.5\t0", 0), 0);
    EXPECT_STREQ(c->stringValue(cell, DV_STRING_PRECISE, nullptr), "1\t0.5\t0");
    c->unref();
}

TEST(DvKeyedFixedVectorType, OneElementPerKeyRow)
{
    DvTable* keys = DvTable::create(DvName(), 1);
    DvDataColumnStorage* s = new DvDataColumnStorage(new DvIntType, 0);
    // Only the row count matters here: four rows give four doubles, or 32 bytes.
    s->grow(4);
    keys->addColumn(new DvColumn(DvName("k"), s));
    DvKeyedFixedVectorType* t = held(new DvKeyedFixedVectorType(new DvDoubleType, keys));
    EXPECT_EQ(t->nElements(nullptr), 4u);
    EXPECT_EQ(t->size(), 32u);
    DvKeyedFixedVectorType* same = held(new DvKeyedFixedVectorType(new DvDoubleType, keys));
    EXPECT_TRUE(t->isSameType(same));
    EXPECT_NE(t->zerop(), nullptr);
    same->unref();
    t->unref();
    DvTable* empty = held(DvTable::create(DvName(), 0));
    // A key table without rows is allowed; the vector then has no elements and counts as null.
    DvKeyedFixedVectorType* none = held(new DvKeyedFixedVectorType(new DvIntType, empty));
    EXPECT_EQ(none->nElements(nullptr), 0u);
    EXPECT_TRUE(none->isNull(none->zerop()));
    none->unref();
    empty->unref();
}

TEST(DvVariableVectorType, ParsingAndOwnership)
{
    DvVariableVectorType* t = held(new DvVariableVectorType(new DvStringType));
    EXPECT_EQ(t->size(), sizeof(DvVariableVectorType::Cell));
    EXPECT_EQ(t->alignTo(), alignof(void*));
    DvVariableVectorType::Cell cell;
    // The TAB at the end closes the second element and does not start an empty third one.
    ASSERT_EQ(t->setFromString(&cell, "a\tb\t", 0), 0);
    EXPECT_EQ(t->nElements(&cell), 2u);
    EXPECT_STREQ(t->stringValue(&cell, DV_STRING_PRECISE, nullptr), "a\tb");
    t->releaseElements(&cell);
    EXPECT_EQ(t->nElements(&cell), 0u);
    ASSERT_EQ(t->setFromString(&cell, "", 0), 0);
    EXPECT_EQ(t->nElements(&cell), 0u);
    EXPECT_STREQ(t->stringValue(&cell, DV_STRING_PRECISE, nullptr), "");
    t->setInputSeparator(';');
    // With decoding on, an escaped separator belongs to the element, so this splits into "x;y" and
    // "z".
    ASSERT_EQ(t->setFromString(&cell, "x\\;y;z", 1), 0);
    EXPECT_EQ(t->nElements(&cell), 2u);
    EXPECT_STREQ(*static_cast<const char**>(t->element(&cell, 0)), "x;y");
    t->releaseElements(&cell);
    // A released cell must match the zero value byte for byte, so it can be used again as an empty
    // vector.
    EXPECT_EQ(std::memcmp(t->zerop(), &cell, sizeof cell), 0);
    t->unref();

    // In a TAB-delimited record the elements need a separator of their own.
    DvVariableVectorType* list = held(new DvVariableVectorType(new DvIntType));
    list->setInputSeparator(',');
    std::string record = "1,2,3\tnext";
    char* cursor = &record[0];
    ASSERT_EQ(list->readFromString(&cell, cursor, '\t', 0), 0);
    EXPECT_EQ(list->nElements(&cell), 3u);
    EXPECT_EQ(*static_cast<int*>(list->element(&cell, 2)), 3);
    EXPECT_EQ(*cursor, '\t');
    list->setOutputSeparator(',');
    EXPECT_STREQ(list->stringValue(&cell, DV_STRING_READABLE, nullptr), "1,2,3");
    list->releaseElements(&cell);
    list->unref();

    DvVariableVectorType* ints = held(new DvVariableVectorType(new DvIntType));
    EXPECT_EQ(ints->setFromString(&cell, "1\tx\t3", 0), DVE_BAD_INTEGER_FORMAT);
    // A failed parse still leaves a cell that releaseElements accepts, so clean-up is the same as
    // after success.
    ints->releaseElements(&cell);
    ints->unref();
}

TEST(DvTablePtrType, FreeingReleasesTheTable)
{
    DvTablePtrType* t = held(new DvTablePtrType);
    // This reference belongs to the test. With the cell's own the count is two, and freeData must
    // bring it back to one without destroying the table.
    DvTable* table = held(DvTable::create(DvName(), 0));
    void* cells[2];
    table->ref();  // the cell's reference
    DvPtrType::setPointer(&cells[0], table);
    t->zeroValue(&cells[1]);
    EXPECT_TRUE(t->isntZero(&cells[0]));
    EXPECT_FALSE(t->isntZero(&cells[1]));
    t->freeData(&cells[0]);
    EXPECT_EQ(table->getRefCount(), 1);
    // Freeing a cell that holds a null pointer is allowed.
    t->freeData(&cells[1]);
    EXPECT_EQ(t->size(), sizeof(void*));
    EXPECT_FALSE(t->supportsStringValue());
    EXPECT_EQ(t->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL), nullptr);
    EXPECT_TRUE(t->isSubClass(DvRefPtrType::getClassTypeId()));
    table->unref();
    t->unref();
}

TEST(DvVectorTypeDeathTest, CountsMustAgree)
{
    DvFixedVectorType* three = held(new DvFixedVectorType(new DvIntType, 3));
    DvVariableVectorType* var = held(new DvVariableVectorType(new DvIntType));
    DvVariableVectorType::Cell a, b;
    var->setFromString(&a, "1\t2", 0);
    var->setFromString(&b, "1", 0);
    // Variable vectors offer no arithmetic; the element-wise operation
    // itself still refuses operands of different lengths.
    EXPECT_EQ(var->addFunc(), nullptr);
    // Two elements against one trips the length check. The failing call runs in a child process,
    // so both cells here still need releasing.
    EXPECT_DEATH(var->addVectors(&a, &b, &a), "nElements\\(p2\\) == ne");
    var->releaseElements(&a);
    var->releaseElements(&b);
    EXPECT_DEATH(DvFixedVectorType(nullptr, 1), "subType");
    var->unref();
    three->unref();
}
