/*
 * Checks three things about record schemas: the mapping between column types and numeric type
 * codes, the offsets a schema gives its fields in memory and in a file record, and the conversion
 * between schemas and tables. Objects are reference counted, so a test holds what it makes through
 * held or schemaOf and ends with unref. The schemas come mostly from schemaOf, whose fields are
 * named a0, a1 and so on, and the expected names rely on that.
 */
#include <gtest/gtest.h>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvBinaryRecordLayout.h"
#include "lib/dv/streamops/DvTypeCodes.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDateTimeType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvKeyedFixedVectorType.h"
#include "lib/dv/types/DvPtrType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"
#include "tests/lib/dv/streamops/StreamTestUtil.h"

using streamtest::held;
using streamtest::schemaOf;

namespace {

// A one-column key table of texts.
DvTable* keyTable(std::initializer_list<const char*> keys)
{
    // The key table is made through a schema, which is needed only until makeTable returns. The
    // table is handed back without a reference for the caller, so callers wrap the call in held.
    DvRowInfo* schema = schemaOf({new DvUniqueStringType});
    DvTable* made = schema->makeTable(DvName());
    for (const char* k : keys) {
        // Asking for the item just past the last one makes the column grow, so each pass appends
        // one row and the keys keep the order of the list.
        DvColumnStorage* s = made->column(0)->getColumnStorage();
        made->column(0)->type()->setFromString(s->datap(s->nItems()), k, 0);
    }
    schema->unref();
    return made;
}

}  // namespace

TEST(DvTypeCodes, CodesOfExactClassesOnly)
{
    // The key index type and the keyed vector type below both refer to this table, so it is held
    // until every case has been released.
    DvTable* keys = held(keyTable({"a", "b"}));
    struct Case {
        DvDataType* type;
        int code;
    } cases[] = {
        {new DvIntType, DV_TE_INT},
        {new DvFloatType, DV_TE_FLOAT},
        {new DvDoubleType, DV_TE_DOUBLE},
        {new DvStringType, DV_TE_STRING},
        {new DvUniqueStringType, DV_TE_UNIQUE_STRING},
        {new DvFixedStringType(4), DV_TE_FIXED_STRING},
        {new DvDateTimeType, DV_TE_DATE_TIME},
        {new DvKeyIndexType(keys, "k"), DV_TE_KEY_INDEX},
        {new DvFixedVectorType(new DvIntType, 2), DV_TE_FIXED_VECTOR},
        {new DvKeyedFixedVectorType(new DvIntType, keys), DV_TE_KEYED_FIXED_VECTOR},
        {new DvVariableVectorType(new DvIntType), DV_TE_VARIABLE_VECTOR},
        // Subclasses and the rest are "other".
        {new DvBooleanType, DV_TE_OTHER},
        {new DvColorVectorType, DV_TE_OTHER},
        {new DvPtrType, DV_TE_OTHER},
    };
    for (Case& c : cases) {
        // A new type starts with a count of zero. Taking and dropping one reference around the
        // checks frees it at the end of its pass.
        c.type->ref();
        // The code is looked up both from the type id and from the type object, and the two ways
        // must agree.
        EXPECT_EQ(dvToTE(c.type->getTypeId()), c.code) << c.type->typeName();
        EXPECT_EQ(dvTypeCode(c.type), c.code);
        c.type->unref();
    }
    // A missing type has a code of its own, distinct from the "other" code that unlisted classes
    // get.
    EXPECT_EQ(dvTypeCode(nullptr), DV_TE_NO_TYPE);
    keys->unref();
}

TEST(DvTypeCodes, TypesMadeFromCodes)
{
    // The loop counts through the codes, so it relies on every value from DV_TE_INT to
    // DV_TE_DATE_TIME naming a type that can be made without parameters.
    for (int code = DV_TE_INT; code <= DV_TE_DATE_TIME; code++) {
        DvDataType* type = nullptr;
        void* id = nullptr;
        ASSERT_EQ(dvToType(dvDataTypeEnum(code), &type), 0);
        ASSERT_EQ(dvToTypeId(dvDataTypeEnum(code), &id), 0);
        type->ref();
        // The count is one after a single ref, which shows that dvToType hands over a fresh type
        // with no reference taken. The caller must take one.
        EXPECT_EQ(type->getRefCount(), 1);
        EXPECT_EQ(dvToTE(type->getTypeId()), code);
        EXPECT_EQ(id, type->getTypeId());
        type->unref();
    }
    // A code carries no length, so a fixed string type made from its code alone gets the size of
    // one byte.
    DvDataType* fixed = nullptr;
    dvToType(DV_TE_FIXED_STRING, &fixed);
    fixed->ref();
    EXPECT_EQ(fixed->size(), 1u);
    fixed->unref();

    // Each unique-string type has a table of its own.
    DvDataType *u1 = nullptr, *u2 = nullptr;
    dvToType(DV_TE_UNIQUE_STRING, &u1);
    dvToType(DV_TE_UNIQUE_STRING, &u2);
    u1->ref();
    u2->ref();
    EXPECT_NE(&static_cast<DvUniqueStringType*>(u1)->getTable(),
              &static_cast<DvUniqueStringType*>(u2)->getTable());
    EXPECT_EQ(static_cast<DvUniqueStringType*>(u1)->getTable().nEntries(), 1u);  // "?"
    u1->unref();
    u2->unref();

    for (int code : {7, 8, 9, 12, 13, -1}) {
        // The address is a marker that is never dereferenced. If it is still there after the call,
        // a refused code has left the output parameter unwritten.
        DvDataType* untouched = reinterpret_cast<DvDataType*>(0x1);
        void* id = nullptr;
        EXPECT_EQ(dvToType(dvDataTypeEnum(code), &untouched), DVE_INCOMPATIBLE_TYPE);
        EXPECT_EQ(untouched, reinterpret_cast<DvDataType*>(0x1));
        EXPECT_EQ(dvToTypeId(dvDataTypeEnum(code), &id), DVE_INCOMPATIBLE_TYPE);
    }
}

TEST(DvRowInfo, OffsetsAndRecordSizes)
{
    // A field starts at the next multiple of its type's alignment, and the total is rounded up to
    // the argument of getStructSize. For int, double, int the fields start at 0, 8 and 16, the
    // last ends at 20, and the size becomes 24. Two fixed strings of 3 bytes start at 0 and 4, end
    // at 7 and give 8.
    struct Case {
        std::vector<DvDataType*> types;
        std::vector<unsigned> offsets;
        unsigned size8;
    } cases[] = {
        {{new DvIntType, new DvDoubleType, new DvIntType}, {0, 8, 16}, 24},
        {{new DvFixedStringType(5), new DvIntType}, {0, 8}, 16},
        {{new DvDoubleType}, {0}, 8},
        {{new DvIntType}, {0}, 8},
        {{new DvFloatType, new DvFixedVectorType(new DvDoubleType, 2)}, {0, 8}, 24},
        {{new DvFixedStringType(3), new DvFixedStringType(3)}, {0, 4}, 8},
        {{new DvIntType, new DvDateTimeType}, {0, 8}, 16},
        {{}, {}, 0},
    };
    for (Case& c : cases) {
        DvRowInfo* schema = held(new DvRowInfo);
        for (DvDataType* t : c.types) {
            DvAttribDesc* d = new DvAttribDesc;
            d->setType(t);
            EXPECT_EQ(schema->addAttrib(d), 0);
        }
        // The loops below index the schema by the expected offsets, so a wrong count must end the
        // test here.
        ASSERT_EQ(schema->nAttribs(), c.offsets.size());
        for (unsigned i = 0; i < c.offsets.size(); i++) EXPECT_EQ(schema->getOffset(i), c.offsets[i]);
        EXPECT_EQ(schema->getStructSize(8), c.size8);
        ASSERT_EQ(schema->allocValues(), 0);
        // The value pointers must lie in one block, spaced exactly by the offsets. With no fields
        // the body does not run, so entry 0 is not read for the empty schema.
        for (unsigned i = 0; i < c.offsets.size(); i++)
            EXPECT_EQ(static_cast<char*>(schema->getValues()[i]) -
                          static_cast<char*>(schema->getValues()[0]),
                      long(c.offsets[i]));
        schema->unref();
    }
}

TEST(DvRowInfo, CopiesShareDescriptors)
{
    DvRowInfo* first = schemaOf({new DvIntType, new DvStringType, new DvDoubleType});
    DvAttribDesc* d1 = first->getAttrib(1);
    EXPECT_EQ(d1->getRefCount(), 1);
    // Copying a schema adds a reference to each descriptor instead of cloning it: the count of d1
    // goes from 1 to 2, and back to 1 when the first schema goes.
    DvRowInfo* copy = held(new DvRowInfo(*first));
    EXPECT_EQ(d1->getRefCount(), 2);
    EXPECT_EQ(copy->getAttrib(1), d1);
    for (unsigned i = 0; i < 3; i++) EXPECT_EQ(copy->getOffset(i), first->getOffset(i));
    // The copy has its array of value pointers, but they stay null because allocValues has not
    // been called on it.
    EXPECT_EQ(copy->getValues()[0], nullptr);
    // From here the copy alone keeps the descriptors alive, so the name lookups below would fail
    // if it had merely borrowed them.
    first->unref();
    EXPECT_EQ(d1->getRefCount(), 1);
    EXPECT_EQ(copy->getName(1), DvName("a1"));
    EXPECT_EQ(copy->getIndex(DvName("a2")), 2);
    EXPECT_EQ(copy->getIndex(DvName("nothing")), -1);
    copy->unref();
}

TEST(DvRowInfo, TablesAndPrinting)
{
    DvRowInfo* empty = held(new DvRowInfo);
    DvTable* none = held(empty->makeTable(DvName("t0")));
    EXPECT_EQ(none->nColumns(), 0u);
    none->unref();
    empty->unref();

    DvRowInfo* schema = schemaOf({new DvIntType, new DvUniqueStringType});
    DvTable* table = held(schema->makeTable(DvName("t1")));
    ASSERT_EQ(table->nColumns(), 2u);
    EXPECT_EQ(table->name(), DvName("t1"));
    EXPECT_EQ(table->column(1)->name(), DvName("a1"));
    // The column uses the very type object of the schema, which is compared by address.
    EXPECT_EQ(table->column(1)->type(), schema->getType(1));
    EXPECT_EQ(table->nRows(), 0u);

    // And back: a schema of the table's columns.
    DvRowInfo* back = held(new DvRowInfo(*table));
    EXPECT_EQ(back->nAttribs(), 2u);
    EXPECT_EQ(back->getType(0), schema->getType(0));
    EXPECT_EQ(back->getName(0), DvName("a0"));

    // Capturing has to start before printMe, which writes straight to standard output.
    testing::internal::CaptureStdout();
    back->printMe();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "rowinfo(2):{\n   a0 (integer)\n   a1 (unique string)\n   }\n");
    back->unref();
    table->unref();
    schema->unref();
}

TEST(DvBinaryRecordLayout, FileLayoutIsNotTheMemoryLayout)
{
    // Texts are pointers in memory but 4-byte words in the file.
    DvRowInfo* schema = schemaOf({new DvIntType, new DvStringType, new DvUniqueStringType, new DvDoubleType});
    // In the file the int is at 0, the two texts at 4 and 8, and the double moves from 12 to the
    // next multiple of 8, which is 16, so a record takes 24 bytes. In memory the 8-byte pointers
    // push the double to 24 and the size to 32.
    DvBinaryRecordLayout layout;
    ASSERT_EQ(layout.build(*schema), 0);
    EXPECT_EQ(layout.recordSize(), 24u);
    EXPECT_EQ(layout.fileOffset(1), 4u);
    EXPECT_EQ(layout.fileOffset(2), 8u);
    EXPECT_EQ(layout.fileOffset(3), 16u);
    EXPECT_EQ(schema->getStructSize(8), 32u);
    schema->unref();

    // Memory addresses have no file form.
    for (DvDataType* t : {static_cast<DvDataType*>(new DvPtrType),
                          static_cast<DvDataType*>(new DvVariableVectorType(new DvIntType)),
                          static_cast<DvDataType*>(new DvFixedVectorType(new DvStringType, 2))}) {
        // The int in front is acceptable by itself, so the refusal must come from the second
        // field. The same layout object is built again each time, after its earlier success.
        DvRowInfo* s = schemaOf({new DvIntType, t});
        EXPECT_EQ(layout.build(*s), DVE_INCOMPATIBLE_TYPE) << t->typeName();
        s->unref();
    }
}
