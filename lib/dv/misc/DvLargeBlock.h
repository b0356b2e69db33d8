// Memory for large arrays of cells and texts. Blocks come from the C
// allocator, so free() and realloc() take them like any other; from 2 MiB
// on they are aligned to, advised for and rounded up to whole huge pages,
// so that the kernel fills them with a few large pages instead of
// thousands of small ones.
// The advice stays with the addresses: a block that the allocator placed
// in its heap leaves huge-page ranges there when freed, which the next
// large block usually takes again.
#ifndef LIB_DV_MISC_DVLARGEBLOCK_H
#define LIB_DV_MISC_DVLARGEBLOCK_H

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "platform/base/FatalAssert.h"

//! Size from which blocks are offered for huge pages.
constexpr size_t DV_HUGE_PAGE_BYTES = size_t(2) << 20;

//! An uninitialised block of bytes (at least 1), or null without memory.
void* dvAllocLargeBlock(size_t bytes);

//! Frees a block (the deleter of a std::unique_ptr holding one).
struct DvLargeBlockFree {
    void operator()(void* block) const { std::free(block); }
};

//! An uninitialised array of n T (trivial types), stopping the program
//! without memory.
template <typename T>
std::unique_ptr<T[], DvLargeBlockFree> dvLargeArray(size_t n)
{
    void* block = dvAllocLargeBlock(n * sizeof(T));
    FATAL_ASSERT(block != nullptr);
    return std::unique_ptr<T[], DvLargeBlockFree>(static_cast<T*>(block));
}

#endif
