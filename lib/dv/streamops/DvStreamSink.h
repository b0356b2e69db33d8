// A sink that passes each record through a stream operator and hands what
// the operator produces to another sink.
#ifndef LIB_DV_STREAMOPS_DVSTREAMSINK_H
#define LIB_DV_STREAMOPS_DVSTREAMSINK_H

#include "lib/dv/streamops/DvDataSink.h"

class DvStreamOp;

//! Streaming data sink.
class DvStreamSink : public DvDataSink {
    DV_BASE_HEADER(DvStreamSink)

public:
    DvStreamSink() : _op(nullptr), _outputSink(nullptr), _outputValues(nullptr) {}
    //! Releases the operator and the output sink.
    ~DvStreamSink() override;

    //! Binds op and output (both referenced); -1 when out of memory.
    dvError init_specialized(DvStreamOp* op, DvDataSink* output);
    //! The operator's input schema, or null without an operator.
    DvRowInfo* getInputSchema() override;
    //! The sink receiving the operator's records.
    DvDataSink* getOutputSink() const { return _outputSink; }
    //! Runs the record through the operator; passes on what it produced.
    dvError accept(void** values) override;
    //! Passes on every pending record, then flushes the output sink.
    dvError flush() override;

private:
    DvStreamOp* _op;          //!< referenced
    DvDataSink* _outputSink;  //!< referenced
    void** _outputValues;     //!< one entry per output attribute
};

#endif
