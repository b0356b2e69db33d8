/*
 * Supplies the defaults of a sink that takes records only through accept, and keeps the reference
 * on the bound schema.
 */
#include "lib/dv/streamops/DvDataSink.h"

#include "lib/dv/streamops/DvRowInfo.h"

DV_BASE_SOURCE(DvDataSink, DvOp, "Data sink")

DvDataSink::~DvDataSink()
{
    DvRef::unrefIf(_input_spec);
}

void DvDataSink::expectRecords(dvCount) {}

bool DvDataSink::appendRecords(dvCount, void**, bool)
{
    return false;
}

bool DvDataSink::roomFor(dvCount, void**)
{
    return false;
}

void DvDataSink::setInputSpec(DvRowInfo* schema)
{
    // The new schema is referenced first, so rebinding the same one cannot destroy it.
    DvRef::refIf(schema);
    DvRef::unrefIf(_input_spec);
    _input_spec = schema;
}
