// A record-by-record operator driven by a stream sink: it takes input
// records and produces output records, possibly holding some back until
// the end.
#ifndef LIB_DV_STREAMOPS_DVSTREAMOP_H
#define LIB_DV_STREAMOPS_DVSTREAMOP_H

#include "lib/dv/ops/DvOp.h"

class DvRowInfo;

//! Abstract stream operator.
class DvStreamOp : public DvOp {
    DV_BASE_HEADER(DvStreamOp)

public:
    //! Schemas referenced (either may be null).
    DvStreamOp(DvRowInfo* inputSchema, DvRowInfo* outputSchema);
    //! Releases the schemas.
    ~DvStreamOp() override;

    //! Takes one input record; sets consumed when it took it and produced
    //! when it wrote a record into outputValues.
    virtual dvError process(void** inputValues, void** outputValues, int* consumed,
                            int* produced) = 0;
    //! At the end: writes one pending record and leaves more set, or
    //! clears more when nothing is pending.
    virtual dvError flush(void** outputValues, int* more) = 0;

    DvRowInfo* getInputSchema() const { return _inputSchema; }    //!< input records
    DvRowInfo* getOutputSchema() const { return _outputSchema; }  //!< output records

protected:
    DvRowInfo* _inputSchema;   //!< referenced
    DvRowInfo* _outputSchema;  //!< referenced
};

#endif
