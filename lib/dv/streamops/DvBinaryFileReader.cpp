#include "lib/dv/streamops/DvBinaryFileReader.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/misc/DvPrefault.h"
#include "lib/dv/misc/DvQuarkTable.h"
#include "lib/dv/streamops/DvBinaryFormat.h"
#include "lib/dv/streamops/DvBinaryRecordLayout.h"
#include "lib/dv/streamops/DvDataSink.h"
#include "lib/dv/streamops/DvRowInfo.h"
#include "lib/dv/streamops/DvTypeCodes.h"
#include "lib/dv/types/DvTextArena.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "platform/base/ByteOrder.h"

using namespace dvbinary;

namespace {

// Texts of one quark section, interned into its type's own table: the
// file's quark q (a multiple of 4) maps to entry q / 4.
struct QuarkMap {
    uint32_t section;
    DvUniqueStringType* type;
    std::vector<const char*> byQuark;
    const char* empty;
};

// Bytes that the stream holds from base on; regular tells whether they
// are those of a regular file, which can be read at any position.
bool bytesFrom(std::FILE* fp, off_t base, uint64_t& available, bool& regular)
{
    struct stat st;
    off_t end;
    regular = fileno(fp) >= 0 && fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode);
    if (regular) {
        end = st.st_size;
    } else {
        if (fseeko(fp, 0, SEEK_END) != 0 || (end = ftello(fp)) < 0) return false;
        if (fseeko(fp, base, SEEK_SET) != 0) return false;
    }
    available = end > base ? uint64_t(end - base) : 0;
    return true;
}

bool readAt(std::FILE* fp, off_t position, void* buffer, size_t n)
{
    return fseeko(fp, position, SEEK_SET) == 0 && std::fread(buffer, 1, n, fp) == n;
}

// Bytes of a regular file at a position, straight from its descriptor:
// the count read, short only at the end of the file or on an error.
size_t readFromFile(int fd, off_t position, unsigned char* buffer, size_t n)
{
    size_t got = 0;
    while (got < n) {
        ssize_t k = pread(fd, buffer + got, n - got, position + off_t(got));
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        got += size_t(k);
    }
    return got;
}

// The kernel copies from its page cache fastest into memory that lies as
// the file's bytes do within a cache line (on some processors three times
// faster than 16 bytes off): bytes read for position go to a buffer
// address with the same offset in a line.
constexpr size_t LINE = 64;
inline size_t lineOffset(off_t position) { return size_t(position) & (LINE - 1); }

// The records of a block, read run by run from where they start: from the
// descriptor of a regular file, else through the stream. Leaves the stream
// where reading it would have. A large block of a regular file is read
// ahead by a second thread, a few runs at most, while the runs before are
// decoded.
class RecordSource {
public:
    RecordSource(std::FILE* fp, bool regular, off_t first, size_t runBytes, uint64_t total, bool ahead)
        : _fp(fp), _regular(regular), _first(first), _position(first), _runBytes(runBytes), _total(total)
    {
        size_t bytes = (runBytes + 2 * LINE) & ~(LINE - 1);
        size_t slots = regular && ahead && total > runBytes ? SLOTS : 1;
        for (size_t k = 0; k < slots; k++) {
            _slots[k].buffer = static_cast<unsigned char*>(std::aligned_alloc(LINE, bytes));
            if (_slots[k].buffer == nullptr) return;
        }
        _ok = true;
        if (slots == SLOTS) {
            try {
                _thread = std::thread(&RecordSource::readAhead, this);
            } catch (const std::system_error&) {
                // Without a thread the runs are read as they are wanted.
            }
        }
    }
    ~RecordSource()
    {
        if (_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _stop = true;
            }
            _changed.notify_all();
            _thread.join();
        }
        if (_regular) fseeko(_fp, _position, SEEK_SET);
        for (Slot& slot : _slots) std::free(slot.buffer);
    }
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    bool ok() const { return _ok; }
    //! The next n bytes (got of them): runs of runBytes, the last shorter.
    const unsigned char* next(size_t n, size_t& got)
    {
        unsigned char* to = _slots[0].buffer;
        if (_thread.joinable()) {
            std::unique_lock<std::mutex> lock(_mutex);
            if (_taken > 0) {
                _slots[(_taken - 1) % SLOTS].full = false;  // decoded: free for the next run
                _changed.notify_all();
            }
            Slot& slot = _slots[_taken % SLOTS];
            _changed.wait(lock, [&] { return slot.full; });
            _taken++;
            to = slot.data;
            got = slot.got < n ? slot.got : n;
        } else if (_regular) {
            to += lineOffset(_position);
            got = readFromFile(fileno(_fp), _position, to, n);
        } else {
            got = std::fread(to, 1, n, _fp);
        }
        _position += off_t(got);
        return to;
    }

private:
    static constexpr size_t SLOTS = 4;
    struct Slot {
        unsigned char* buffer = nullptr;
        unsigned char* data = nullptr;  // the run, at its line offset
        size_t got = 0;
        bool full = false;              // under the mutex
    };

    void readAhead()
    {
        int fd = fileno(_fp);
        for (uint64_t run = 0, at = 0; at < _total; run++, at += _runBytes) {
            Slot& slot = _slots[run % SLOTS];
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _changed.wait(lock, [&] { return _stop || !slot.full; });
                if (_stop) return;
            }
            size_t n = _total - at < _runBytes ? size_t(_total - at) : _runBytes;
            off_t position = _first + off_t(at);
            unsigned char* to = slot.buffer + lineOffset(position);
            size_t got = readFromFile(fd, position, to, n);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                slot.data = to;
                slot.got = got;
                slot.full = true;
            }
            _changed.notify_all();
            if (got < n) return;  // the end of the file, or an error: nothing follows
        }
    }

    std::FILE* _fp;
    bool _regular;
    const off_t _first;  // of the first record
    off_t _position;    // of the next run wanted
    size_t _runBytes;
    uint64_t _total;    // bytes of all the records
    bool _ok = false;
    Slot _slots[SLOTS];
    uint64_t _taken = 0;  // runs handed out
    bool _stop = false;   // under the mutex
    std::mutex _mutex;
    std::condition_variable _changed;
    std::thread _thread;
};

// The texts of a quark section, found without trusting its links: entries
// lie back to back after the 4 reserved bytes (a link word, the text, its
// zero and padding to a multiple of 4), and every chain must run through
// distinct entries only. Sets entries to the text of each entry reached
// from a bucket, indexed by quark / 4, so that record quarks can be mapped
// to texts.
dvError findEntries(const std::vector<char>& raw, std::vector<const char*>& entries)
{
    size_t length = raw.size();
    if (length < 20) return DVE_CORRUPT_BINARY_FILE;
    uint64_t nBuckets = byteorder::readBE32(&raw[8]);
    uint32_t nEntries = byteorder::readBE32(&raw[12]);
    uint64_t dataStart = 20 + 4 * nBuckets;
    if (dataStart > length) return DVE_CORRUPT_BINARY_FILE;
    uint32_t dataLength = byteorder::readBE32(&raw[size_t(dataStart) - 4]);
    if (dataStart + dataLength > length || dataLength < 4) return DVE_CORRUPT_BINARY_FILE;
    const char* data = &raw[size_t(dataStart)];

    std::vector<const char*> sequential(dataLength / 4 + 1, nullptr);
    for (uint32_t pos = 4; uint64_t(pos) + 4 < dataLength;) {
        const char* text = data + pos + 4;
        const void* zero = std::memchr(text, 0, dataLength - pos - 4);
        if (zero == nullptr) break;
        sequential[(pos + 4) / 4] = text;
        pos += uint32_t(((static_cast<const char*>(zero) - text) + 8) & ~std::ptrdiff_t(3));
    }
    entries.assign(sequential.size(), nullptr);
    uint64_t seen = 0;
    for (uint64_t b = 0; b < nBuckets; b++) {
        for (uint32_t q = byteorder::readBE32(&raw[16 + 4 * size_t(b)]); q != 0;) {
            uint32_t t = q + 4;  // the text follows the link word
            if ((q & 3) != 0 || t / 4 >= sequential.size() || sequential[t / 4] == nullptr ||
                entries[t / 4] != nullptr || ++seen > nEntries)
                return DVE_CORRUPT_BINARY_FILE;
            entries[t / 4] = sequential[t / 4];
            q = byteorder::readBE32(data + q);
        }
    }
    return DVE_NO_ERROR;
}

// Loads one quark section: checked as the table's own load checks it, then
// its texts are interned into the type's table, whose existing cells stay
// valid.
dvError loadQuarks(std::FILE* fp, off_t base, uint64_t available, uint32_t offset,
                   uint32_t length, QuarkMap& map)
{
    DvQuarkTable& table = map.type->getTable();
    if (uint64_t(offset) + length > available || length < 20) return DVE_CORRUPT_BINARY_FILE;
    if (table.nEntries() >= 11) return DVE_TOO_MUCH_DATA;
    std::vector<char> raw(length);
    if (!readAt(fp, base + off_t(offset), raw.data(), length)) return DVE_FILE_ERROR;
    std::vector<const char*> entries;
    dvError e = findEntries(raw, entries);
    if (e) return e;
    {
        std::FILE* section = fmemopen(raw.data(), length, "r");
        if (section == nullptr) return DVE_OUT_OF_MEMORY;
        DvQuarkTable check;
        e = check.load(section);
        std::fclose(section);
        if (e) return e;
    }
    map.empty = table.add("");
    if (map.empty == nullptr) return DVE_OUT_OF_MEMORY;
    map.byQuark.assign(entries.size(), nullptr);
    for (size_t k = 0; k < entries.size(); k++) {
        if (entries[k] == nullptr) continue;
        map.byQuark[k] = table.add(entries[k]);
        if (map.byQuark[k] == nullptr) return DVE_OUT_OF_MEMORY;
    }
    return DVE_NO_ERROR;
}

}  // namespace

namespace {

using Step = DvBinaryRecordLayout::Step;

// Cells from which a table's fresh memory is faulted in beside the reading.
constexpr uint64_t prefaultBytes = uint64_t(8) << 20;

// The texts of one run of records, looked up column by column: heap texts
// become counted copies, held here (one reference each) until a cell takes
// them over or they are released; quark texts are the interned ones.
class RunTexts {
public:
    RunTexts(const std::vector<Step>& steps, size_t perRun, const char* heap, uint32_t heapLength,
             const std::vector<QuarkMap>& quarkMaps, const std::vector<size_t>& mapOfAttrib)
        : _steps(steps), _perRun(perRun), _texts(steps.size() * perRun, nullptr),
          _arenas(new DvTextArena[steps.size()]), _heap(heap), _heapLength(heapLength),
          _quarkMaps(quarkMaps), _mapOfAttrib(mapOfAttrib)
    {
    }
    ~RunTexts() { releaseAll(); }

    //! Told the records to expect: heap texts come from arenas that at
    //! most hold the whole heap plus a header and a zero per record.
    void expect(uint64_t records)
    {
        for (size_t t = 0; t < _steps.size(); t++) _arenas[t].expect(size_t(_heapLength + 16 * records));
    }

    //! Looks up the texts of the first n records of run, after the last
    //! run's were handed over or released: the count of leading records
    //! whose texts all came out; error tells why the next one failed.
    size_t lookUp(const unsigned char* run, size_t n, size_t recordSize, dvError& error)
    {
        for (size_t t = 0; t < _steps.size(); t++) {
            const Step& step = _steps[t];
            const char** out = &_texts[t * _perRun];
            const unsigned char* word = run + step.fileOffset;
            size_t r = 0;
            if (step.kind == HEAP) {
                for (; r < n; r++, word += recordSize)
                    if ((out[r] = heapCopy(t, byteorder::readBE32(word), error)) == nullptr) break;
            } else {
                const QuarkMap& map = _quarkMaps[_mapOfAttrib[step.attrib]];
                for (; r < n; r++, word += recordSize)
                    if ((out[r] = quark(map, byteorder::readBE32(word), error)) == nullptr) break;
            }
            if (r < n) {
                drop(t, r, n);  // earlier columns' texts of the records lost
                n = r;
            }
        }
        _held = n;
        return n;
    }
    //! Makes each arena's next block of huge pages ready in time for
    //! prefault to fault it in ahead of the copies.
    void prepareBlocks(DvPrefault& prefault)
    {
        for (size_t t = 0; t < _steps.size(); t++) {
            if (_steps[t].kind != HEAP) continue;
            size_t bytes;
            if (void* block = _arenas[t].prepareNextBlock(bytes)) prefault.add(block, bytes, true);
        }
    }
    //! Text t of record r.
    const char* text(size_t t, size_t r) const { return _texts[t * _perRun + r]; }
    //! Texts t of the run's records.
    const char* const* texts(size_t t) const { return &_texts[t * _perRun]; }
    //! Cells took over every text looked up.
    void handOver() { _held = 0; }
    //! Drops the copies looked up.
    void releaseAll()
    {
        drop(_steps.size(), 0, _held);
        _held = 0;
    }

private:
    static constexpr DvBinaryRecordLayout::Kind HEAP = DvBinaryRecordLayout::HEAP;

    // The heap ends in a zero and 8 more bytes: its texts are read 8
    // bytes at a time.
    const char* heapCopy(size_t t, uint32_t word, dvError& error)
    {
        if (word >= _heapLength) {
            error = DVE_CORRUPT_BINARY_FILE;
            return nullptr;
        }
        const char* text = _heap + word;
        uint64_t head;
        std::memcpy(&head, text, 8);
        uint64_t zeros = (head - 0x0101010101010101ull) & ~head & 0x8080808080808080ull;
        char* copy;
        if (zeros != 0) {
            // Up to 7 characters: their room holds the 8 bytes whole.
            copy = _arenas[t].allocText(size_t(__builtin_ctzll(zeros)) / 8);
            if (copy != nullptr) std::memcpy(copy, &head, 8);
        } else {
            copy = _arenas[t].copyText(text, std::strlen(text));
        }
        if (copy == nullptr) error = DVE_OUT_OF_MEMORY;
        return copy;
    }
    // Drops the heap copies of the steps before end for records [from, to).
    void drop(size_t end, size_t from, size_t to)
    {
        for (size_t t = 0; t < end; t++) {
            if (_steps[t].kind != HEAP) continue;
            for (size_t r = from; r < to; r++) DvStringType::unrefText(_texts[t * _perRun + r]);
        }
    }
    static const char* quark(const QuarkMap& map, uint32_t word, dvError& error)
    {
        if (word == 3) return map.empty;
        if ((word & 3) != 0 || word / 4 >= map.byQuark.size() || map.byQuark[word / 4] == nullptr) {
            error = DVE_CORRUPT_BINARY_FILE;
            return nullptr;
        }
        return map.byQuark[word / 4];
    }

    const std::vector<Step>& _steps;
    size_t _perRun;
    std::vector<const char*> _texts;  // step t's texts from t * _perRun on
    std::unique_ptr<DvTextArena[]> _arenas;
    size_t _held = 0;  // leading records of the run whose copies are held
    const char* _heap;
    uint32_t _heapLength;
    const std::vector<QuarkMap>& _quarkMaps;
    const std::vector<size_t>& _mapOfAttrib;
};

}  // namespace

DvBinaryFileReader::DvBinaryFileReader(DvRowInfo* schema)
    : _schema(schema), _heap(nullptr), _recordsRead(0)
{
    _schema->ref();
}

DvBinaryFileReader::~DvBinaryFileReader()
{
    _schema->unref();
}

class DvBinaryFileReader::Impl {
public:
    static dvError read(DvBinaryFileReader& r, std::FILE* fp, DvDataSink* sink);
};

dvError DvBinaryFileReader::read(std::FILE* fp, DvDataSink* sink)
{
    _heap = nullptr;
    _recordsRead = 0;
    dvError e = Impl::read(*this, fp, sink);
    // Cells take counted copies of their texts, so the heap is only scratch.
    std::free(_heap);
    _heap = nullptr;
    return e;
}

dvError DvBinaryFileReader::Impl::read(DvBinaryFileReader& r, std::FILE* fp, DvDataSink* sink)
{
    DvRowInfo& schema = *r._schema;
    DvBinaryRecordLayout layout;
    dvError e = layout.build(schema);
    if (e) return e;

    off_t base = ftello(fp);
    uint64_t available = 0;
    bool regular = false;
    if (base < 0 || !bytesFrom(fp, base, available, regular)) return DVE_FILE_ERROR;
    unsigned char header[headerSize];
    if (available < headerSize || !readAt(fp, base, header, headerSize)) return DVE_FILE_ERROR;
    if (!isBinaryData(header)) return DVE_BAD_DATA_FORMAT;

    uint64_t a = byteorder::readBE32(header + H_N_ATTRIBS);
    uint64_t attribTable = byteorder::readBE32(header + H_ATTRIB_TABLE);
    uint64_t s = byteorder::readBE32(header + H_N_SECTIONS);
    uint64_t sectionTable = byteorder::readBE32(header + H_SECTION_TABLE);
    uint64_t b = byteorder::readBE32(header + H_N_BLOCKS);
    uint64_t blockTable = byteorder::readBE32(header + H_BLOCK_TABLE);
    uint64_t area = headerSize + attribEntrySize * a + sectionEntrySize * s + blockEntrySize * b;
    // More than the file holds would be a short read.
    if (area > available) return DVE_FILE_ERROR;
    std::vector<unsigned char> tables(area);
    std::memcpy(tables.data(), header, headerSize);
    if (std::fread(tables.data() + headerSize, 1, area - headerSize, fp) != area - headerSize)
        return DVE_FILE_ERROR;
    if (attribTable + attribEntrySize * a > area || sectionTable + sectionEntrySize * s > area ||
        b == 0 || blockTable + blockEntrySize > area)
        return DVE_CORRUPT_BINARY_FILE;

    const unsigned char* block = &tables[blockTable];
    uint32_t firstRecord = byteorder::readBE32(block);
    uint64_t firstAttrib = byteorder::readBE32(block + 4);
    uint32_t nAttribs = byteorder::readBE32(block + 8);
    uint32_t recordSize = byteorder::readBE32(block + 12);
    uint32_t recordCount = byteorder::readBE32(block + 16);
    if (nAttribs != schema.nAttribs() || recordSize != layout.recordSize())
        return DVE_SCHEMA_MISMATCH;
    if (firstAttrib + nAttribs > a) return DVE_CORRUPT_BINARY_FILE;

    // Match every attribute before anything is loaded.
    std::vector<QuarkMap> quarkMaps;
    std::vector<size_t> mapOfAttrib(nAttribs, 0);
    uint64_t heapSection = s;
    for (uint32_t i = 0; i < nAttribs; i++) {
        const unsigned char* entry = &tables[attribTable + attribEntrySize * (firstAttrib + i)];
        uint32_t code = byteorder::readBE32(entry);
        uint32_t section = byteorder::readBE32(entry + 4);
        DvDataType* type = schema.getType(i);
        if (int64_t(code) != dvTypeCode(type)) return DVE_SCHEMA_MISMATCH;
        if (code != DV_TE_UNIQUE_STRING && code != DV_TE_STRING) continue;
        if (section >= s) return DVE_CORRUPT_BINARY_FILE;
        if (code == DV_TE_STRING) {
            // The file has one string heap.
            if (heapSection != s && heapSection != section) return DVE_CORRUPT_BINARY_FILE;
            heapSection = section;
            continue;
        }
        if (type->getTypeId() != DvUniqueStringType::getClassTypeId()) return DVE_FILE_ERROR;
        size_t m = 0;
        while (m < quarkMaps.size() && quarkMaps[m].section != section) m++;
        if (m == quarkMaps.size()) {
            quarkMaps.push_back(QuarkMap{section, static_cast<DvUniqueStringType*>(type), {}, nullptr});
        } else if (quarkMaps[m].type != type) {
            return DVE_SCHEMA_MISMATCH;
        }
        mapOfAttrib[i] = m;
    }

    uint32_t heapLength = 0;
    char* heap = nullptr;
    if (heapSection != s) {
        const unsigned char* entry = &tables[sectionTable + sectionEntrySize * heapSection];
        uint32_t offset = byteorder::readBE32(entry + 4);
        heapLength = byteorder::readBE32(entry + 8);
        if (uint64_t(offset) + heapLength > available) return DVE_CORRUPT_BINARY_FILE;
        off_t at = base + off_t(offset);
        // A zero and 8 bytes more after the texts (see RunTexts).
        r._heap = static_cast<char*>(dvAllocLargeBlock(LINE + size_t(heapLength) + 9));
        if (r._heap == nullptr) return DVE_OUT_OF_MEMORY;
        heap = r._heap + lineOffset(at);
        if (regular ? readFromFile(fileno(fp), at, reinterpret_cast<unsigned char*>(heap), heapLength) != heapLength
                    : !readAt(fp, at, heap, heapLength))
            return DVE_FILE_ERROR;
        std::memset(heap + heapLength, 0, 9);  // a damaged last text still ends here
    }
    for (QuarkMap& map : quarkMaps) {
        const unsigned char* entry = &tables[sectionTable + sectionEntrySize * map.section];
        e = loadQuarks(fp, base, available, byteorder::readBE32(entry + 4),
                       byteorder::readBE32(entry + 8), map);
        if (e) return e;
    }

    // Records, read in runs but never past the last one.
    if (recordSize == 0 && recordCount > available) return DVE_CORRUPT_BINARY_FILE;
    unsigned memorySize = schema.getStructSize(8);
    std::vector<uint64_t> cells(memorySize / 8 + 1, 0);
    std::vector<void*> values(nAttribs + 1);
    std::vector<dvSize> strides(nAttribs + 1, 0);
    for (uint32_t i = 0; i < nAttribs; i++) {
        values[i] = reinterpret_cast<char*>(cells.data()) + schema.getOffset(i);
        if (schema.getType(i) != nullptr) strides[i] = schema.getType(i)->size();
    }
    const std::vector<Step>& textSteps = layout.textSteps();
    size_t perRun = recordSize ? (size_t(1) << 16) / recordSize + 1 : 1;
    RunTexts texts(textSteps, perRun, heap, heapLength, quarkMaps, mapOfAttrib);
    // The table's room at once; never more records than the file can hold.
    uint64_t expected = recordCount;
    if (recordSize != 0) {
        uint64_t fit = available > firstRecord ? (available - firstRecord) / recordSize : 0;
        if (fit < expected) expected = fit;
        sink->expectRecords(dvCount(expected));
    }
    texts.expect(expected);
    // The fresh memory of a large table is faulted in beside the decoding
    // (stopped before the texts' arenas go).
    DvPrefault prefault;
    bool ahead = expected * memorySize >= prefaultBytes && DvPrefault::available();
    if (ahead) {
        std::vector<void*> room(nAttribs + 1);
        if (sink->roomFor(dvCount(expected), room.data())) {
            std::vector<std::pair<void*, size_t>> ranges;
            for (uint32_t i = 0; i < nAttribs; i++)
                if (strides[i] != 0) ranges.push_back({room[i], size_t(strides[i]) * size_t(expected)});
            prefault.addAlongside(ranges);
        }
        texts.prepareBlocks(prefault);
    }
    std::vector<void*> columns(nAttribs + 1);
    if (fseeko(fp, base + off_t(firstRecord), SEEK_SET) != 0) return DVE_FILE_ERROR;
    RecordSource source(fp, regular, base + off_t(firstRecord), perRun * recordSize,
                        uint64_t(recordCount) * recordSize, ahead);
    if (!source.ok()) return DVE_OUT_OF_MEMORY;
    for (uint32_t done = 0; done < recordCount;) {
        size_t want = recordCount - done < perRun ? recordCount - done : perRun;
        size_t bytes = 0;
        static const unsigned char noBytes[1] = {0};  // records of no bytes
        const unsigned char* run = recordSize ? source.next(want * recordSize, bytes) : noBytes;
        size_t got = recordSize ? bytes / recordSize : want;
        dvError error = got < want ? DVE_FILE_ERROR : DVE_NO_ERROR;
        // Records up to the first damaged one are handed over.
        size_t good = layout.checkRun(run, got);
        if (good < got) error = DVE_CORRUPT_BINARY_FILE;
        good = texts.lookUp(run, good, recordSize, error);
        if (good > 0 && sink->appendRecords(dvCount(good), columns.data(), !layout.fillsCells())) {
            // Column by column into the sink's new cells, which take over
            // the texts' references.
            layout.decode(run, good, columns.data(), strides.data());
            for (size_t t = 0; t < textSteps.size(); t++) {
                const Step& step = textSteps[t];
                char* cell = static_cast<char*>(columns[step.attrib]) + step.cellOffset;
                const size_t stride = strides[step.attrib];
                const char* const* text = texts.texts(t);
                for (size_t k = 0; k < good; k++, cell += stride) DvStringType::setText(cell, text[k]);
            }
            texts.handOver();
        } else {
            // One record at a time: the sink takes its own references.
            for (size_t k = 0; k < good; k++) {
                layout.decode(run + k * recordSize, 1, values.data(), strides.data());
                for (size_t t = 0; t < textSteps.size(); t++)
                    DvStringType::setText(static_cast<char*>(values[textSteps[t].attrib]) + textSteps[t].cellOffset,
                                          texts.text(t, k));
                sink->accept(values.data());
            }
            texts.releaseAll();
        }
        r._recordsRead += dvCount(good);
        if (error) return error;
        if (ahead) texts.prepareBlocks(prefault);
        done += uint32_t(got);
    }
    return DVE_NO_ERROR;
}
