#include "lib/dv/readers/DvFileTableReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvTextFieldReader.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDataType.h"

DV_BASE_SOURCE(DvFileTableReader, DvTableReader, "FileTableReader")

namespace {

// Bytes of the binary data file that identify it: the text magic and the
// magic word that follows it.
const unsigned char binaryMagic[28] = {
    '$', 'O', 'r', 'e', 'l', 'a', 'n', 'e', ' ', 'B', 'i', 'n', 'a', 'r',
    'y', ' ', 'D', 'a', 't', 'a', 13, 10, 0, 0, 0xA4, 0x3C, 0x3E, 0x14};

char* copyText(const char* text)
{
    if (text == nullptr) return nullptr;
    char* copy = strdup(text);
    FATAL_ASSERT(copy != nullptr);
    return copy;
}

// Opens path for reading; a directory counts as not found there.
FILE* openPath(const char* path, int& lastErrno)
{
    if (std::strlen(path) >= size_t(DvFileTableReader::PATH_BUFFER_SIZE)) {
        lastErrno = ENAMETOOLONG;
        return nullptr;
    }
    FILE* fp = std::fopen(path, "re");
    if (fp == nullptr) {
        lastErrno = errno;
        return nullptr;
    }
    struct stat st;
    if (fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        lastErrno = EISDIR;
        return nullptr;
    }
    return fp;
}

// Sizes the cell arrays of a big file once from the length of its first
// records, instead of doubling them (and copying them) again and again.
class RowEstimate {
public:
    explicit RowEstimate(FILE* fp)
    {
        struct stat st;
        long position = std::ftell(fp);
        if (position >= 0 && fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > position)
            _remaining = st.st_size - position;
    }
    //! Counts a record; true once, when the estimate is worth using.
    bool count(int length)
    {
        if (_remaining <= 0) return false;
        _bytes += length;
        if (++_records < SAMPLE) return false;
        _remaining = 0 - _remaining;  // once only
        return true;
    }
    //! Rows the file probably holds, with a little to spare.
    unsigned rows() const
    {
        double perRecord = double(_bytes) / _records;
        double rows = double(-_remaining) / perRecord * 1.05 + 64;
        return rows < 4.0e9 ? unsigned(rows) : 4000000000u;
    }

private:
    static constexpr long SAMPLE = 1024;
    long long _remaining = 0;
    long long _bytes = 0;
    long _records = 0;
};

}  // namespace

DvFileTableReader::DvFileTableReader(unsigned nColumns)
    : DvTableReader(nColumns),
      _separator('\t'),
      _closeFile(1),
      _backslashes(0),
      _fd(nullptr),
      _fileName(nullptr),
      _endString(nullptr),
      _filePathDirs(nullptr),
      _nFilePathDirs(0),
      _line(nullptr),
      _lineSize(0)
{
}

DvFileTableReader::~DvFileTableReader()
{
    std::free(_fileName);
    std::free(_endString);
    closeIfOwned();
    freeFilePathDirs();
    std::free(_line);
}

void DvFileTableReader::setFile(const char* name)
{
    FATAL_ASSERT(!_fd);
    std::free(_fileName);
    _fileName = copyText(name);
}

void DvFileTableReader::setFile(FILE* stream)
{
    FATAL_ASSERT(!_fileName);
    _fd = stream;
}

void DvFileTableReader::setFilePath(const char* const* dirs, int n)
{
    freeFilePathDirs();
    if (dirs == nullptr || n <= 0) return;
    _filePathDirs = static_cast<char**>(std::calloc(size_t(n), sizeof(char*)));
    FATAL_ASSERT(_filePathDirs != nullptr);
    for (int i = 0; i < n; i++) _filePathDirs[i] = copyText(dirs[i]);
    _nFilePathDirs = n;
}

void DvFileTableReader::setEndString(const char* text)
{
    std::free(_endString);
    _endString = copyText(text);
}

void DvFileTableReader::freeFilePathDirs()
{
    for (int i = 0; i < _nFilePathDirs; i++) std::free(_filePathDirs[i]);
    std::free(_filePathDirs);
    _filePathDirs = nullptr;
    _nFilePathDirs = 0;
}

const char* DvFileTableReader::displayName() const
{
    return _fileName ? _fileName : "(input stream)";
}

void DvFileTableReader::closeIfOwned()
{
    if (_fd != nullptr && _closeFile) {
        std::fclose(_fd);
        _fd = nullptr;
    }
}

void DvFileTableReader::openFile()
{
    int lastErrno = 0;
    const char* name = _fileName;
    if (name[0] == '/') {
        _fd = openPath(name, lastErrno);
    } else {
        char path[PATH_BUFFER_SIZE];
        for (int i = 0; i < _nFilePathDirs && _fd == nullptr; i++) {
            const char* dir = _filePathDirs[i];
            // An empty entry would make the name absolute; the current
            // directory is tried last anyway.
            if (dir == nullptr || dir[0] == '\0') continue;
            size_t dirLength = std::strlen(dir);
            const char* slash = dir[dirLength - 1] == '/' ? "" : "/";
            int n = std::snprintf(path, sizeof path, "%s%s%s", dir, slash, name);
            if (n < 0 || n >= int(sizeof path)) {
                lastErrno = ENAMETOOLONG;
                continue;
            }
            _fd = openPath(path, lastErrno);
        }
        if (_fd == nullptr) _fd = openPath(name, lastErrno);
    }
    if (_fd == nullptr) {
        errno = lastErrno;
        reportError(lastErrno != 0 ? lastErrno : DVE_FILE_ERROR, nullptr);
    }
    // Our own stream: a larger buffer halves the reads of big files.
    std::setvbuf(_fd, nullptr, _IOFBF, 1 << 16);
}

bool DvFileTableReader::looksBinary()
{
    long position = std::ftell(_fd);
    if (position < 0) return false;  // a pipe cannot be put back: read it as text
    unsigned char head[64];
    size_t n = std::fread(head, 1, sizeof head, _fd);
    if (std::fseek(_fd, position, SEEK_SET) != 0) return false;
    std::clearerr(_fd);
    return n == sizeof head && std::memcmp(head, binaryMagic, sizeof binaryMagic) == 0;
}

DvTable* DvFileTableReader::read(const char* name)
{
    FATAL_ASSERT(_fileName || _fd);
    FATAL_ASSERT(!(_fileName && _fd));
    FATAL_ASSERT(_separator != '\0');
    if (_fileName != nullptr) openFile();
    for (unsigned i = 0; i < _nColumns; i++)
        if (!_columns[i].type->supportsSetFromString())
            reportError(DVE_INCOMPATIBLE_TYPE, _columns[i].name);
    DvTable* table = internalCreateTable(name);
    if (looksBinary()) {
        dvError err = read_binary_file(table);
        closeIfOwned();
        if (err != DVE_NO_ERROR) {
            table->ref();  // nobody else holds the new table: this deletes it,
            table->unref();  // and its storages release the cells read so far
            dvReportErrorPrintf("Error reading Orelane binary file (%s)\n", dvErrorString(err));
            std::exit(1);
        }
        return table;
    }
    readText(table);
    return table;
}

dvError DvFileTableReader::getNextInputRecord(int* recordCounter, int* length)
{
    if (_line == nullptr) {
        _line = static_cast<char*>(std::malloc(FIRST_LINE_SIZE));
        if (_line == nullptr) return DVE_OUT_OF_MEMORY;
        _lineSize = FIRST_LINE_SIZE;
    }
    if (*recordCounter == INT_MAX) return DVE_TOO_MUCH_DATA;
    ++*recordCounter;
    for (;;) {
        int used = 0;
        bool skipped = false;
        for (;;) {
            // A sentinel in the last byte tells a full buffer apart from a
            // short line, even when the line holds zero bytes.
            _line[_lineSize - 1] = 1;
            if (fgets_unlocked(_line + used, _lineSize - used, _fd) == nullptr) {
                _line[used] = '\0';
                if (ferror(_fd)) return DVE_FILE_ERROR;
                break;
            }
            if (used == 0 && _line[0] == '\0') skipped = true;
            if (_line[_lineSize - 1] != '\0' || _line[_lineSize - 2] == '\n') break;
            // The rest of a skipped line is read over the buffer, however
            // long the run of zero bytes.
            if (skipped) continue;
            if (_lineSize >= MAX_LINE_SIZE) return DVE_OUT_OF_MEMORY;
            int newSize = 4 * (_lineSize / 2) + 1;
            if (newSize > MAX_LINE_SIZE) newSize = MAX_LINE_SIZE;
            char* grown = static_cast<char*>(std::realloc(_line, size_t(newSize)));
            if (grown == nullptr) return DVE_OUT_OF_MEMORY;
            used = _lineSize - 1;
            _line = grown;
            _lineSize = newSize;
        }
        if (skipped) continue;
        *length = int(std::strlen(_line));
        if (_line[0] != '\n' && _line[0] != '\0') return DVE_NO_ERROR;
        if (*length == 0 && std::feof(_fd)) return DVE_NO_ERROR;
    }
}

void DvFileTableReader::readText(DvTable* table)
{
    const unsigned nColumns = _nColumns;
    std::vector<std::unique_ptr<DvTextFieldReader>> fields;
    std::vector<DvDataColumnStorage*> storages;
    for (unsigned i = 0; i < nColumns; i++) {
        // The table was made with data storages.
        storages.push_back(static_cast<DvDataColumnStorage*>(table->column(i)->getColumnStorage()));
        fields.emplace_back(new DvTextFieldReader(storages.back(), _separator, _backslashes));
    }
    // Drops the new table, whose storages release the cells read so far,
    // and reports; does not return.
    auto fail = [&](int code, int record, int charpos, const char* line, const char* column) {
        fields.clear();
        table->ref();  // nobody else holds the new table: this deletes it
        table->unref();
        closeIfOwned();
        reportError(code, record, charpos, line, column);
    };
    const char separator = _separator;
    int record = 0;
    int length = 0;
    dvError err;
    RowEstimate estimate(_fd);
    while ((err = getNextInputRecord(&record, &length)) == DVE_NO_ERROR && length > 0) {
        if (estimate.count(length)) {
            unsigned rows = estimate.rows();
            for (DvDataColumnStorage* storage : storages) storage->reserve(rows);
        }
        char* line = _line;
        if (line[length - 1] == '\n') line[--length] = '\0';
        if (_endString != nullptr && std::strcmp(line, _endString) == 0) break;
        const char* lineEnd = line + length;
        char* cursor = line;
        for (unsigned i = 0; i < nColumns; i++) {
            dvError fieldErr = DVE_NO_ERROR;
            unsigned errColumn = i;
            if (*cursor == '\0' && i + 1 < nColumns) {
                fieldErr = DVE_INSUFFICIENT_DATA;
            } else {
                fieldErr = fields[i]->read(cursor, lineEnd);
                if (fieldErr == DVE_NO_ERROR) {
                    if (*cursor == separator) {
                        cursor++;
                    } else if (*cursor == '\0') {
                        if (i + 1 < nColumns) {
                            fieldErr = DVE_INSUFFICIENT_DATA;
                            errColumn = i + 1;
                        }
                    } else {
                        fieldErr = DVE_BAD_DATA_FORMAT;
                    }
                }
            }
            if (fieldErr != DVE_NO_ERROR)
                fail(fieldErr, record, int(cursor - line), line, _columns[errColumn].name);
        }
        if (*cursor != '\0') fail(DVE_TOO_MUCH_DATA, record, int(cursor - line), line, nullptr);
    }
    fields.clear();
    closeIfOwned();
    _fd = nullptr;
    std::free(_line);
    _line = nullptr;
    _lineSize = 0;
    if (err != DVE_NO_ERROR) {
        table->ref();  // nobody else holds the new table: this deletes it,
        table->unref();  // and its storages release the cells read so far
        reportError(err, record);
    }
}
