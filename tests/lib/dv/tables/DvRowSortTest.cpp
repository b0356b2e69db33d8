// The row sort against a stable sort through the types' own compare
// functions: radix keys must order nulls, NaNs of any sign and payload,
// -0, infinities and extremes exactly as the compare functions do, and
// keep equal keys in row order.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lib/dv/tables/DvRowSort.h"
#include "lib/dv/types/DvFloatingType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

constexpr unsigned ROWS = 5000;

// Cells drawn from a pool of awkward values, as raw bytes.
template <typename T, typename Bits>
std::vector<char> cellsFrom(const std::vector<Bits>& pool, std::mt19937& rng, bool addRandom)
{
    std::vector<char> cells(ROWS * sizeof(T));
    for (unsigned i = 0; i < ROWS; i++) {
        Bits b = pool[rng() % pool.size()];
        if (addRandom && rng() % 2) b = Bits(rng()) * Bits(rng() | 1);  // any bit pattern
        std::memcpy(&cells[i * sizeof(T)], &b, sizeof(T));
    }
    return cells;
}

std::vector<char> intCells(std::mt19937& rng, bool wide)
{
    std::vector<uint32_t> pool = {0x80000000u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu, 0, 1, 7, 499};
    return cellsFrom<int32_t>(pool, rng, wide);
}

std::vector<char> floatCells(std::mt19937& rng, bool wide)
{
    std::vector<uint32_t> pool = {0xFFFFFFFFu /* null */, 0x7FC00000u, 0xFFC00000u, 0x7F800001u,
                                  0xFF800001u, 0x7F800000u, 0xFF800000u, 0x80000000u, 0,
                                  1 /* denormal */, 0x80000001u, 0x3FC00000u, 0xBFC00000u,
                                  0x7F7FFFFFu, 0xFF7FFFFFu};
    return cellsFrom<float>(pool, rng, wide);
}

std::vector<char> doubleCells(std::mt19937& rng, bool wide)
{
    std::vector<uint64_t> pool = {UINT64_MAX /* null */, 0x7FF8000000000000ull, 0xFFF8000000000000ull,
                                  0xFFF0000000000001ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull,
                                  0x8000000000000000ull, 0, 1, 0x8000000000000001ull,
                                  0x3FF8000000000000ull, 0xBFF8000000000000ull,
                                  0x7FEFFFFFFFFFFFFFull, 0xFFEFFFFFFFFFFFFFull};
    return cellsFrom<double>(pool, rng, wide);
}

struct Column {
    std::vector<char> cells;
    DvRowSort::Key key;
};

Column column(const char* kind, std::mt19937& rng, bool wide)
{
    Column c;
    if (kind[0] == 'i') {
        c.cells = intCells(rng, wide);
        c.key = {&DvIntType::compareIntsNullsLT, nullptr, 4};
    } else if (kind[0] == 'f') {
        c.cells = floatCells(rng, wide);
        c.key = {&DvFloatingType<float>::compareValuesNullsLT, nullptr, 4};
    } else {
        c.cells = doubleCells(rng, wide);
        c.key = {&DvFloatingType<double>::compareValuesNullsLT, nullptr, 8};
    }
    return c;
}

// Row numbers sorted stably through the compare functions.
std::vector<unsigned> expected(const std::vector<DvRowSort::Key>& keys, bool descending)
{
    std::vector<unsigned> rows(ROWS);
    std::iota(rows.begin(), rows.end(), 0u);
    std::stable_sort(rows.begin(), rows.end(), [&](unsigned a, unsigned b) {
        for (const DvRowSort::Key& k : keys) {
            int r = k.compare(k.cells + a * k.size, k.cells + b * k.size);
            if (r != 0) return descending ? r > 0 : r < 0;
        }
        return false;
    });
    return rows;
}

std::vector<unsigned> sorted(const std::vector<DvRowSort::Key>& keys, bool descending)
{
    unsigned* rows = static_cast<unsigned*>(std::malloc(ROWS * sizeof(unsigned)));
    std::iota(rows, rows + ROWS, 0u);
    DvRowSort::sort(rows, ROWS, keys, descending);
    std::vector<unsigned> result(rows, rows + ROWS);
    std::free(rows);
    return result;
}

// Rows of text cells sorted by std::sort through compare, whose order of
// equal texts a text sort keeps (it makes the same comparisons).
std::vector<unsigned> textsSorted(dvCompareFunc compare, const std::vector<char>& cells, bool descending)
{
    std::vector<unsigned> rows(ROWS);
    std::iota(rows.begin(), rows.end(), 0u);
    std::sort(rows.begin(), rows.end(), [&](unsigned a, unsigned b) {
        int r = compare(&cells[a * sizeof(char*)], &cells[b * sizeof(char*)]);
        return descending ? r > 0 : r < 0;
    });
    return rows;
}

TEST(DvRowSort, RadixKeysOrderAsTheCompareFunctionsStably)
{
    struct Case {
        const char* keys;  // one letter per key column: i, f or d
        bool wide;         // random bit patterns too (more radix passes)
    };
    const Case cases[] = {{"i", false}, {"i", true}, {"f", false}, {"f", true}, {"d", false},
                          {"d", true},  {"id", false}, {"di", true}, {"fdi", false}};
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        std::vector<Column> columns;
        for (const char* k = c.keys; *k; k++) columns.push_back(column(k, rng, c.wide));
        std::vector<DvRowSort::Key> keys;
        for (Column& col : columns) {
            col.key.cells = col.cells.data();
            keys.push_back(col.key);
        }
        ASSERT_TRUE(DvRowSort::radixSortable(keys));
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(c.keys) + (c.wide ? " wide" : " pool") + (descending ? " descending" : ""));
            EXPECT_EQ(sorted(keys, descending), expected(keys, descending));
        }
    }
}

TEST(DvRowSort, TextKeysOrderAsTheirCompareFunctions)
{
    // Texts longer than eight bytes share their first eight, and bytes
    // above 127 order after ASCII.
    const char* texts[] = {"?", "", "b", "a", "ab", "B", "?x", "a", "abcdefgh", "abcdefghi",
                           "abcdefgh\xe9", "abcdefgz", "\xe9t\xe9", "abcdefghij"};
    const unsigned nTexts = sizeof texts / sizeof texts[0];
    std::vector<const char*> owned;
    std::vector<char> cells(ROWS * sizeof(char*));
    std::mt19937 rng(5);
    DvStringType type;
    for (unsigned i = 0; i < ROWS; i++) type.setFromString(&cells[i * sizeof(char*)], texts[rng() % nTexts], 0);
    for (dvCompareFunc compare : {&DvStringType::compareStringsNullsLT, &DvStringType::equalCompareStringsNullsLT}) {
        std::vector<DvRowSort::Key> keys = {{compare, cells.data(), sizeof(char*)}};
        for (bool descending : {false, true}) EXPECT_EQ(sorted(keys, descending), textsSorted(compare, cells, descending));
    }
    type.releaseValues(cells.data(), ROWS);
}

// Texts told apart by their first eight bytes have one order only, which
// the sort reaches without comparing them: short and long texts, bytes
// above 127, one null; then the same with one text twice, or the null and
// the empty text (equal first bytes), where equal texts keep the order of
// the comparison sort.
TEST(DvRowSort, TextsWithDistinctFirstBytesOrderAsTheirCompareFunction)
{
    std::vector<std::string> distinct;
    for (unsigned i = 0; i + 1 < ROWS; i++) {
        const unsigned v = (i * 7919u) % 100000u;
        switch (i % 4) {
        case 0: distinct.push_back("r" + std::to_string(v)); break;
        case 1: distinct.push_back("\xe9" + std::to_string(v)); break;
        case 2: distinct.push_back(std::to_string(100000000u + v) + "tail" + std::to_string(i)); break;
        default: distinct.push_back("g" + std::to_string(v) + "-" + std::to_string(i)); break;
        }
    }
    distinct.push_back("?");
    struct Case {
        const char* name;
        const char* extra;  // replaces the last but one text
    };
    const Case cases[] = {{"distinct", nullptr}, {"a repeat", "r0"}, {"the empty text", ""}};
    for (const Case& c : cases) {
        std::vector<std::string> texts = distinct;
        if (c.extra) texts[ROWS - 2] = c.extra;
        std::shuffle(texts.begin(), texts.end(), std::mt19937(3));
        std::vector<char> cells(ROWS * sizeof(char*));
        DvStringType type;
        for (unsigned i = 0; i < ROWS; i++) type.setFromString(&cells[i * sizeof(char*)], texts[i].c_str(), 0);
        const dvCompareFunc compare = &DvStringType::equalCompareStringsNullsLT;
        std::vector<DvRowSort::Key> keys = {{compare, cells.data(), sizeof(char*)}};
        for (bool descending : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (descending ? " descending" : ""));
            EXPECT_EQ(sorted(keys, descending), textsSorted(compare, cells, descending));
        }
        type.releaseValues(cells.data(), ROWS);
    }
}

}  // namespace
