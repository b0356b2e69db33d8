// The integer scan and dense keys of whole columns agree with the cell-by-
// cell path that serves listed rows.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <numeric>
#include <vector>

#include "lib/dv/tables/DvRadixKeys.h"

namespace {

// Each column is scanned twice, once through a row list 0 to n-1 and once with a null list meaning
// the whole column. Both ranges must agree field by field before the bulk keys are held against
// denseKey of each cell.
TEST(DvRadixKeys, WholeIntegerColumnsScanAndKeyAsListedRowsDo)
{
    // With INT32_MIN taken by the null, INT32_MIN + 1 is the lowest real value in the columns
    // below.
    const int32_t N = INT32_MIN;  // the null
    const std::vector<std::vector<int32_t>> columns = {
        {},
        {N},
        {N, N, N},
        {5},
        {5, N, 5},
        {INT32_MAX, N, INT32_MIN + 1},
        {INT32_MIN + 1, INT32_MIN + 1},
        {INT32_MAX},
        {-3, 7, N, 0, -1, 2, N, 7, -3, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -2, 0},
    };
    for (const std::vector<int32_t>& cells : columns) {
        const char* bytes = reinterpret_cast<const char*>(cells.data());
        unsigned n = unsigned(cells.size());
        std::vector<unsigned> rows(n);
        std::iota(rows.begin(), rows.end(), 0u);
        dvradix::Range listed = dvradix::scan(dvradix::INT32, bytes, rows.data(), n);
        dvradix::Range whole = dvradix::scan(dvradix::INT32, bytes, nullptr, n);
        SCOPED_TRACE(::testing::PrintToString(cells));
        EXPECT_EQ(listed.low, whole.low);
        EXPECT_EQ(listed.nanKey, whole.nanKey);
        EXPECT_EQ(listed.top, whole.top);
        if (whole.top >= (uint64_t(1) << 32)) continue;  // dense keys of 32 bits only
        // Starting half way checks that keys are written from keys[0] and not from keys[start]:
        // the last column has 22 cells, so its second run begins at cell 11 and keys[0] belongs to
        // that cell. With no cells or one, both starts are 0.
        for (unsigned start : {0u, n / 2}) {
            std::vector<unsigned> keys(n - start);
            dvradix::denseInts(whole, bytes, start, n - start, keys.data());
            for (unsigned i = start; i < n; i++)
                EXPECT_EQ(dvradix::denseKey(listed, bytes + size_t(i) * 4), keys[i - start]) << "cell " << i;
        }
    }
}

}  // namespace
