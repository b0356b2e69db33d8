// Memory for large arrays of cells and texts. Blocks come from the C
// allocator, so free() and realloc() take them like any other; from 2 MiB
// on they are aligned to and advised for huge pages, so that the kernel
// fills them with a few large pages instead of thousands of small ones.
#ifndef LIB_DV_MISC_DVLARGEBLOCK_H
#define LIB_DV_MISC_DVLARGEBLOCK_H

#include <cstddef>

//! Size from which blocks are offered for huge pages.
constexpr size_t DV_HUGE_PAGE_BYTES = size_t(2) << 20;

//! An uninitialised block of bytes (at least 1), or null without memory.
void* dvAllocLargeBlock(size_t bytes);

#endif
