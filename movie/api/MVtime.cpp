// Time conversion between scales.
#include "movie/api/MVtime.h"

#include <cmath>

int64_t mvConvertTime(int64_t time, int32_t from, int32_t to)
{
    if (from == to) return time;
    if (from == 0) return 0;
    // The product is taken in 64 bits before the division, as stored times
    // rely on; the quotient rounds to even.
    uint64_t product = uint64_t(time) * uint64_t(int64_t(to));
    return int64_t(std::rint(double(int64_t(product)) / double(from)));
}
