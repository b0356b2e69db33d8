/*
 * Sends each record through the operator into _outputValues and from there to the output sink.
 * init_specialized must succeed first, since accept and flush use the operator and the sink
 * without testing for null.
 */
#include "lib/dv/streamops/DvStreamSink.h"

#include <cstdlib>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvStreamOp.h"

DV_BASE_SOURCE(DvStreamSink, DvDataSink, "streaming data sink")

DvStreamSink::~DvStreamSink()
{
    DvRef::unrefIf(_op);
    DvRef::unrefIf(_outputSink);
    std::free(_outputValues);
}

dvError DvStreamSink::init_specialized(DvStreamOp* op, DvDataSink* output)
{
    DvRef::refIf(op);
    DvRef::unrefIf(_op);
    _op = op;
    DvRef::refIf(output);
    DvRef::unrefIf(_outputSink);
    _outputSink = output;
    DvRowInfo* out = op ? op->getOutputSchema() : nullptr;
    unsigned n = out ? out->nAttribs() : 0;
    // At least one entry is requested, because calloc may return null for a count of 0.
    void** values = static_cast<void**>(std::calloc(n ? n : 1, sizeof(void*)));
    if (values == nullptr) return DVE_OUT_OF_MEMORY;
    std::free(_outputValues);
    _outputValues = values;
    return DVE_NO_ERROR;
}

DvRowInfo* DvStreamSink::getInputSchema()
{
    return _op ? _op->getInputSchema() : nullptr;
}

dvError DvStreamSink::accept(void** values)
{
    int cons = 0, produced = 0;
    dvError e = _op->process(values, _outputValues, &cons, &produced);
    if (e) return e;
    // The record is offered only once, so an operator must consume it on the first call.
    FATAL_ASSERT(cons);
    return produced ? _outputSink->accept(_outputValues) : DVE_NO_ERROR;
}

// Each round reuses _outputValues, so the output sink must take a record before the next round
// overwrites it.
dvError DvStreamSink::flush()
{
    int more = 1;
    for (;;) {
        dvError e = _op->flush(_outputValues, &more);
        if (e) return e;
        if (!more) return _outputSink->flush();
        e = _outputSink->accept(_outputValues);
        if (e) return e;
    }
}
