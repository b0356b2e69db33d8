/*
 * Keeps the references a stream reader holds on its schema, for life, and on its replaceable sink.
 */
#include "lib/dv/readers/DvStreamReader.h"

#include "lib/dv/streamops/DvDataSink.h"
#include "lib/dv/streamops/DvRowInfo.h"

DV_BASE_SOURCE(DvStreamReader, DvOp, "StreamReader")

DvStreamReader::DvStreamReader(DvRowInfo* schema) : _schema(schema), _sink(nullptr)
{
    FATAL_ASSERT(schema);
    _schema->ref();
}

DvStreamReader::~DvStreamReader()
{
    DvRef::unrefIf(_sink);
    _schema->unref();
}

dvError DvStreamReader::setDataSink(DvDataSink* sink)
{
    // Taken before the old one is dropped, so setting the same sink again cannot delete it.
    DvRef::refIf(sink);
    DvRef::unrefIf(_sink);
    _sink = sink;
    return 0;
}
