// Every operator and aggregate over one column of every cell type, with
// values and missing values and with missing values only: nothing may stop
// the program, and every text made on the way is released.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lib/dv/aggs/DvMinAgg.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvColumnNameExp.h"
#include "lib/dv/exps/DvIsNullExp.h"
#include "lib/dv/exps/DvMessage.h"
#include "lib/dv/exps/DvQuestionExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/ops/DvPrependNullOp.h"
#include "lib/dv/ops/DvProjectOp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/ops/DvSortedUniqueOp.h"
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
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvTablePtrType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

//! A key table of two texts.
DvTable* keyTable()
{
    // The table is returned without a reference; the key type built from it takes it over.
    DvStringType* type = new DvStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    for (const char* k : {"north", "south"}) type->setFromString(s->datap(s->nItems()), k, 0);
    DvTable* keys = DvTable::create(DvName(), 1);
    keys->addColumn(new DvColumn(DvName("region"), s));
    return keys;
}

//! One cell type and how to store a value in a raw cell of it.
struct TypeCase {
    const char* what;
    // Makes a new type object at each call, so the run with values and the run with only missing
    // values share none.
    std::function<DvDataType*()> make;
    std::function<void(DvDataType*, void*, int)> set;  //!< value number 1 or 2
};

void setText(const char* a, const char* b, DvDataType* t, void* cell, int which)
{
    // A failed ASSERT leaves only this function; the caller goes on with the cell as it is.
    ASSERT_EQ(t->setFromString(cell, which == 1 ? a : b, 0), 0) << t->typeName();
}

// Keeps the two pointers, not copies of the texts, so the arguments must outlive the function
// object. String literals do.
std::function<void(DvDataType*, void*, int)> texts(const char* a, const char* b)
{
    return [a, b](DvDataType* t, void* cell, int which) { setText(a, b, t, cell, which); };
}

void setInt(DvDataType* t, void* cell, int which) { t->setFromInt(cell, which); }

void setSeconds(DvDataType*, void* cell, int which)
{
    // A cell holds a count of seconds in 8 bytes: 31,536,000 for value 1 and twice that for value
    // 2.
    int64_t s = 86400LL * 365 * which;
    std::memcpy(cell, &s, 8);
}

// Value 1 is a type object and value 2 a table, so one column points to objects of two classes.
// The reference taken here stands for the cell's hold on the object and is not given back in this
// function.
void setObject(DvDataType*, void* cell, int which)
{
    DvBase* object = which == 1 ? static_cast<DvBase*>(new DvIntType) : DvTable::create(DvName(), 0);
    object->ref();
    DvPtrType::setPointer(cell, object);
}

void setTable(DvDataType*, void* cell, int)
{
    DvTable* table = DvTable::create(DvName(), 0);
    table->ref();
    DvPtrType::setPointer(cell, table);
}

void setAddress(DvDataType*, void* cell, int which)
{
    // Static, so the addresses stay valid as long as any cell holds them. Three places make the
    // value numbers 1 and 2 usable as indices.
    static int places[3];
    DvPtrType::setPointer(cell, &places[which]);
}

const std::vector<TypeCase>& typeCases()
{
    // Built once, but it stores only functions; no type object exists until make is called. In
    // several text cases value 1 is "b" and value 2 "a", so the rows do not start out in ascending
    // order.
    static const std::vector<TypeCase> cases = {
        {"integer", [] { return new DvIntType; }, setInt},
        {"boolean", [] { return new DvBooleanType; }, setInt},
        {"key index", [] { return new DvKeyIndexType(keyTable(), "region"); }, setInt},
        {"float", [] { return new DvFloatType; }, setInt},
        {"double", [] { return new DvDoubleType; }, setInt},
        {"string", [] { return new DvStringType; }, texts("b", "a")},
        {"unique string", [] { return new DvUniqueStringType; }, texts("b", "a")},
        {"fixed string", [] { return new DvFixedStringType(4); }, texts("? b", "a")},
        {"fixed string of width 1", [] { return new DvFixedStringType(1); }, texts("", "")},
        {"date-time", [] { return new DvDateTimeType; }, setSeconds},
        {"fixed vector", [] { return new DvFixedVectorType(new DvIntType, 2); }, texts("1\t2", "0\t5")},
        {"fixed vector of texts", [] { return new DvFixedVectorType(new DvStringType, 2); }, texts("b\tc", "a\t?")},
        {"colour", [] { return new DvColorVectorType; }, texts("0.5\t0.5\t0.5", "1\t0\t0")},
        {"keyed fixed vector", [] { return new DvKeyedFixedVectorType(new DvIntType, keyTable()); },
         texts("1\t2", "3\t4")},
        {"variable vector", [] { return new DvVariableVectorType(new DvIntType); }, texts("1\t2\t3", "4")},
        {"variable vector of texts", [] { return new DvVariableVectorType(new DvStringType); },
         texts("x\ty", "z")},
        {"pointer", [] { return new DvPtrType; }, setAddress},
        {"ref pointer", [] { return new DvRefPtrType; }, setObject},
        {"table pointer", [] { return new DvTablePtrType; }, setTable},
    };
    return cases;
}

//! A held table: "k" (integer group numbers) and "x" of the case's type;
//! x holds value 1, missing, value 2, value 1, or only missing values.
DvTable* sourceTable(const TypeCase& c, bool onlyMissing)
{
    DvDataType* type = c.make();
    DvDataColumnStorage* x = new DvDataColumnStorage(type, 0);
    DvDataColumnStorage* k = new DvDataColumnStorage(new DvIntType, 0);
    // Zero marks a missing value; 1 and 2 are the value numbers passed to set.
    const int values[] = {1, 0, 2, 1};
    for (int i = 0; i < 4; i++) {
        void* cell = x->datap(x->nItems());
        // A new cell gets a defined content first, so neither set nor setNull works on raw
        // storage. A type that has no null keeps this zero value where a value is missing.
        type->zeroValue(cell);
        if (values[i] != 0 && !onlyMissing) c.set(type, cell, values[i]);
        else if (type->hasNull()) type->setNull(cell);
        // The groups run 0, 1, 0, 1. With values present, group 0 holds values 1 and 2, and group
        // 1 holds a missing value and value 1.
        int group = i % 2;
        std::memcpy(k->datap(k->nItems()), &group, 4);
    }
    DvTable* table = DvTable::create(DvName("source"), 2);
    table->addColumn(new DvColumn(DvName("k"), k));
    table->addColumn(new DvColumn(DvName("x"), x));
    table->ref();
    return table;
}

//! Prints every row of a result, then drops it (and the operator).
void use(Dv1TableOp* op, DvTable* source)
{
    // Held only for this call: a new operator passed in is released by the unref below. The result
    // gets its own reference before that, so it outlives the operator.
    op->ref();
    DvTable* result = op->operate(source, nullptr);
    result->ref();
    op->unref();
    result->makeEfficient();
    DvMessage* message = new DvMessage(3);
    message->ref();
    // The text is dropped; what counts is that each row can be printed, missing values included.
    for (unsigned r = 0; r < result->nRows(); r++) message->getMessage(result, r);
    message->unref();
    for (unsigned c = 0; c < result->nColumns(); c++) {
        // The results are ignored. The calls must merely get through for every column, also one
        // with only missing values or of a type without an order.
        result->column(c)->getColumnStorage()->min(DV_COMPARE_ORDER);
        result->column(c)->getColumnStorage()->max(DV_COMPARE_ORDER);
    }
    result->unref();
}

void runEveryOperator(DvTable* source)
{
    DvColumn* x = source->column(1);
    use(new DvSortOp(1u, DV_COMPARE_ORDER, DV_ASCENDING), source);
    use(new DvSortOp(1u, DV_COMPARE_EQUAL, DV_DESCENDING), source);
    use(new DvSearchOp(new DvIsNullExp(new DvColumnNameExp(DvName("x"), source))), source);
    // The second expression uses the column for all three operands, so the condition too is tried
    // with every cell type.
    DvExp* exps[] = {new DvColumnNameExp(DvName("x"), source),
                     new DvQuestionExp(new DvColumnNameExp(DvName("x"), source),
                                       new DvColumnNameExp(DvName("x"), source),
                                       new DvColumnNameExp(DvName("x"), source))};
    // Writable arrays, because the operator takes names as char pointers. Both lists have two
    // entries, matching the count passed below.
    char copyName[] = "copy", pickName[] = "pick";
    char* names[] = {copyName, pickName};
    use(new DvExpOp(exps, names, 2), source);
    use(new DvProjectOp(1u), source);
    use(new DvPrependNullOp, source);
    use(new DvSortedUniqueOp(1u, DV_COMPARE_ORDER, DV_ASCENDING), source);

    // Minimum and maximum, grouped and over the whole column; a type
    // without an order is refused with -5.
    DvSortedUniqueOp* grouped = new DvSortedUniqueOp(0u, DV_COMPARE_ORDER, DV_ASCENDING);
    // The casts give the list one element type, as the two aggregates are different classes.
    for (DvAgg* agg : {static_cast<DvAgg*>(new DvMinAgg), static_cast<DvAgg*>(new DvMaxAgg)}) {
        // This reference lets the loop release an aggregate that was refused; an accepted one is
        // also used by grouped after the loop.
        agg->ref();
        if (agg->setSourceType(x->type()) != nullptr) {
            grouped->addAggColumn(agg, 1, DvName());
            agg->reset(0);
            // All four cells go into one state, missing ones too, so with only missing values the
            // result is taken from no real value.
            for (unsigned r = 0; r < x->nItems(); r++) agg->value(x->datap(r), 0);
            DvValue result;
            result.holdCell(x->type());
            agg->result(result.value(), 0);
        } else {
            EXPECT_EQ(agg->getError(), DVE_INCOMPATIBLE_TYPE);
        }
        agg->unref();
    }
    // If both aggregates were refused, the operator still runs and groups by k alone.
    use(grouped, source);

    if (x->type()->supportsStringValue()) {
        // The null-key table of a key type over this column.
        DvProjectOp* project = new DvProjectOp(1u);
        project->ref();
        // The projected table has x as its only column, under its old name, which is how the key
        // type finds it. The key type is built before the operator is released.
        DvKeyIndexType* keyType = new DvKeyIndexType(project->operate(source, nullptr), "x");
        project->unref();
        keyType->ref();
        // The null row comes on top of the source rows: 4 + 1 = 5.
        EXPECT_EQ(keyType->getNullKeyTable()->nRows(), source->nRows() + 1);
        keyType->unref();
    }
}

}  // namespace

TEST(DvEveryCellType, EveryOperatorAndAggregateWorks)
{
    DvPrependNullOp::initClass();
    // The count before any column exists, kept as the baseline for all cases. A text left over
    // from one case would therefore show up in the later ones too.
    const size_t texts = DvStringType::liveTexts();
    for (const TypeCase& c : typeCases()) {
        for (bool onlyMissing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (onlyMissing ? ", only missing values" : ""));
            DvTable* source = sourceTable(c, onlyMissing);
            runEveryOperator(source);
            // Released before the count is compared, because the cells of the source hold texts of
            // their own.
            source->unref();
            EXPECT_EQ(DvStringType::liveTexts(), texts);
        }
    }
}
