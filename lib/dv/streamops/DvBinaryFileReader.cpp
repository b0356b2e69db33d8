#include "lib/dv/streamops/DvBinaryFileReader.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "lib/dv/misc/DvError.h"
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

// Bytes that the stream holds from base on.
bool bytesFrom(std::FILE* fp, off_t base, uint64_t& available)
{
    struct stat st;
    off_t end;
    if (fileno(fp) >= 0 && fstat(fileno(fp), &st) == 0 && S_ISREG(st.st_mode)) {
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

// Drops the record's counted texts once the sink has taken what it keeps.
void releaseHeapTexts(const std::vector<DvBinaryRecordLayout::Step>& steps,
                      const std::vector<void*>& values)
{
    for (const DvBinaryRecordLayout::Step& step : steps) {
        if (step.kind != DvBinaryRecordLayout::HEAP) continue;
        void* cell = static_cast<char*>(values[step.attrib]) + step.cellOffset;
        DvStringType::unrefText(DvStringType::text(cell));
        DvStringType::setText(cell, nullptr);
    }
}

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
    if (base < 0 || !bytesFrom(fp, base, available)) return DVE_FILE_ERROR;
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
    if (heapSection != s) {
        const unsigned char* entry = &tables[sectionTable + sectionEntrySize * heapSection];
        uint32_t offset = byteorder::readBE32(entry + 4);
        heapLength = byteorder::readBE32(entry + 8);
        if (uint64_t(offset) + heapLength > available) return DVE_CORRUPT_BINARY_FILE;
        r._heap = static_cast<char*>(std::malloc(size_t(heapLength) + 1));
        if (r._heap == nullptr) return DVE_OUT_OF_MEMORY;
        if (!readAt(fp, base + off_t(offset), r._heap, heapLength)) return DVE_FILE_ERROR;
        r._heap[heapLength] = '\0';  // a damaged last text still ends here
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
    for (uint32_t i = 0; i < nAttribs; i++)
        values[i] = reinterpret_cast<char*>(cells.data()) + schema.getOffset(i);
    const std::vector<DvBinaryRecordLayout::Step>& texts = layout.textSteps();
    // The table's room at once; never more records than the file can hold.
    if (recordSize != 0) {
        uint64_t fit = available > firstRecord ? (available - firstRecord) / recordSize : 0;
        sink->expectRecords(dvCount(recordCount < fit ? recordCount : fit));
    }
    // Each text attribute's texts come from one arena.
    std::unique_ptr<DvTextArena[]> arenas(new DvTextArena[texts.size()]);
    size_t perRun = recordSize ? (size_t(1) << 16) / recordSize + 1 : 1;
    std::vector<unsigned char> run(perRun * recordSize + 1);
    if (fseeko(fp, base + off_t(firstRecord), SEEK_SET) != 0) return DVE_FILE_ERROR;
    for (uint32_t done = 0; done < recordCount;) {
        size_t want = recordCount - done < perRun ? recordCount - done : perRun;
        size_t got = recordSize ? std::fread(run.data(), 1, want * recordSize, fp) / recordSize : want;
        for (size_t k = 0; k < got; k++) {
            const unsigned char* record = run.data() + k * recordSize;
            // A fixed-string cell without its zero byte would be read past.
            if (!layout.decode(record, values.data())) return DVE_CORRUPT_BINARY_FILE;
            for (const DvBinaryRecordLayout::Step& step : texts) {
                if (step.kind == DvBinaryRecordLayout::HEAP)
                    DvStringType::setText(static_cast<char*>(values[step.attrib]) + step.cellOffset, nullptr);
            }
            for (size_t t = 0; t < texts.size(); t++) {
                const DvBinaryRecordLayout::Step& step = texts[t];
                uint32_t word = byteorder::readBE32(record + step.fileOffset);
                const char* text;
                if (step.kind == DvBinaryRecordLayout::HEAP) {
                    if (word >= heapLength) {
                        releaseHeapTexts(texts, values);
                        return DVE_CORRUPT_BINARY_FILE;
                    }
                    text = r._heap + word;
                } else {
                    const QuarkMap& map = quarkMaps[mapOfAttrib[step.attrib]];
                    if (word == 3) {
                        text = map.empty;
                    } else {
                        if ((word & 3) != 0 || word / 4 >= map.byQuark.size() ||
                            map.byQuark[word / 4] == nullptr) {
                            releaseHeapTexts(texts, values);
                            return DVE_CORRUPT_BINARY_FILE;
                        }
                        text = map.byQuark[word / 4];
                    }
                }
                void* cell = static_cast<char*>(values[step.attrib]) + step.cellOffset;
                if (step.kind == DvBinaryRecordLayout::HEAP) {
                    // Plain string cells hold counted texts: the sink takes
                    // its own reference on what it keeps.
                    size_t n = strnlen(text, heapLength - word);
                    char* copy = arenas[t].copyText(text, n);
                    if (copy == nullptr) {
                        releaseHeapTexts(texts, values);
                        return DVE_OUT_OF_MEMORY;
                    }
                    text = copy;
                }
                DvStringType::setText(cell, text);
            }
            sink->accept(values.data());
            releaseHeapTexts(texts, values);
            r._recordsRead++;
        }
        if (got < want) return DVE_FILE_ERROR;
        done += uint32_t(got);
    }
    return DVE_NO_ERROR;
}
