// Reads the binary data file (or a binary section inside a larger file)
// from a stream's current position and hands every record to a data sink
// as ordinary in-memory cells. Everything read from the file is checked
// against the file's size before it is used: damaged files give an error
// code, never a crash or an allocation larger than the file.
#ifndef LIB_DV_STREAMOPS_DVBINARYFILEREADER_H
#define LIB_DV_STREAMOPS_DVBINARYFILEREADER_H

#include <cstdio>

#include "lib/dv/misc/DvTypes.h"

class DvDataSink;
class DvRowInfo;

//! Reader of binary data files into a sink.
class DvBinaryFileReader {
public:
    //! Records are matched against schema (by position and type code).
    explicit DvBinaryFileReader(DvRowInfo* schema);
    ~DvBinaryFileReader();
    DvBinaryFileReader(const DvBinaryFileReader&) = delete;
    DvBinaryFileReader& operator=(const DvBinaryFileReader&) = delete;

    //! Reads the data at fp's position into sink: 0, or -1, -2, -4, -5,
    //! -6, -35 or -36. Records handed over before an error stay handed.
    dvError read(std::FILE* fp, DvDataSink* sink);

    //! Records handed to the sink by the last read.
    dvCount getRecordsRead() const { return _recordsRead; }

private:
    class Impl;

    DvRowInfo* _schema;    //!< referenced
    char* _heap;           //!< the file's string heap during a read
    dvCount _recordsRead;  //!< records accepted by the sink
};

#endif
