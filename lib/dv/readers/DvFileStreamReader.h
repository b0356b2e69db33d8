// Reads a delimited text data file or a binary data file record by record
// into a data sink. The file handling (search directories, lines, error
// reports) is the table reader's, shared through a private source object.
// Text errors are reported through the error handler and do not return;
// binary errors come back as codes.
#ifndef LIB_DV_READERS_DVFILESTREAMREADER_H
#define LIB_DV_READERS_DVFILESTREAMREADER_H

#include <cstdio>

#include "lib/dv/readers/DvStreamReader.h"

//! File stream reader.
class DvFileStreamReader : public DvStreamReader {
    DV_BASE_HEADER(DvFileStreamReader)

public:
    //! Over schema; TAB separator, closes the stream at the end.
    explicit DvFileStreamReader(DvRowInfo* schema);
    ~DvFileStreamReader() override;

    //! Reads the named file (looked up in the search directories).
    void setFile(const char* name);
    //! Reads from an open stream instead of a named file.
    void setFile(std::FILE* stream);
    //! Search directories for a relative name, tried in order (copied).
    void setFilePath(const char* const* dirs, int n);
    //! A line that ends the text data when met (copied; null: none).
    void setEndString(const char* text);
    //! Forgets the search directories.
    void freeFilePathDirs();
    //! Reads the next non-empty text line; see DvFileTableReader.
    dvError getNextInputRecord(int* recordCounter, int* length);
    //! Reports code naming an attribute (or none); does not return.
    [[noreturn]] void reportError(int code, const char* column);
    //! Reports code at a record; does not return.
    [[noreturn]] void reportError(int code, int lineno);
    //! Reports code at a character of a record; does not return.
    [[noreturn]] void reportError(int code, int lineno, int charpos, const char* line,
                                  const char* column);

    //! Reads the file into the sink: text records up to maxRecord (-25
    //! when the file has no non-empty line), or a whole binary data file.
    dvError read(int maxRecord) override;
    //! Reads a binary data file into the sink (every record; the argument
    //! is not used); 0 or the format's error code.
    dvError read_from_binary(int);

    char _separator;  //!< text field separator (not the zero byte)
    char _closeFile;  //!< close the stream when reading ends

private:
    class Source;

    Source* _source;  //!< the file, its lines and messages; referenced
};

#endif
