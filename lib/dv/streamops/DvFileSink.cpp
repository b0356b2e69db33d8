/*
 * Binds a stdio stream and a schema to the sink, and tracks in _ownsFile whether the stream is the
 * sink's to close. Opening by name ends in the stream overload, so init_subclass runs on either
 * path with the stream and schema already set.
 */
#include "lib/dv/streamops/DvFileSink.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvError.h"

DV_BASE_SOURCE(DvFileSink, DvDataSink, "File data sink")

DvFileSink::~DvFileSink()
{
    if (_ownsFile && _fp) std::fclose(_fp);
    std::free(_fileName);
}

dvError DvFileSink::init_specialized(const char* name, DvRowInfo* schema)
{
    setFileName(name);
    std::FILE* fp = std::fopen(name, "w");
    if (fp == nullptr) return DVE_FILE_ERROR;
    // Closed only after the new open succeeded, so a failed open leaves the earlier stream bound.
    if (_ownsFile && _fp) std::fclose(_fp);
    _fp = fp;
    _ownsFile = 1;
    return init_specialized(fp, schema);
}

dvError DvFileSink::init_specialized(std::FILE* fp, DvRowInfo* schema)
{
    // When the named overload calls in, _fp already equals fp, so the stream just opened stays
    // open and owned.
    if (_ownsFile && _fp && _fp != fp) {
        std::fclose(_fp);
        _ownsFile = 0;
    }
    _fp = fp;
    setInputSpec(schema);
    return init_subclass();
}

void DvFileSink::setFileName(const char* name)
{
    char* copy = name ? strdup(name) : nullptr;
    std::free(_fileName);
    _fileName = copy;
}

dvError DvFileSink::flush()
{
    FATAL_ASSERT(_fp);
    // A failed flush loses buffered records: say so.
    if (std::fflush(_fp) != 0) return DVE_FILE_ERROR;
    return setErrorStatus();
}

dvError DvFileSink::setErrorStatus()
{
    return std::ferror(_fp) ? DVE_FILE_ERROR : DVE_NO_ERROR;
}
