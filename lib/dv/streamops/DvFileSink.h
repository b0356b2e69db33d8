// Base of the sinks that write records to a stream: a named file that the
// sink opens (and closes), or a caller's stream (left open).
#ifndef LIB_DV_STREAMOPS_DVFILESINK_H
#define LIB_DV_STREAMOPS_DVFILESINK_H

#include <cstdio>

#include "lib/dv/streamops/DvDataSink.h"

//! File data sink.
class DvFileSink : public DvDataSink {
    DV_BASE_HEADER(DvFileSink)

public:
    DvFileSink() : _fp(nullptr), _ownsFile(0), _fileName(nullptr) {}
    //! Closes a stream the sink opened; frees the name.
    ~DvFileSink() override;

    //! Creates (or empties) the named file and binds it; -6 when it cannot.
    virtual dvError init_specialized(const char* name, DvRowInfo* schema);
    //! Binds a caller's stream, left open by the sink, and runs init_subclass.
    virtual dvError init_specialized(std::FILE* fp, DvRowInfo* schema);
    //! Checks the schema and prepares the output: 0 here.
    virtual dvError init_subclass() { return 0; }
    //! Keeps a copy of name.
    virtual void setFileName(const char* name);
    //! The file name, or null.
    virtual const char* getFileName() { return _fileName; }
    //! Flushes the stream's buffer; -6 when that fails.
    dvError flush() override;

protected:
    //! -6 when the stream's error indicator is set, else 0.
    dvError setErrorStatus();

    std::FILE* _fp;   //!< the stream written, or null
    int _ownsFile;    //!< the sink opened _fp and closes it
    char* _fileName;  //!< private copy, or null
};

#endif
