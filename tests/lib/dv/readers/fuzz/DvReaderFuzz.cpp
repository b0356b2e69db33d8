// libFuzzer target for the data file readers, built once per reader with
// FUZZ_OUTLINE (the outline reader) or without it (the delimited reader).
// Every input must end in a table or in one clean report through the
// handler: no crash, no hang, no leak.
#include <cstdint>
#include <cstdio>
#include <string>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "lib/dv/types/DvVariableVectorType.h"

namespace {

// Carries no message, because the target only needs to know that the read ended in a report.
struct Reported {};

void throwingHandler(const char*)
{
    throw Reported();
}

// Holds one reference for a scope. The destructor also runs while a Reported unwinds the stack, so
// objects held before a report are released on that path too.
struct Held {
    DvBase* object;
    explicit Held(DvBase* o) : object(o) { object->ref(); }
    ~Held() { object->unref(); }
};

#ifndef FUZZ_OUTLINE
// Builds the table that the key index column looks its texts up in: one column named "key" with
// "k0" in row 0 and "k1" in row 1. It is returned without a reference taken here.
DvTable* keyTable()
{
    DvUniqueStringType* type = new DvUniqueStringType;
    DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
    type->setFromString(s->datap(0), "k0", 0);
    type->setFromString(s->datap(1), "k1", 0);
    DvTable* key = DvTable::create(DvName(), 1);
    key->addColumn(new DvColumn(DvName("key"), s));
    return key;
}

// Maps every byte to some column type through the remainder by 10, so no input is wasted on an
// unknown kind. For example 27 gives 7, a vector of two integers split at commas, and 9 or 19
// reaches the default, the key index type.
DvDataType* columnType(uint8_t kind)
{
    switch (kind % 10) {
    case 0: return new DvIntType;
    case 1: return new DvFloatType;
    case 2: return new DvDoubleType;
    case 3: return new DvBooleanType;
    case 4: return new DvStringType;
    case 5: return new DvUniqueStringType;
    case 6: return new DvFixedStringType(5);
    case 7: {
        DvFixedVectorType* v = new DvFixedVectorType(new DvIntType, 2);
        v->setInputSeparator(',');
        return v;
    }
    case 8: {
        DvVariableVectorType* v = new DvVariableVectorType(new DvStringType);
        v->setInputSeparator(':');
        return v;
    }
    default: return new DvKeyIndexType(keyTable(), "key");
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The initializer of a static local runs once, on the first input, so the handler stays
    // installed for all later inputs of the process.
    static bool installed = (dvSetErrorHandler(throwingHandler), true);
    (void)installed;
#ifdef FUZZ_OUTLINE
    FILE* fp = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (fp == nullptr) return 0;
    DvGeoGfxTableReader* reader = new DvGeoGfxTableReader(0);
    Held holdReader(reader);
    reader->setFile(fp);
    // The first byte has two uses: 'F' switches on the fixed ranges, and it still is the first
    // character of the outline text, since the stream covers the whole input.
    if (size > 0 && data[0] == 'F') reader->setUnscaledXYminMax(-10, 10, -5, 5);
    try {
        DvTable* table = reader->read("fuzz.gfx");
        Held holdTable(table);
        DvTableList* list = new DvTableList;
        Held holdList(list);
        list->addTable(table);
        double x0, x1, y0, y1;
        DvGeoGfxTableReader::getUnscaledXYminMax(list, &x0, &x1, &y0, &y1);
        // A second table whose only key is "lost" goes to addGfxTableObjs together with the list
        // just read. A report from this step or from the range query ends in the same catch as one
        // from the read, and the holders then release in reverse order, the reader last.
        DvTable* missing = DvTable::create(DvName(), 1);
        Held holdMissing(missing);
        DvUniqueStringType* type = new DvUniqueStringType;
        DvDataColumnStorage* s = new DvDataColumnStorage(type, 0);
        type->setFromString(s->datap(0), "lost", 0);
        missing->addColumn(new DvColumn(DvName("key"), s));
        DvGeoGfxTableReader::addGfxTableObjs(list, nullptr, missing);
    } catch (const Reported&) {
    }
#else
    // Header: separator, escapes, column count and kinds; then the file.
    if (size < 3) return 0;
    // A zero byte stands for a tab, so the separator is never the NUL character.
    char separator = char(data[0]) ? char(data[0]) : '\t';
    // Bit 0 of the second byte sets the backslash handling and bit 1, tested further down, the end
    // string; a value of 3 turns on both.
    char backslashes = data[1] & 1;
    unsigned nColumns = data[2] % 7;
    // The kind bytes must exist before the loop reads them. With data[2] = 9 there are 9 % 7 = 2
    // columns, so at least 5 bytes are needed, and the file text starts at byte 5.
    if (size < 3 + nColumns) return 0;
    DvFileTableReader* reader = new DvFileTableReader(nColumns);
    Held holdReader(reader);
    for (unsigned i = 0; i < nColumns; i++)
        reader->addColumn(("c" + std::to_string(i)).c_str(), columnType(data[3 + i]));
    reader->_separator = separator;
    reader->_backslashes = backslashes;
    if (data[1] & 2) reader->setEndString("END");
    size_t skip = 3 + nColumns;
    FILE* fp = fmemopen(const_cast<uint8_t*>(data + skip), size - skip, "r");
    if (fp == nullptr) return 0;
    reader->setFile(fp);
    try {
        DvTable* table = reader->read("fuzz");
        Held holdTable(table);
        // A successful read must leave all columns as long as the table. Uneven columns raise no
        // report by themselves, so the trap turns them into a crash that libFuzzer records.
        for (unsigned c = 0; c < table->nColumns(); c++)
            if (table->column(c)->nItems() != table->nRows()) __builtin_trap();
    } catch (const Reported&) {
    }
#endif
    return 0;
}
