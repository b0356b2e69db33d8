// Interned texts in pooled memory. Each text also has a quark, its offset
// in the concatenated pools, which survives saving and loading the table.
#ifndef LIB_DV_MISC_DVQUARKTABLE_H
#define LIB_DV_MISC_DVQUARKTABLE_H

#include <cstdint>
#include <cstdio>

#include "lib/dv/misc/DvTypes.h"

//! Hash table of interned texts with stable quark numbers.
class DvQuarkTable {
public:
    //! Bucket counts in growth order.
    static const uint32_t primes[28];
    //! Byte b with its bits reversed (used by the hash).
    static unsigned char reverse[256];

    //! An empty table holding only "?" (and the empty text at quark 3).
    DvQuarkTable();
    //! A table read from a quark section at f's position; see getLoadError.
    explicit DvQuarkTable(std::FILE* f);
    ~DvQuarkTable();
    DvQuarkTable(const DvQuarkTable&) = delete;
    DvQuarkTable& operator=(const DvQuarkTable&) = delete;

    //! The interned copy of text (added when new); null after a reported
    //! allocation failure.
    const char* add(const char* text);
    //! Quark of a byte inside the pools; 0 for null.
    uint32_t string2quark(const char* s) const;
    //! Address of the byte with quark q; null for 0 or a quark outside.
    const char* quark2string(uint32_t q) const;
    //! Replaces the contents by a quark section read from f; 0 or DVE_ code.
    dvError load(std::FILE* f);
    //! Writes the table as a quark section; its length, or 0 on a write error.
    uint32_t save(std::FILE* f) const;

    //! Number of distinct non-empty texts.
    dvCount nEntries() const { return _nEntries; }
    //! Current number of buckets.
    dvCount nBuckets() const { return _nBuckets; }
    //! Result of the load done by the reading constructor.
    dvError getLoadError() const { return _loadError; }

    //! The hash of a text of n bytes, as the saved format fixes it.
    static uint32_t Hash(const unsigned char* p, size_t n);

    //! Header of a pooled block; the data follow it (DvQuarkPool.h).
    struct Pool;

private:
    void Redouble();
    char* NewEntry(uint32_t e, uint32_t& quark);
    Pool* AddPool(uint32_t dataSize);
    Pool* StrWhichPool(const char* s) const;
    Pool* QuarkWhichPool(uint32_t q) const;
    char* entryOfQuark(uint32_t q) const;
    void freeAll();
    static void fillReverse();

    uint32_t* _buckets;      //!< quark of each chain's first entry, 0 if empty
    int _primeIndex;         //!< position of _nBuckets in primes
    uint32_t _nBuckets;      //!< bucket count
    uint32_t _nEntries;      //!< distinct non-empty texts
    int _poolExponent;       //!< log2 of the next pool's block size
    Pool** _pools;           //!< pools in creation order
    uint32_t _nPools;        //!< pools in use
    uint32_t _poolCapacity;  //!< room in _pools and _poolOrder
    uint32_t* _poolOrder;    //!< pool indices sorted by block address
    dvError _loadError;      //!< outcome of the reading constructor
};

#endif
