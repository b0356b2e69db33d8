// The binary branch of the data file reader: a stream reader on a schema
// of the table's columns appends every record of the binary data file to
// the table through a table sink.
#include <cstdlib>
#include <cstring>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileStreamReader.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// String cells from the file point into one heap block. A read table's
// string cells own their texts everywhere else (and are released one by
// one), so each gets its own copy and the block goes. On a failed copy the
// cells not yet copied are emptied: nothing may point into the freed block.
dvError ownTexts(DvTable* table, char* heap)
{
    if (heap == nullptr) return DVE_NO_ERROR;
    dvError err = DVE_NO_ERROR;
    for (unsigned c = 0; c < table->nColumns(); c++) {
        DvColumn* column = table->column(c);
        if (column->type()->getTypeId() != DvStringType::getClassTypeId()) continue;
        for (unsigned r = 0; r < column->nItems(); r++) {
            void* cell = column->datap(r);
            const char* text = DvStringType::text(cell);
            char* copy = (err == DVE_NO_ERROR && text) ? strdup(text) : nullptr;
            if (copy == nullptr && text != nullptr) err = DVE_OUT_OF_MEMORY;
            DvStringType::setText(cell, copy);
        }
    }
    std::free(heap);
    return err;
}

}  // namespace

dvError DvFileTableReader::read_binary_file(DvTable* table)
{
    // The sink's reference must not delete the new table, which goes back
    // to the caller with count 0.
    table->ref();
    DvRowInfo* schema = new DvRowInfo(*table);
    schema->ref();
    DvFileStreamReader* reader = new DvFileStreamReader(schema);
    reader->ref();
    reader->_closeFile = _closeFile;
    reader->setFile(_fd);
    DvTableSink* sink = new DvTableSink;
    sink->ref();
    dvError err = sink->init_specialized(table, schema);
    if (err == DVE_NO_ERROR) {
        reader->setDataSink(sink);
        err = reader->read_from_binary(0);
    }
    // The stream reader closed the stream when it was asked to.
    if (_closeFile) _fd = nullptr;
    dvError copied = ownTexts(table, reader->getStringHeap());
    if (err == DVE_NO_ERROR) err = copied;
    sink->unref();
    reader->unref();
    schema->unref();
    table->unrefNoDelete();
    return err;
}
