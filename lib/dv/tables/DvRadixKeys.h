// Dense radix keys of integer, float and double cells (private to the row
// sort and the grouping operator): order-preserving unsigned numbers that
// put the null lowest, NaN after every number (all NaNs equal) and -0 with
// 0, exactly as the types' compare functions with nulls lowest order them.
#ifndef LIB_DV_TABLES_DVRADIXKEYS_H
#define LIB_DV_TABLES_DVRADIXKEYS_H

#include <cstdint>
#include <cstring>

namespace dvradix {

//! The cell kinds with radix keys.
enum KeyKind { INT32, FLOAT, DOUBLE, OTHER };

//! What a scan of the cells found: dense keys run from 0 to top.
struct Range {
    KeyKind kind;
    uint64_t low;     //!< smallest ordered bits of a number
    uint64_t nanKey;  //!< the dense key of NaN
    uint64_t top;     //!< the largest dense key
};

//! Digits of a radix sort over keys up to a top.
struct Digits {
    unsigned passes;
    unsigned bits;  //!< per digit
};

//! Classes of a cell: 0 null, 1 number, 2 NaN; bits is set for numbers.
inline int classify(KeyKind kind, const char* cell, uint64_t& bits)
{
    if (kind == INT32) {
        int32_t v;
        std::memcpy(&v, cell, 4);
        bits = uint32_t(v) ^ 0x80000000u;
        return v == INT32_MIN ? 0 : 1;
    }
    if (kind == FLOAT) {
        uint32_t b;
        std::memcpy(&b, cell, 4);
        if (b == UINT32_MAX) return 0;
        if ((b & 0x7FFFFFFFu) > 0x7F800000u) return 2;
        if (b == 0x80000000u) b = 0;  // -0 orders with 0
        bits = (b & 0x80000000u) ? ~b : (b | 0x80000000u);
        return 1;
    }
    uint64_t b;
    std::memcpy(&b, cell, 8);
    if (b == UINT64_MAX) return 0;
    if ((b & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull) return 2;
    if (b == 0x8000000000000000ull) b = 0;
    bits = (b & 0x8000000000000000ull) ? ~b : (b | 0x8000000000000000ull);
    return 1;
}

//! The range of integer cells 0..n-1, as scan gives it, in a loop the
//! compiler vectorises.
inline Range scanInts(const char* cells, unsigned n)
{
    // v - 1 wraps the null (the smallest integer) to the largest, so it
    // never lowers the lowest; as the smallest it never raises the highest.
    int32_t lowestLess1 = INT32_MAX, highest = INT32_MIN;
    for (size_t i = 0; i < n; i++) {
        int32_t v;
        std::memcpy(&v, cells + i * 4, 4);
        int32_t less1 = int32_t(uint32_t(v) - 1u);
        lowestLess1 = less1 < lowestLess1 ? less1 : lowestLess1;
        highest = v > highest ? v : highest;
    }
    if (highest == INT32_MIN) return Range{INT32, 0, 1, 0};  // nulls only
    uint64_t low = (uint32_t(lowestLess1) + 1u) ^ 0x80000000u;
    uint64_t span = (uint32_t(highest) ^ 0x80000000u) - low + 1;
    return Range{INT32, low, span + 1, span};
}

//! The dense keys of integer cells start..start+n-1 (as denseKey gives
//! them, below 2^32) into keys.
inline void denseInts(const Range& r, const char* cells, unsigned start, unsigned n, unsigned* keys)
{
    // The ordered bits less the low bits is the value less the lowest value.
    const uint32_t lowest = uint32_t(r.low) ^ 0x80000000u;
    const char* run = cells + size_t(start) * 4;
    for (size_t i = 0; i < n; i++) {
        int32_t v;
        std::memcpy(&v, run + i * 4, 4);
        keys[i] = v == INT32_MIN ? 0 : uint32_t(v) - lowest + 1;
    }
}

//! The range of the cells of rows[0..n) (all cells 0..n-1 when rows is null).
inline Range scan(KeyKind kind, const char* cells, const unsigned* rows, unsigned n)
{
    if (kind == INT32 && rows == nullptr) return scanInts(cells, n);
    const size_t size = kind == DOUBLE ? 8 : 4;
    uint64_t low = UINT64_MAX, high = 0;
    bool numbers = false, nan = false;
    for (unsigned i = 0; i < n; i++) {
        uint64_t bits = 0;
        int c = classify(kind, cells + size_t(rows ? rows[i] : i) * size, bits);
        if (c == 1) {
            numbers = true;
            if (bits < low) low = bits;
            if (bits > high) high = bits;
        } else if (c == 2) {
            nan = true;
        }
    }
    uint64_t span = numbers ? high - low + 1 : 0;
    if (!numbers) low = 0;
    return Range{kind, low, span + 1, nan ? span + 1 : span};
}

//! The dense key of a cell.
inline uint64_t denseKey(const Range& r, const char* cell)
{
    uint64_t bits = 0;
    int c = classify(r.kind, cell, bits);
    return c == 1 ? bits - r.low + 1 : (c == 0 ? 0 : r.nanKey);
}

//! keys[i] = the dense key of row rows[i] (reversed when descending).
template <typename K>
void fill(const Range& r, const char* cells, const unsigned* rows, unsigned n, bool descending, K* keys)
{
    const size_t size = r.kind == DOUBLE ? 8 : 4;
    for (unsigned i = 0; i < n; i++) {
        uint64_t k = denseKey(r, cells + size_t(rows[i]) * size);
        keys[i] = K(descending ? r.top - k : k);
    }
}

//! Eleven-bit digits at most (their counts stay in the first-level cache);
//! one pass for keys of up to sixteen bits.
inline Digits digitsFor(uint64_t top)
{
    unsigned bits = 64 - unsigned(__builtin_clzll(top | 1));
    if (bits <= 16) return Digits{1, bits};
    unsigned passes = (bits + 10) / 11;
    return Digits{passes, (bits + passes - 1) / passes};
}

}  // namespace dvradix

#endif
