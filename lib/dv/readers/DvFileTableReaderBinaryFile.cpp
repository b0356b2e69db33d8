// The binary branch of the data file reader: a stream reader on a schema
// of the table's columns appends every record of the binary data file to
// the table through a table sink.
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileStreamReader.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTableSink.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"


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
    sink->unref();
    reader->unref();
    schema->unref();
    table->unrefNoDelete();
    return err;
}
