// Reader of the system's data files: delimited text, one record per
// non-empty line, fields in declaration order; a binary data file is
// recognised by its first bytes and read through read_binary_file. Every
// problem is reported through the library's error handler and never
// returned to the caller.
#ifndef LIB_DV_READERS_DVFILETABLEREADER_H
#define LIB_DV_READERS_DVFILETABLEREADER_H

#include <cstdio>

#include "lib/dv/misc/DvTypes.h"
#include "lib/dv/readers/DvTableReader.h"

//! Data file table reader.
class DvFileTableReader : public DvTableReader {
    DV_BASE_HEADER(DvFileTableReader)

public:
    //! Longest path built from a search directory and a name, terminator included.
    static constexpr int PATH_BUFFER_SIZE = 1024;
    //! First size of the line buffer.
    static constexpr int FIRST_LINE_SIZE = 4097;
    //! Largest line buffer: a line holds at most one byte less, newline included.
    static constexpr int MAX_LINE_SIZE = 1048577;

    //! Room for nColumns declarations; TAB separator, no escapes.
    explicit DvFileTableReader(unsigned nColumns);
    ~DvFileTableReader() override;

    //! Reads the named file (looked up in the search directories).
    void setFile(const char* name);
    //! Reads from an open stream instead of a named file.
    void setFile(FILE* stream);
    //! Search directories for a relative name, tried in order (copied).
    void setFilePath(const char* const* dirs, int n);
    //! A line that ends the data when met (copied; null: none).
    void setEndString(const char* text);
    //! Forgets the search directories.
    void freeFilePathDirs();

    //! Reads the whole file into a new table (count 0); errors never return.
    DvTable* read(const char* name) override;

    //! Reads the next non-empty line into _line; counts one record per
    //! call; length 0 at the end of the file.
    dvError getNextInputRecord(int* recordCounter, int* length);

    //! Reports code naming a column (or none); does not return.
    [[noreturn]] void reportError(int code, const char* column);
    //! Reports code at a record; does not return.
    [[noreturn]] void reportError(int code, int lineno);
    //! Reports code at a character of a record, with the line shown and a
    //! caret under the place; does not return.
    [[noreturn]] void reportError(int code, int lineno, int charpos, const char* line,
                                  const char* column);

    //! Fills table from the binary data file at the stream's position.
    dvError read_binary_file(DvTable* table);

    //! Size of the line buffer in bytes (0 before the first record and after read).
    int getLineSize() const { return _lineSize; }

    char _separator;    //!< field separator (not the zero byte)
    char _closeFile;    //!< close the stream when reading ends
    char _backslashes;  //!< an escaped separator does not end a field

protected:
    //! The name shown in messages.
    const char* displayName() const;
    //! Opens _fileName (directories first for a relative name), or reports.
    void openFile();
    //! Closes the stream when _closeFile is set.
    void closeIfOwned();
    //! True when the stream starts with a binary data file (position kept).
    bool looksBinary();
    //! Reads the text records into table; reports and does not return on errors.
    void readText(DvTable* table);

    FILE* _fd;             //!< stream being read, or null
    char* _fileName;       //!< private copy, or null
    char* _endString;      //!< private copy, or null
    char** _filePathDirs;  //!< private copies, or null
    int _nFilePathDirs;    //!< number of directories
    char* _line;           //!< line buffer, or null
    int _lineSize;         //!< its size in bytes
};

#endif
