/*
 * Stores each distinct text once in pooled blocks and finds it again through hash chains whose
 * links are quarks, offsets into the pools' used bytes laid end to end, rather than pointers. add
 * walks a text's chain and, when nothing matches, has NewEntry carve space from the newest pool or
 * a fresh one, links the entry in and may let Redouble enlarge the bucket array. Entries stay in
 * place until freeAll, so returned pointers and quarks hold while the table grows. A pool count of
 * zero marks a failed construction.
 */
#include "lib/dv/misc/DvQuarkTable.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/misc/DvQuarkPool.h"
#include "platform/base/FatalAssert.h"
#include "platform/base/ByteOrder.h"

const uint32_t DvQuarkTable::primes[28] = {
    13, 31, 53, 97, 193, 389, 769, 1543, 3079, 8117, 16249, 32503, 65011,
    130027, 260081, 520193, 1040387, 2080777, 4161557, 8323151, 16646317,
    33292687, 66585377, 133170769, 266341583, 532683227, 1065366479,
    2130732959};

unsigned char DvQuarkTable::reverse[256];

namespace {

const char* const outOfMemoryText = "Out of memory saving string data.";
constexpr uint32_t firstPoolData = 240;
constexpr uint32_t initialPoolCapacity = 50;

inline uint32_t entrySize(size_t n)
{
    // Four link bytes, the text and its terminator, rounded up to a multiple of 4: a text of 1
    // byte takes 8, one of 4 bytes takes 12.
    return static_cast<uint32_t>((n + 8) & ~static_cast<size_t>(3));
}

}  // namespace

void DvQuarkTable::fillReverse()
{
    for (int b = 0; b < 256; b++) {
        int r = 0;
        for (int i = 0; i < 8; i++)
            if (b & (1 << i)) r |= 0x80 >> i;
        reverse[b] = static_cast<unsigned char>(r);
    }
}

uint32_t DvQuarkTable::Hash(const unsigned char* p, size_t n)
{
    uint32_t h = 0;
    while (n >= 8) {
        h ^= byteorder::readBE32(p);
        // The second word is mirrored bit by bit before it is folded in; with a plain XOR, a text
        // such as "abcdabcd" would cancel itself to 0. Saved buckets depend on this exact result,
        // and load rejects a text found in the wrong one.
        h ^= (uint32_t(reverse[p[7]]) << 24) | (uint32_t(reverse[p[6]]) << 16) |
             (uint32_t(reverse[p[5]]) << 8) | uint32_t(reverse[p[4]]);
        p += 8;
        n -= 8;
    }
    if (n >= 4) {
        h ^= byteorder::readBE32(p);
        p += 4;
        n -= 4;
    }
    if (n == 3)
        h ^= (uint32_t(reverse[p[0]]) << 16) + (uint32_t(reverse[p[1]]) << 8) + p[2];
    else if (n == 2)
        h ^= (uint32_t(reverse[p[0]]) << 8) + p[1];
    else if (n == 1)
        h ^= p[0];
    return h;
}

DvQuarkTable::DvQuarkTable()
    : _buckets(nullptr), _primeIndex(0), _nBuckets(primes[0]), _nEntries(0),
      _poolExponent(8), _pools(nullptr), _nPools(0),
      _poolCapacity(initialPoolCapacity), _poolOrder(nullptr),
      _loadError(DVE_NO_ERROR)
{
    // Must come before the first add, because Hash reads the reverse table.
    fillReverse();
    _buckets = static_cast<uint32_t*>(std::calloc(_nBuckets, sizeof(uint32_t)));
    _pools = static_cast<Pool**>(std::calloc(_poolCapacity, sizeof(Pool*)));
    _poolOrder = static_cast<uint32_t*>(std::calloc(_poolCapacity, sizeof(uint32_t)));
    Pool* first = (_buckets && _pools && _poolOrder) ? AddPool(firstPoolData) : nullptr;
    if (first == nullptr) {
        freeAll();
        dvReportError(outOfMemoryText, nullptr);
        return;
    }
    // Quarks 0..3 are set aside: "Zuv" and the interned empty text.
    std::memcpy(first->data(), "Zuv", 4);
    // The first entry thus gets quark 4, which leaves 0 free to mean null or the end of a chain.
    // Byte 3, the terminator of "Zuv", is what add returns for an empty text.
    first->used = 4;
    add("?");
}

DvQuarkTable::DvQuarkTable(std::FILE* f) : DvQuarkTable()
{
    _loadError = load(f);
}

DvQuarkTable::~DvQuarkTable()
{
    freeAll();
}

void DvQuarkTable::freeAll()
{
    std::free(_buckets);
    _buckets = nullptr;
    for (uint32_t i = 0; i < _nPools; i++) std::free(_pools[i]);
    std::free(_pools);
    _pools = nullptr;
    std::free(_poolOrder);
    _poolOrder = nullptr;
    _nPools = 0;
}

DvQuarkTable::Pool* DvQuarkTable::AddPool(uint32_t dataSize)
{
    if (_nPools == _poolCapacity) {
        uint32_t cap = _poolCapacity + 50;
        Pool** pools = static_cast<Pool**>(std::realloc(_pools, cap * sizeof(Pool*)));
        if (pools == nullptr) return nullptr;
        _pools = pools;
        uint32_t* order = static_cast<uint32_t*>(std::realloc(_poolOrder, cap * sizeof(uint32_t)));
        if (order == nullptr) return nullptr;
        _poolOrder = order;
        _poolCapacity = cap;
    }
    // Zeroed, so that padding bytes are saved as zeros.
    Pool* pool = static_cast<Pool*>(std::calloc(1, sizeof(Pool) + dataSize));
    if (pool == nullptr) return nullptr;
    pool->used = 0;
    pool->size = static_cast<int32_t>(dataSize);
    // Bases follow the bytes used, not the room: if the previous pool starts at 0 and has used 236
    // of 240 bytes, this one starts at 236. An older pool must therefore never take another entry,
    // or its quarks would overlap the next pool's.
    pool->base = _nPools ? _pools[_nPools - 1]->base + _pools[_nPools - 1]->used : 0;
    // Insert into the address order.
    uintptr_t addr = reinterpret_cast<uintptr_t>(pool);
    uint32_t pos = _nPools;
    while (pos > 0 && reinterpret_cast<uintptr_t>(_pools[_poolOrder[pos - 1]]) > addr) {
        _poolOrder[pos] = _poolOrder[pos - 1];
        pos--;
    }
    _poolOrder[pos] = _nPools;
    _pools[_nPools++] = pool;
    return pool;
}

char* DvQuarkTable::NewEntry(uint32_t e, uint32_t& quark)
{
    Pool* last = _pools[_nPools - 1];
    if (last->size - last->used < static_cast<int32_t>(e)) {
        int exponent = _poolExponent < 24 ? _poolExponent + 1 : _poolExponent;
        uint32_t block = 1u << exponent;
        uint32_t dataSize;
        if (e <= block - 16) {
            dataSize = block - 16;
        } else {
            dataSize = e;
            // A text too big for the next regular pool gets one of exactly its own size, and below
            // 24 the exponent stays as it was. With exponent 8 the next block is 512 bytes, so an
            // entry of 496 still fits a regular pool and one of 500 does not.
            exponent -= 1;
        }
        // Keeps quarks within 32 bits across all pools.
        if (uint64_t(last->base) + uint32_t(last->used) + dataSize > 0xFFFFFFF0u) return nullptr;
        last = AddPool(dataSize);
        if (last == nullptr) return nullptr;
        _poolExponent = exponent;
    }
    char* entry = last->data() + last->used;
    quark = last->base + static_cast<uint32_t>(last->used);
    last->used += static_cast<int32_t>(e);
    return entry;
}

DvQuarkTable::Pool* DvQuarkTable::QuarkWhichPool(uint32_t q) const
{
    if (_nPools == 1) return _pools[0];
    uint32_t lo = 0, hi = _nPools;  // last pool with base <= q
    while (hi - lo > 1) {
        uint32_t mid = (lo + hi) / 2;
        if (_pools[mid]->base <= q) lo = mid; else hi = mid;
    }
    return _pools[lo];
}

// Binary search over the address order for the last pool starting at or below s. Nothing checks
// the upper end, so s must point into a pool.
DvQuarkTable::Pool* DvQuarkTable::StrWhichPool(const char* s) const
{
    uintptr_t addr = reinterpret_cast<uintptr_t>(s);
    uint32_t lo = 0, hi = _nPools;
    while (hi - lo > 1) {
        uint32_t mid = (lo + hi) / 2;
        if (reinterpret_cast<uintptr_t>(_pools[_poolOrder[mid]]) <= addr) lo = mid; else hi = mid;
    }
    return _pools[_poolOrder[lo]];
}

char* DvQuarkTable::entryOfQuark(uint32_t q) const
{
    Pool* pool = QuarkWhichPool(q);
    return pool->data() + (q - pool->base);
}

uint32_t DvQuarkTable::string2quark(const char* s) const
{
    if (s == nullptr || _nPools == 0) return 0;
    Pool* pool = StrWhichPool(s);
    // For an interned text this is 4 more than the quark in its chain, which names the link word:
    // "?" in a new table is linked as 4 but has quark 8.
    return pool->base + static_cast<uint32_t>(s - pool->data());
}

const char* DvQuarkTable::quark2string(uint32_t q) const
{
    if (q == 0 || _nPools == 0) return nullptr;
    Pool* pool = QuarkWhichPool(q);
    if (q - pool->base >= static_cast<uint32_t>(pool->used)) return nullptr;
    return pool->data() + (q - pool->base);
}

const char* DvQuarkTable::add(const char* text)
{
    FATAL_ASSERT(text != nullptr);
    if (_nPools == 0) return nullptr;  // construction ran out of memory
    if (text[0] == '\0') return _pools[0]->data() + 3;
    size_t n = std::strlen(text);
    uint32_t h = Hash(reinterpret_cast<const unsigned char*>(text), n);
    // "?" hashes to 63, so with 13 buckets it goes to bucket 11. The pointer stays valid through
    // NewEntry, which leaves the bucket array alone.
    uint32_t* bucket = &_buckets[h % _nBuckets];
    for (uint32_t q = *bucket; q != 0;) {
        char* entry = entryOfQuark(q);
        if (std::strcmp(entry + 4, text) == 0) return entry + 4;
        q = byteorder::readBE32(entry);
    }
    if (n > 0x7FFFFFF0u) {
        dvReportError(outOfMemoryText, nullptr);
        return nullptr;
    }
    uint32_t quark = 0;
    char* entry = NewEntry(entrySize(n), quark);
    if (entry == nullptr) {
        dvReportError(outOfMemoryText, nullptr);
        return nullptr;
    }
    // The new entry takes over the old chain head as its link and becomes the head itself.
    byteorder::writeBE32(entry, *bucket);
    std::memcpy(entry + 4, text, n + 1);
    *bucket = quark;
    _nEntries++;
    // Growth starts above one text per bucket on average: the fourteenth text takes 13 buckets to
    // 31.
    if (_nEntries > _nBuckets) Redouble();
    return entry + 4;
}

void DvQuarkTable::Redouble()
{
    if (_primeIndex >= 27) return;
    uint32_t count = primes[_primeIndex + 1];
    uint32_t* buckets = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
    if (buckets == nullptr) return;  // a longer chain is still correct
    for (uint32_t b = 0; b < _nBuckets; b++) {
        uint32_t q = _buckets[b];
        while (q != 0) {
            char* entry = entryOfQuark(q);
            // Read before the link word is overwritten below, or the rest of the old chain would
            // be lost.
            uint32_t next = byteorder::readBE32(entry);
            const char* text = entry + 4;
            uint32_t h = Hash(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
            uint32_t* head = &buckets[h % count];
            byteorder::writeBE32(entry, *head);
            *head = q;
            q = next;
        }
    }
    std::free(_buckets);
    _buckets = buckets;
    _nBuckets = count;
    _primeIndex++;
}
