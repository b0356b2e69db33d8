/*
 * Turns a stream of records into one binary data block whose header can only be completed at the
 * end. init_subclass builds the record layout, numbers the sections and skips the header's space;
 * accept appends fixed-size records at once and replaces each text by a quark or a heap offset;
 * flush appends the quark tables and the spooled heap, then seeks back to write the header. The
 * stream must therefore be seekable. Offsets in the tables count from the start position, and the
 * first error is kept for flush to return.
 */
#include "lib/dv/streamops/DvBinaryFileSink.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/streamops/DvBinaryFormat.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTypeCodes.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "platform/base/ByteOrder.h"

DV_BASE_SOURCE(DvBinaryFileSink, DvFileSink, "Binary file or section data sink")

using namespace dvbinary;

namespace {

constexpr uint64_t maxOffset = 0xFFFFFFFFu;

// Offsets of the tables inside the header block.
inline size_t sectionTable(size_t a) { return headerSize + attribEntrySize * a; }
// With 3 attributes and 2 sections the section table starts at 64 + 24 = 88 and the block table at
// 88 + 24 = 112.
inline size_t blockTable(size_t a, size_t s) { return sectionTable(a) + sectionEntrySize * s; }

}  // namespace

DvBinaryFileSink::DvBinaryFileSink(const char* directory)
    : _rowInfo(nullptr), _recordSize(0), _recordCount(0), _nAttributes(0), _spool(nullptr),
      _spoolDir(nullptr), _heapSize(0), _start(0), _error(DVE_NO_ERROR), _flushed(false)
{
    FATAL_ASSERT(directory);
    _spoolDir = strdup(directory);
    FATAL_ASSERT(_spoolDir != nullptr);
}

DvBinaryFileSink::~DvBinaryFileSink()
{
    release();
    std::free(_spoolDir);
}

// Also run at the start of init_subclass, so a sink can be set up again without leaking
// references. Closing the spool frees its disk space too, as its name is already gone.
void DvBinaryFileSink::release()
{
    for (DvUniqueStringType* type : _uniqueTypes) type->unref();
    _uniqueTypes.clear();
    _quarkSection.clear();
    DvRef::unrefIf(_rowInfo);
    _rowInfo = nullptr;
    if (_spool) std::fclose(_spool);
    _spool = nullptr;
}

// Keeps only the first error for flush to report, but returns the code of the present failure to
// the caller.
dvError DvBinaryFileSink::fail(dvError code)
{
    if (_error == DVE_NO_ERROR) _error = code;
    return code;
}

dvError DvBinaryFileSink::openSpool()
{
    // A private file of our own making; its name goes at once, so nothing
    // is left behind whatever happens to the process.
    std::string name = std::string(_spoolDir) + "/dstring_XXXXXX";
    int fd = mkstemp(&name[0]);
    if (fd < 0) return DVE_FILE_ERROR;
    unlink(name.c_str());
    _spool = fdopen(fd, "w+");
    if (_spool == nullptr) {
        close(fd);
        return DVE_FILE_ERROR;
    }
    _heapSize = 0;
    return DVE_NO_ERROR;
}

dvError DvBinaryFileSink::init_subclass()
{
    release();
    _error = DVE_NO_ERROR;
    _flushed = false;
    _recordCount = 0;
    _rowInfo = new DvRowInfo(*_input_spec);
    _rowInfo->ref();
    dvError e = _layout.build(*_rowInfo);
    if (e) return fail(e);
    _nAttributes = int(_rowInfo->nAttribs());
    _recordSize = _layout.recordSize();
    _record.assign(_recordSize, 0);

    size_t a = size_t(_nAttributes);
    std::vector<uint32_t> codes(a), sectionIndex(a, 0);
    bool hasHeap = false;
    // Each distinct unique-string type gets one section, in order of first use, while all plain
    // strings share one heap section placed last. Attributes of types colour, string, colour and
    // shape get indexes 0, 2, 0 and 1, and s becomes 3.
    for (size_t i = 0; i < a; i++) {
        const DvDataType* type = _rowInfo->getType(unsigned(i));
        codes[i] = uint32_t(dvTypeCode(type));
        if (codes[i] == DV_TE_UNIQUE_STRING) {
            DvUniqueStringType* u = static_cast<DvUniqueStringType*>(const_cast<DvDataType*>(type));
            size_t j = 0;
            while (j < _uniqueTypes.size() && _uniqueTypes[j] != u) j++;
            if (j == _uniqueTypes.size()) {
                u->ref();
                _uniqueTypes.push_back(u);
            }
            sectionIndex[i] = uint32_t(j);
        } else if (codes[i] == DV_TE_STRING) {
            hasHeap = true;
        }
    }
    size_t s = _uniqueTypes.size() + (hasHeap ? 1 : 0);
    for (size_t i = 0; i < a; i++)
        if (codes[i] == DV_TE_STRING) sectionIndex[i] = uint32_t(_uniqueTypes.size());
    // One entry per text step, heap steps included, so that accept can use the same index k for
    // both lists.
    for (const DvBinaryRecordLayout::Step& step : _layout.textSteps())
        _quarkSection.push_back(sectionIndex[step.attrib]);

    size_t blockSize = blockTable(a, s) + blockEntrySize;
    if (blockSize > maxOffset) return fail(DVE_TOO_MUCH_DATA);
    if (hasHeap && (e = openSpool()) != 0) return fail(e);

    // Fields not known yet, such as the total length, the record count and the section offsets,
    // stay zero until flush.
    _header.assign(blockSize, 0);
    unsigned char* h = _header.data();
    std::memcpy(h, magicText, sizeof magicText);
    byteorder::writeBE32(h + H_MAGIC_WORD, magicWord);
    byteorder::writeBE32(h + H_BYTE_ORDER, byteOrderWord);
    byteorder::writeBE32(h + H_N_ATTRIBS, uint32_t(a));
    byteorder::writeBE32(h + H_ATTRIB_TABLE, headerSize);
    byteorder::writeBE32(h + H_N_SECTIONS, uint32_t(s));
    byteorder::writeBE32(h + H_SECTION_TABLE, uint32_t(sectionTable(a)));
    byteorder::writeBE32(h + H_N_BLOCKS, 1);
    byteorder::writeBE32(h + H_BLOCK_TABLE, uint32_t(blockTable(a, s)));
    for (size_t i = 0; i < a; i++) {
        byteorder::writeBE32(h + headerSize + attribEntrySize * i, codes[i]);
        byteorder::writeBE32(h + headerSize + attribEntrySize * i + 4, sectionIndex[i]);
    }
    if (hasHeap) byteorder::writeBE32(h + sectionTable(a) + sectionEntrySize * (s - 1), SECTION_HEAP);
    unsigned char* block = h + blockTable(a, s);
    byteorder::writeBE32(block, uint32_t(blockSize));
    byteorder::writeBE32(block + 4, 0);
    byteorder::writeBE32(block + 8, uint32_t(a));
    byteorder::writeBE32(block + 12, _recordSize);

    // Room for the header block, written for real at flush.
    _start = ftello(_fp);
    // Fails on a stream that cannot seek, such as a pipe.
    if (_start < 0 || fseeko(_fp, off_t(blockSize), SEEK_CUR) != 0) return fail(DVE_FILE_ERROR);
    return DVE_NO_ERROR;
}

dvError DvBinaryFileSink::accept(void** values)
{
    if (_flushed || _header.empty()) return fail(DVE_FILE_ERROR);
    // Counts the record about to be written as well, and multiplies in 64 bits, since a 32-bit
    // product could wrap round and pass the test.
    if (_header.size() + uint64_t(_recordCount + 1) * _recordSize > maxOffset)
        return fail(DVE_TOO_MUCH_DATA);
    unsigned char* record = _record.data();
    _layout.encode(values, record);
    const std::vector<DvBinaryRecordLayout::Step>& texts = _layout.textSteps();
    for (size_t k = 0; k < texts.size(); k++) {
        const DvBinaryRecordLayout::Step& step = texts[k];
        const char* text = DvStringType::text(static_cast<char*>(values[step.attrib]) + step.cellOffset);
        if (text == nullptr) text = "";
        uint32_t word;
        if (step.kind == DvBinaryRecordLayout::QUARK) {
            DvQuarkTable& table = _uniqueTypes[_quarkSection[k]]->getTable();
            word = table.string2quark(text);
            // A cell set other than through its type: intern its text now,
            // so that the saved table holds it.
            if (table.quark2string(word) != text) {
                const char* interned = table.add(text);
                if (interned == nullptr) return fail(DVE_OUT_OF_MEMORY);
                word = table.string2quark(interned);
            }
        } else {
            // The terminating zero is stored too: texts "ab" and "c" get words 0 and 3 and leave
            // the heap size at 5.
            size_t length = std::strlen(text) + 1;
            if (_heapSize + uint64_t(length) > maxOffset) return fail(DVE_TOO_MUCH_DATA);
            if (std::fwrite(text, 1, length, _spool) != length) return fail(DVE_FILE_ERROR);
            word = _heapSize;
            _heapSize += dvSize(length);
        }
        byteorder::writeBE32(record + step.fileOffset, word);
    }
    if (std::fwrite(record, 1, _recordSize, _fp) != _recordSize) return fail(DVE_FILE_ERROR);
    _recordCount++;
    return DVE_NO_ERROR;
}

dvError DvBinaryFileSink::flush()
{
    if (_flushed || _header.empty()) return _error ? _error : DvFileSink::flush();
    // Set before anything is written, so a second flush cannot append the sections again.
    _flushed = true;
    unsigned char* h = _header.data();
    size_t a = size_t(_nAttributes);
    uint32_t s = byteorder::readBE32(h + H_N_SECTIONS);
    unsigned char* sections = h + sectionTable(a);
    unsigned char* block = h + blockTable(a, s);
    byteorder::writeBE32(block + 16, _recordCount);

    // Sections start right behind the last record, where the stream stands after the accepts. p
    // follows the bytes appended, counted from the start of the header, so it must grow in the
    // order they are written. A 132-byte header and 10 records of 24 bytes give 372.
    uint64_t p = _header.size() + uint64_t(_recordCount) * _recordSize;
    for (size_t j = 0; j < _uniqueTypes.size(); j++) {
        uint32_t length = _uniqueTypes[j]->getTable().save(_fp);
        // A failed save is only noted; the remaining steps still run, and the error comes back at
        // the end.
        if (length == 0) fail(DVE_FILE_ERROR);
        byteorder::writeBE32(sections + sectionEntrySize * j, SECTION_QUARKS);
        byteorder::writeBE32(sections + sectionEntrySize * j + 4, uint32_t(p));
        byteorder::writeBE32(sections + sectionEntrySize * j + 8, length);
        p += length;
    }
    if (_spool) {
        uint64_t copied = 0;
        char buffer[1 << 16];
        if (std::fflush(_spool) != 0 || fseeko(_spool, 0, SEEK_SET) != 0) fail(DVE_FILE_ERROR);
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, _spool)) > 0) {
            if (std::fwrite(buffer, 1, n, _fp) != n) fail(DVE_FILE_ERROR);
            copied += n;
        }
        // fread returns 0 at the end of the file as well as on an error, so both the error flag
        // and the byte count are checked.
        if (std::ferror(_spool) || copied != _heapSize) fail(DVE_FILE_ERROR);
        std::fclose(_spool);
        _spool = nullptr;
        unsigned char* heap = sections + sectionEntrySize * (s - 1);
        byteorder::writeBE32(heap + 4, uint32_t(p));
        byteorder::writeBE32(heap + 8, uint32_t(copied));
        p += copied;
    }
    // p is 64 bits wide, so an overflow is seen here even though the words written above hold only
    // its low 32 bits.
    if (p > maxOffset) fail(DVE_TOO_MUCH_DATA);
    byteorder::writeBE32(h + H_TOTAL_LENGTH, uint32_t(p));

    if (fseeko(_fp, _start, SEEK_SET) != 0 ||
        std::fwrite(h, 1, _header.size(), _fp) != _header.size() || std::fflush(_fp) != 0 ||
        std::ferror(_fp))
        fail(DVE_FILE_ERROR);
    return _error;
}
