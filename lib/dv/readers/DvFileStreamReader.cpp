/*
 * Feeds the records of a text or binary file to a sink. Opening, line reading and error messages
 * are forwarded to a private table reader that holds the file, while the text fields are parsed
 * here. A sink and exactly one of a file name or an open stream must be set before reading. read()
 * opens a named file, hands binary data on, and otherwise parses each line into one reused set of
 * schema cells, which the sink sees before they are freed.
 */
#include "lib/dv/readers/DvFileStreamReader.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "lib/dv/streamops/DvBinaryFileReader.h"
#include "lib/dv/streamops/DvDataSink.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/types/DvDataType.h"

DV_BASE_SOURCE(DvFileStreamReader, DvStreamReader, "FileStreamReader")

// The table reader's file handling, lent to the stream reader: opening
// through the search directories, recognising binary data, reading lines
// and the error messages. It declares no columns and builds no table.
class DvFileStreamReader::Source : public DvFileTableReader {
public:
    Source() : DvFileTableReader(0) {}

    using DvFileTableReader::closeIfOwned;
    using DvFileTableReader::looksBinary;
    using DvFileTableReader::openFile;

    // Handed out by reference, so callers see the stream that openFile() stores after they asked
    // for it.
    std::FILE*& stream() { return _fd; }
    const char* fileName() const { return _fileName; }
    const char* endString() const { return _endString; }
    char* line() const { return _line; }
    //! Frees the line buffer.
    void freeLine()
    {
        std::free(_line);
        // getNextInputRecord() allocates only when the pointer is null, so leaving it set would
        // make a later read use freed memory.
        _line = nullptr;
        _lineSize = 0;
    }
};

DvFileStreamReader::DvFileStreamReader(DvRowInfo* schema)
    : DvStreamReader(schema), _separator('\t'), _closeFile(1), _source(new Source)
{
    _source->ref();
}

DvFileStreamReader::~DvFileStreamReader()
{
    // The caller may have changed the public flag since construction, and the source's destructor
    // obeys its own copy.
    _source->_closeFile = _closeFile;
    _source->unref();  // frees the copies, closes a stream still held
}

void DvFileStreamReader::setFile(const char* name)
{
    std::FILE* _fp = _source->stream();
    FATAL_ASSERT(!_fp);
    _source->setFile(name);
}

void DvFileStreamReader::setFile(std::FILE* stream)
{
    const char* _fileName = _source->fileName();
    FATAL_ASSERT(!_fileName);
    _source->setFile(stream);
}

void DvFileStreamReader::setFilePath(const char* const* dirs, int n) { _source->setFilePath(dirs, n); }
void DvFileStreamReader::setEndString(const char* text) { _source->setEndString(text); }
void DvFileStreamReader::freeFilePathDirs() { _source->freeFilePathDirs(); }

dvError DvFileStreamReader::getNextInputRecord(int* recordCounter, int* length)
{
    return _source->getNextInputRecord(recordCounter, length);
}

void DvFileStreamReader::reportError(int code, const char* column) { _source->reportError(code, column); }
void DvFileStreamReader::reportError(int code, int lineno) { _source->reportError(code, lineno); }

void DvFileStreamReader::reportError(int code, int lineno, int charpos, const char* line,
                                     const char* column)
{
    _source->reportError(code, lineno, charpos, line, column);
}

dvError DvFileStreamReader::read(int maxRecord)
{
    const char* _fileName = _source->fileName();
    std::FILE*& _fp = _source->stream();
    FATAL_ASSERT(_fileName || _fp);
    FATAL_ASSERT(!(_fileName && _fp));
    FATAL_ASSERT(_separator != '\0');
    FATAL_ASSERT(_sink);
    _source->_closeFile = _closeFile;
    if (_fileName != nullptr) _source->openFile();
    // The binary test puts the read position back, so text parsing starts where the stream stood
    // before it.
    if (_source->looksBinary()) return read_from_binary(maxRecord);

    DvRowInfo& schema = *_schema;
    const unsigned n = schema.nAttribs();
    for (unsigned i = 0; i < n; i++) {
        const DvDataType* type = schema.getType(i);
        if (type == nullptr || !type->supportsSetFromString())
            reportError(DVE_INCOMPATIBLE_TYPE, schema.getName(i));
    }
    dvError err = schema.allocValues();
    if (err) return err;
    void** values = schema.getValues();

    int record = 0, length = 0;
    bool anyLine = false;
    while ((err = getNextInputRecord(&record, &length)) == DVE_NO_ERROR && length > 0) {
        anyLine = true;
        // The limit is noticed one line late: with maxRecord 2 the third record is read from the
        // stream and then dropped.
        if (record > maxRecord) break;
        char* line = _source->line();
        if (line[length - 1] == '\n') line[--length] = '\0';
        const char* endString = _source->endString();
        // The whole line must match, which is why the newline was cut first.
        if (endString != nullptr && std::strcmp(line, endString) == 0) break;
        char* cursor = line;
        for (unsigned i = 0; i < n; i++) {
            dvError fieldErr = DVE_NO_ERROR;
            unsigned errAttrib = i;
            // With three attributes, a line holding only a value and a separator fails here at the
            // second; the last attribute may be empty text and goes to its type's parser.
            if (*cursor == '\0' && i + 1 < n) {
                fieldErr = DVE_INSUFFICIENT_DATA;
            } else {
                const DvDataType* type = schema.getType(i);
                // The previous record's cells were released after the sink
                // took its own copies.
                std::memset(values[i], 0, type->size());
                fieldErr = type->readFromString(values[i], cursor, _separator, 0);
                if (fieldErr == DVE_NO_ERROR) {
                    if (*cursor == _separator) {
                        // A separator after the last field is accepted too: it is stepped over and
                        // the line then ends.
                        cursor++;
                    } else if (*cursor == '\0') {
                        if (i + 1 < n) {
                            fieldErr = DVE_INSUFFICIENT_DATA;
                            errAttrib = i + 1;
                        }
                    } else {
                        fieldErr = DVE_BAD_DATA_FORMAT;
                    }
                }
            }
            if (fieldErr != DVE_NO_ERROR) {
                // The record never reaches the sink: its texts are ours.
                for (unsigned j = 0; j <= i && j < n; j++) schema.getType(j)->freeData(values[j]);
                // The report does not return, so cells and file are released before it, while the
                // line is kept for the message.
                _source->closeIfOwned();
                reportError(fieldErr, record, int(cursor - line), line, schema.getName(errAttrib));
            }
        }
        if (*cursor != '\0') {
            for (unsigned j = 0; j < n; j++) schema.getType(j)->freeData(values[j]);
            _source->closeIfOwned();
            reportError(DVE_TOO_MUCH_DATA, record, int(cursor - line), line, nullptr);
        }
        _sink->accept(values);
        // A sink that keeps cells copies them: the parsed texts are ours.
        for (unsigned j = 0; j < n; j++) schema.getType(j)->freeData(values[j]);
    }
    _source->closeIfOwned();
    _source->freeLine();
    // Only a failed line read leaves err set here; breaking out of the loop does not.
    if (err != DVE_NO_ERROR) reportError(err, record);
    // A file holding just the end string still counts as having a line.
    return anyLine ? DVE_NO_ERROR : DVE_DB_NO_ROWS;
}

dvError DvFileStreamReader::read_from_binary(int)
{
    const char* _fileName = _source->fileName();
    std::FILE*& _fp = _source->stream();
    FATAL_ASSERT(_fileName || _fp);
    FATAL_ASSERT(_sink);
    _source->_closeFile = _closeFile;
    // read() arrives with the stream already open; a direct call with a file name opens it here.
    if (_fp == nullptr) _source->openFile();
    DvBinaryFileReader reader(_schema);
    dvError err = reader.read(_fp, _sink);
    _source->closeIfOwned();
    _source->freeLine();
    return err;
}
