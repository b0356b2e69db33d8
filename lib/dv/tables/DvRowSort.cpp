#include "lib/dv/tables/DvRowSort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/misc/DvTextPrefix.h"
#include "lib/dv/tables/DvRadixKeys.h"
#include "lib/dv/types/DvFloatingType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"
#include "platform/base/FatalAssert.h"

namespace {

using dvradix::KeyKind;

KeyKind kindOf(const DvRowSort::Key& key)
{
    if (key.size == 4 && key.compare == &DvIntType::compareIntsNullsLT) return dvradix::INT32;
    if (key.size == 4 && key.compare == &DvFloatingType<float>::compareValuesNullsLT)
        return dvradix::FLOAT;
    if (key.size == 8 && key.compare == &DvFloatingType<double>::compareValuesNullsLT)
        return dvradix::DOUBLE;
    return dvradix::OTHER;
}

// The row buffers of a radix sort: the caller's array and one more, swapped
// after every pass; the caller ends up with whichever holds the result.
class RowBuffers {
public:
    RowBuffers(unsigned*& rows, unsigned n) : _rows(rows), _other(nullptr), _n(n) {}
    ~RowBuffers() { std::free(_other); }
    unsigned* current() const { return _rows; }
    unsigned* spare()
    {
        if (_other == nullptr) _other = dvLargeArray<unsigned>(_n).release();
        return _other;
    }
    void swap() { std::swap(_rows, _other); }

private:
    unsigned*& _rows;
    unsigned* _other;
    unsigned _n;
};

// One stable pass per digit of the dense keys, low digit first.
template <typename K>
using Keys = std::unique_ptr<K[], DvLargeBlockFree>;

// With sortedKeys, keys ends up in the rows' order too.
template <typename K>
void radixPasses(RowBuffers& rows, unsigned n, Keys<K>& keys, const dvradix::Digits& digits,
                 bool sortedKeys = false)
{
    Keys<K> spareKeys;
    const unsigned buckets = 1u << digits.bits;
    std::vector<unsigned> counts(size_t(buckets) * digits.passes, 0);
    for (unsigned i = 0; i < n; i++) {
        K k = keys[i];
        for (unsigned p = 0; p < digits.passes; p++)
            counts[size_t(p) * buckets + ((k >> (p * digits.bits)) & (buckets - 1))]++;
    }
    for (unsigned p = 0; p < digits.passes; p++) {
        unsigned* count = &counts[size_t(p) * buckets];
        if (std::find(count, count + buckets, n) != count + buckets) continue;  // one digit for all
        unsigned sum = 0;
        for (unsigned d = 0; d < buckets; d++) {
            unsigned c = count[d];
            count[d] = sum;
            sum += c;
        }
        if (!spareKeys) spareKeys = dvLargeArray<K>(n);
        const unsigned* from = rows.current();
        unsigned* to = rows.spare();
        const unsigned shift = p * digits.bits;
        const bool last = p + 1 == digits.passes && !sortedKeys;
        for (unsigned i = 0; i < n; i++) {
            K k = keys[i];
            unsigned at = count[(k >> shift) & (buckets - 1)]++;
            if (!last) spareKeys[at] = k;
            to[at] = from[i];
        }
        keys.swap(spareKeys);
        rows.swap();
    }
}

// Sorts rows stably by one key, in its dense form.
void radixByKey(RowBuffers& rows, unsigned n, const DvRowSort::Key& key, bool descending)
{
    dvradix::Range range = dvradix::scan(kindOf(key), key.cells, rows.current(), n);
    if (range.top == 0) return;  // one value for all
    dvradix::Digits digits = dvradix::digitsFor(range.top);
    if (range.top <= UINT32_MAX) {
        Keys<uint32_t> keys = dvLargeArray<uint32_t>(n);
        dvradix::fill(range, key.cells, rows.current(), n, descending, keys.get());
        radixPasses(rows, n, keys, digits);
    } else {
        Keys<uint64_t> keys = dvLargeArray<uint64_t>(n);
        dvradix::fill(range, key.cells, rows.current(), n, descending, keys.get());
        radixPasses(rows, n, keys, digits);
    }
}

// Text order of one key without a call per comparison.
template <bool Collate>
inline int compareTexts(const char* cells, unsigned a, unsigned b)
{
    const char* x = DvStringType::text(cells + size_t(a) * sizeof(char*));
    const char* y = DvStringType::text(cells + size_t(b) * sizeof(char*));
    if (x == nullptr) x = "";  // a zeroed cell reads as the empty text
    if (y == nullptr) y = "";
    bool nx = x[0] == '?' && x[1] == '\0', ny = y[0] == '?' && y[1] == '\0';
    if (nx || ny) return nx == ny ? 0 : (nx ? -1 : 1);
    return Collate ? std::strcoll(x, y) : std::strcmp(x, y);
}

void sortCollatedTexts(unsigned* rows, unsigned n, const char* cells, bool descending)
{
    if (descending)
        std::sort(rows, rows + n, [cells](unsigned a, unsigned b) { return compareTexts<true>(cells, a, b) > 0; });
    else
        std::sort(rows, rows + n, [cells](unsigned a, unsigned b) { return compareTexts<true>(cells, a, b) < 0; });
}

// A row with its text's first eight bytes as one big-endian number (zeros
// after the text's end; 0 for a null): rows whose numbers differ are in the
// order strcmp gives their texts, so only equal numbers need the texts.
struct PrefixedRow {
    uint64_t prefix;
    unsigned row;
};

uint64_t textPrefix(const char* text)
{
    if (text == nullptr || (text[0] == '?' && text[1] == '\0')) return 0;
    return dvTextPrefix(text);
}

// Sorts rows by the prefixes of keyed (in the same order) when no two are
// equal, which makes the order of the texts unique; false, rows left in
// some order, when two are.
bool radixByDistinctPrefixes(unsigned*& rows, unsigned n, const std::vector<PrefixedRow>& keyed,
                             bool descending)
{
    uint64_t low = UINT64_MAX, high = 0;
    for (const PrefixedRow& k : keyed) {
        low = std::min(low, k.prefix);
        high = std::max(high, k.prefix);
    }
    if (low == high) return false;
    Keys<uint64_t> keys = dvLargeArray<uint64_t>(n);
    for (unsigned i = 0; i < n; i++) keys[i] = descending ? high - keyed[i].prefix : keyed[i].prefix - low;
    RowBuffers buffers(rows, n);
    radixPasses(buffers, n, keys, dvradix::digitsFor(high - low), true);
    for (unsigned i = 1; i < n; i++)
        if (keys[i] == keys[i - 1]) return false;
    return true;
}

// Below this many rows a comparison sort costs less than the radix passes.
constexpr unsigned kRadixTextRows = 1024;

// Byte-wise text order. Every comparison answers as the plain comparison
// of the texts would, so the sort leaves equal texts in the same order as
// a sort of the bare rows: only the work per comparison is less. When the
// prefixes alone order every row, the order is the only one and a radix
// sort of the prefixes gives it.
void sortBytewiseTexts(unsigned*& rows, unsigned n, const char* cells, bool descending)
{
    std::vector<PrefixedRow> keyed(n);
    for (unsigned i = 0; i < n; i++)
        keyed[i] = {textPrefix(DvStringType::text(cells + size_t(rows[i]) * sizeof(char*))), rows[i]};
    if (n >= kRadixTextRows && radixByDistinctPrefixes(rows, n, keyed, descending)) return;
    if (descending)
        std::sort(keyed.begin(), keyed.end(), [cells](const PrefixedRow& a, const PrefixedRow& b) {
            return a.prefix != b.prefix ? a.prefix > b.prefix : compareTexts<false>(cells, a.row, b.row) > 0;
        });
    else
        std::sort(keyed.begin(), keyed.end(), [cells](const PrefixedRow& a, const PrefixedRow& b) {
            return a.prefix != b.prefix ? a.prefix < b.prefix : compareTexts<false>(cells, a.row, b.row) < 0;
        });
    for (unsigned i = 0; i < n; i++) rows[i] = keyed[i].row;
}

void sortByCompare(unsigned* rows, unsigned n, const std::vector<DvRowSort::Key>& info, bool descending)
{
    const DvRowSort::Key* keys = info.data();
    const size_t nKeys = info.size();
    if (nKeys == 1) {
        const DvRowSort::Key k = keys[0];
        if (descending)
            std::sort(rows, rows + n, [k](unsigned a, unsigned b) {
                return k.compare(k.cells + a * k.size, k.cells + b * k.size) > 0;
            });
        else
            std::sort(rows, rows + n, [k](unsigned a, unsigned b) {
                return k.compare(k.cells + a * k.size, k.cells + b * k.size) < 0;
            });
        return;
    }
    auto compareRows = [keys, nKeys](unsigned a, unsigned b) {
        for (size_t i = 0; i < nKeys; i++) {
            const DvRowSort::Key& k = keys[i];
            int r = k.compare(k.cells + a * k.size, k.cells + b * k.size);
            if (r) return r;
        }
        return 0;
    };
    if (descending)
        std::sort(rows, rows + n, [&compareRows](unsigned a, unsigned b) { return compareRows(a, b) > 0; });
    else
        std::sort(rows, rows + n, [&compareRows](unsigned a, unsigned b) { return compareRows(a, b) < 0; });
}

}  // namespace

bool DvRowSort::radixSortable(const std::vector<Key>& keys)
{
    for (const Key& k : keys)
        if (kindOf(k) == dvradix::OTHER) return false;
    return true;
}

void DvRowSort::sort(unsigned*& rows, unsigned n, const std::vector<Key>& keys, bool descending)
{
    if (n < 2 || keys.empty()) return;
    if (radixSortable(keys)) {
        // The last key first: each pass keeps the order of the keys after it.
        RowBuffers buffers(rows, n);
        for (size_t k = keys.size(); k-- > 0;) radixByKey(buffers, n, keys[k], descending);
        return;
    }
    if (keys.size() == 1 && keys[0].compare == &DvStringType::compareStringsNullsLT) {
        sortCollatedTexts(rows, n, keys[0].cells, descending);
        return;
    }
    if (keys.size() == 1 && keys[0].compare == &DvStringType::equalCompareStringsNullsLT) {
        sortBytewiseTexts(rows, n, keys[0].cells, descending);
        return;
    }
    sortByCompare(rows, n, keys, descending);
}
