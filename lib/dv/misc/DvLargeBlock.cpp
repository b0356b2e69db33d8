#include "lib/dv/misc/DvLargeBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

void* dvAllocLargeBlock(size_t bytes)
{
    if (bytes < DV_HUGE_PAGE_BYTES) return std::malloc(bytes ? bytes : 1);
    void* block = nullptr;
    if (posix_memalign(&block, DV_HUGE_PAGE_BYTES, bytes) != 0) return nullptr;
    // Before the first touch: pages faulted in later come as huge pages.
    size_t advised = bytes & ~size_t(4095);
    madvise(block, advised, MADV_HUGEPAGE);
    return block;
}
