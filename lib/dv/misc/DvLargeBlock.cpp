#include "lib/dv/misc/DvLargeBlock.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

void* dvAllocLargeBlock(size_t bytes)
{
    if (bytes < DV_HUGE_PAGE_BYTES) return std::malloc(bytes ? bytes : 1);
    // Whole huge pages: a tail shorter than one would be filled with small
    // pages, one fault per 4 KiB, which costs more than the rest together.
    size_t whole = (bytes + DV_HUGE_PAGE_BYTES - 1) & ~(DV_HUGE_PAGE_BYTES - 1);
    if (whole < bytes) return nullptr;
    void* block = nullptr;
    if (posix_memalign(&block, DV_HUGE_PAGE_BYTES, whole) != 0) return nullptr;
    // Before the first touch: pages faulted in later come as huge pages.
    madvise(block, whole, MADV_HUGEPAGE);
    return block;
}
