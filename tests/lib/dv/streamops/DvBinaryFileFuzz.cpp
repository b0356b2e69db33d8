// libFuzzer target of the binary data reader. The first input byte picks
// the schema and the kind of stream (a regular file or memory, which has
// no descriptor); the rest is the file. Every input must end in 0 or an
// error code, with no leak and no bad access.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvBinaryFileSink.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFixedStringType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvUniqueStringType.h"

namespace {

// Returns a held schema of new types: for 0 the integer, string, unique string and double layout,
// otherwise a seven-column mix. Seeds and fuzz runs both get their layout here, so changing the
// order or the types makes existing seed files mismatch.
DvRowInfo* makeSchema(int which)
{
    DvRowInfo* schema = new DvRowInfo;
    schema->ref();
    auto add = [&](DvDataType* t) {
        DvAttribDesc* d = new DvAttribDesc;
        d->setType(t);
        schema->addAttrib(d);
    };
    if (which == 0) {
        add(new DvIntType);
        add(new DvStringType);
        add(new DvUniqueStringType);
        add(new DvDoubleType);
    } else {
        // Added twice below, so that two columns share one unique string type and with it one
        // table of texts.
        DvUniqueStringType* u = new DvUniqueStringType;
        add(new DvFloatType);
        add(u);
        add(new DvFixedVectorType(new DvIntType, 3));
        add(new DvFixedStringType(5));
        add(u);
        add(new DvStringType);
        add(new DvColorVectorType);
    }
    return schema;
}

// Seeds: one small valid file per schema, written by the sink.
void writeSeeds(const char* dir)
{
    for (int which = 0; which < 2; which++) {
        std::string name = std::string(dir) + "/seed" + std::to_string(which);
        std::FILE* fp = std::fopen(name.c_str(), "w+");
        if (!fp) return;
        // This is the selector byte that LLVMFuzzerTestOneInput strips again. Its values 0 and 1
        // pick the schema and leave bit 1 clear, so seeds are replayed through a regular file.
        std::fputc(which == 0 ? 0 : 1, fp);
        DvRowInfo* schema = makeSchema(which);
        DvBinaryFileSink* sink = new DvBinaryFileSink(dir);
        sink->ref();
        DvTable* table = schema->makeTable(DvName());
        table->ref();
        schema->allocValues();
        void** v = schema->getValues();
        const char* texts[] = {"x", "yz", "?"};
        for (int r = 0; r < 3; r++) {
            for (unsigned i = 0; i < schema->nAttribs(); i++) {
                // The cell is filled by what its type can take: plain strings get a text by
                // setText, unique strings go through their type, types that accept an integer get
                // the row number, and the rest parse "1". The unique text varies with row and
                // column: row 2, attribute 4 gives 6 % 3 = 0, so "x".
                DvDataType* t = schema->getType(i);
                if (t->getTypeId() == DvStringType::getClassTypeId())
                    DvStringType::setText(v[i], texts[r]);
                else if (t->getTypeId() == DvUniqueStringType::getClassTypeId())
                    t->setFromString(v[i], texts[(r + i) % 3], 0);
                else if (t->supportsSetFromInt())
                    t->setFromInt(v[i], r);
                else
                    t->setFromString(v[i], "1", 0);
            }
            if (r == 0) sink->init_specialized(fp, schema);
            sink->accept(v);
        }
        sink->flush();
        sink->unref();
        table->unref();
        schema->unref();
        std::fclose(fp);
    }
}

}  // namespace

// libFuzzer calls this once before the first input. Seeds are written only if the environment
// variable names a folder, so ordinary runs leave no files there.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* dir = std::getenv("DV_FUZZ_SEED_DIR")) writeSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // Only the two low bits count: a first byte of 3 means the second schema read from memory, and
    // 2 the first schema from memory.
    int which = data[0] & 1;
    bool inMemory = (data[0] & 2) != 0;
    std::FILE* fp;
    if (inMemory) {
        // A memory stream is opened only over at least one byte of file data; the empty file is
        // covered by the temporary file branch.
        if (size < 2) return 0;
        fp = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
    } else {
        fp = std::tmpfile();
        if (fp && size > 1) std::fwrite(data + 1, 1, size - 1, fp);
        // The reader starts at the stream's position, which is at the end after the write.
        if (fp) std::rewind(fp);
    }
    if (!fp) return 0;
    DvRowInfo* schema = makeSchema(which);
    DvTable* table = schema->makeTable(DvName());
    table->ref();
    DvTableSink* sink = new DvTableSink;
    sink->ref();
    sink->init_specialized(table, schema);
    DvBinaryFileReader reader(schema);
    int e = reader.read(fp, sink);
    // The reader's codes are 0 or negative, so a positive one breaks its contract; the abort makes
    // libFuzzer keep the input.
    if (e > 0) std::abort();
    // Touch every text the table got.
    for (unsigned c = 0; c < table->nColumns(); c++) {
        // This also runs after a failed read, on the rows that arrived before the error. Measuring
        // each text follows the cell's pointer up to the terminator, so a bad pointer or an
        // unterminated text shows up as a bad access when built with a sanitizer.
        DvDataType* t = table->column(c)->type();
        if (!t->isSubClass(DvStringType::getClassTypeId())) continue;
        for (unsigned r = 0; r < table->nRows(); r++)
            (void)std::strlen(DvStringType::text(table->column(c)->datap(r)));
    }
    sink->unref();
    table->unref();
    schema->unref();
    std::fclose(fp);
    return 0;
}
