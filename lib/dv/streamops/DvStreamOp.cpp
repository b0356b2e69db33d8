/*
 * Holds references on both schemas for the operator's lifetime, so they outlast their creator's
 * own references; null schemas are skipped.
 */
#include "lib/dv/streamops/DvStreamOp.h"

#include "lib/dv/streamops/DvRowInfo.h"

DV_BASE_SOURCE(DvStreamOp, DvOp, "Stream operator")

DvStreamOp::DvStreamOp(DvRowInfo* inputSchema, DvRowInfo* outputSchema)
    : _inputSchema(inputSchema), _outputSchema(outputSchema)
{
    DvRef::refIf(_inputSchema);
    DvRef::refIf(_outputSchema);
}

DvStreamOp::~DvStreamOp()
{
    DvRef::unrefIf(_inputSchema);
    DvRef::unrefIf(_outputSchema);
}
