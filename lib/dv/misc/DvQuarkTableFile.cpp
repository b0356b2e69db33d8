// Saving and loading a quark table as a quark section. Everything read is
// checked against the section before the table is changed.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvQuarkPool.h"
#include "lib/dv/misc/DvQuarkTable.h"
#include "platform/base/ByteOrder.h"

namespace {

constexpr uint32_t loadedPoolCapacity = 10;
constexpr uint32_t maxPoolData = 0x7FFFFFF0u;

// Reads n bytes into out in bounded steps, so that a length read from a
// damaged file cannot make us allocate more than the file holds.
bool readBytes(std::FILE* f, uint64_t n, std::vector<char>& out)
{
    out.clear();
    constexpr size_t chunk = 1 << 20;
    while (out.size() < n) {
        size_t step = static_cast<size_t>(std::min<uint64_t>(chunk, n - out.size()));
        size_t old = out.size();
        out.resize(old + step);
        if (std::fread(out.data() + old, 1, step, f) != step) return false;
    }
    return true;
}

bool readWord(std::FILE* f, uint32_t& v)
{
    return byteorder::readBE32(f, v);
}

}  // namespace

dvError DvQuarkTable::load(std::FILE* f)
{
    if (_nEntries >= 11) return DVE_TOO_MUCH_DATA;
    if (_nPools == 0) return DVE_OUT_OF_MEMORY;

    uint32_t sectionLength, version, nBuckets, nEntries, dataLength;
    if (!readWord(f, sectionLength) || !readWord(f, version) ||
        !readWord(f, nBuckets) || !readWord(f, nEntries))
        return DVE_CORRUPT_BINARY_FILE;
    if (nBuckets == 0 || nBuckets > primes[27]) return DVE_CORRUPT_BINARY_FILE;
    if (uint64_t(20) + uint64_t(4) * nBuckets > sectionLength) return DVE_CORRUPT_BINARY_FILE;

    std::vector<char> raw;
    if (!readBytes(f, uint64_t(4) * nBuckets, raw)) return DVE_CORRUPT_BINARY_FILE;
    std::vector<uint32_t> buckets(nBuckets);
    for (uint32_t b = 0; b < nBuckets; b++) buckets[b] = byteorder::readBE32(&raw[4 * size_t(b)]);

    if (!readWord(f, dataLength)) return DVE_CORRUPT_BINARY_FILE;
    if (dataLength < 4 || dataLength > maxPoolData ||
        uint64_t(20) + uint64_t(4) * nBuckets + dataLength != sectionLength)
        return DVE_CORRUPT_BINARY_FILE;
    std::vector<char> data;
    if (!readBytes(f, dataLength, data)) return DVE_CORRUPT_BINARY_FILE;
    if (data[3] != '\0') return DVE_CORRUPT_BINARY_FILE;  // the empty text
    // An entry takes at least 8 bytes after the 4 reserved ones: a larger
    // count is a lie, and bounding it bounds the chain walk below by the
    // section's own length, whatever loop the links form.
    if (nEntries > (dataLength - 4) / 8) return DVE_CORRUPT_BINARY_FILE;

    // Every chain must stay inside the data, hold terminated texts that hash
    // to its bucket, and all chains together exactly the entry count (which
    // also rules out cycles).
    uint64_t seen = 0;
    for (uint32_t b = 0; b < nBuckets; b++) {
        for (uint32_t q = buckets[b]; q != 0;) {
            if (q < 4 || uint64_t(q) + 5 > dataLength || ++seen > nEntries)
                return DVE_CORRUPT_BINARY_FILE;
            const char* text = &data[q + 4];
            const void* end = std::memchr(text, 0, dataLength - q - 4);
            if (end == nullptr) return DVE_CORRUPT_BINARY_FILE;
            size_t n = static_cast<const char*>(end) - text;
            if (Hash(reinterpret_cast<const unsigned char*>(text), n) % nBuckets != b)
                return DVE_CORRUPT_BINARY_FILE;
            q = byteorder::readBE32(&data[q]);
        }
    }
    if (seen != nEntries) return DVE_CORRUPT_BINARY_FILE;

    // Build the new state completely before touching the table.
    uint32_t* newBuckets = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * size_t(nBuckets)));
    Pool** newPools = static_cast<Pool**>(std::calloc(loadedPoolCapacity, sizeof(Pool*)));
    uint32_t* newOrder = static_cast<uint32_t*>(std::calloc(loadedPoolCapacity, sizeof(uint32_t)));
    Pool* pool = static_cast<Pool*>(std::calloc(1, sizeof(Pool) + dataLength));
    if (!newBuckets || !newPools || !newOrder || !pool) {
        std::free(newBuckets);
        std::free(newPools);
        std::free(newOrder);
        std::free(pool);
        return DVE_OUT_OF_MEMORY;
    }
    std::memcpy(newBuckets, buckets.data(), sizeof(uint32_t) * size_t(nBuckets));
    std::memcpy(pool->data(), data.data(), dataLength);
    pool->used = static_cast<int32_t>(dataLength);
    pool->size = static_cast<int32_t>(dataLength);
    pool->base = 0;
    newPools[0] = pool;
    newOrder[0] = 0;

    freeAll();
    _buckets = newBuckets;
    _nBuckets = nBuckets;
    _primeIndex = 27;
    for (int i = 0; i < 28; i++) {
        if (primes[i] >= nBuckets) {
            _primeIndex = i;
            break;
        }
    }
    _nEntries = nEntries;
    _pools = newPools;
    _poolOrder = newOrder;
    _nPools = 1;
    _poolCapacity = loadedPoolCapacity;
    _poolExponent = 8;
    return DVE_NO_ERROR;
}

uint32_t DvQuarkTable::save(std::FILE* f) const
{
    if (_nPools == 0) return 0;
    uint64_t dataLength = 0;
    for (uint32_t i = 0; i < _nPools; i++) dataLength += uint32_t(_pools[i]->used);
    uint64_t length = 20 + uint64_t(4) * _nBuckets + dataLength;
    if (length > 0xFFFFFFFFu) return 0;

    // The length is known in advance, so the section is written in one pass
    // and the stream need not be seekable.
    bool ok = byteorder::writeBE32(f, static_cast<uint32_t>(length)) &&
              byteorder::writeBE32(f, 1) && byteorder::writeBE32(f, _nBuckets) &&
              byteorder::writeBE32(f, _nEntries);
    char words[4096];
    for (uint32_t b = 0; ok && b < _nBuckets;) {
        uint32_t k = 0;
        for (; k < sizeof words / 4 && b < _nBuckets; k++, b++)
            byteorder::writeBE32(words + 4 * k, _buckets[b]);
        ok = std::fwrite(words, 4, k, f) == k;
    }
    ok = ok && byteorder::writeBE32(f, static_cast<uint32_t>(dataLength));
    for (uint32_t i = 0; ok && i < _nPools; i++) {
        size_t used = size_t(_pools[i]->used);
        ok = std::fwrite(_pools[i]->data(), 1, used, f) == used;
    }
    return ok ? static_cast<uint32_t>(length) : 0;
}
