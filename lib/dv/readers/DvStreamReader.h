// Base of the readers that hand a file's records one by one to a data sink
// instead of building a table; a record schema says what a record holds.
#ifndef LIB_DV_READERS_DVSTREAMREADER_H
#define LIB_DV_READERS_DVSTREAMREADER_H

#include "lib/dv/ops/DvOp.h"

class DvDataSink;
class DvRowInfo;

//! Abstract stream reader.
class DvStreamReader : public DvOp {
    DV_BASE_HEADER(DvStreamReader)

public:
    //! Over schema (not null; referenced); no sink.
    explicit DvStreamReader(DvRowInfo* schema);
    //! Releases the sink and the schema.
    ~DvStreamReader() override;

    //! Replaces the sink (referenced); 0.
    dvError setDataSink(DvDataSink* sink);
    //! Reads records (up to maxRecord) into the sink.
    virtual dvError read(int maxRecord) = 0;

    DvRowInfo* getSchema() const { return _schema; }    //!< the schema
    DvDataSink* getDataSink() const { return _sink; }   //!< the sink, or null

protected:
    DvRowInfo* _schema;  //!< referenced
    DvDataSink* _sink;   //!< referenced, or null
};

#endif
