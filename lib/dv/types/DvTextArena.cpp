/*
 * Hands out counted texts from large blocks and frees a block when nothing uses it any more. The
 * block's first word counts its living texts plus one hold for the arena, so texts can outlive
 * both the arena and its move to a newer block. Released room is not carved again.
 */
#include "lib/dv/types/DvTextArena.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvLargeBlock.h"
#include "lib/dv/types/DvCountedText.h"
#include "lib/dv/types/DvStringType.h"
#include "platform/base/FatalAssert.h"

namespace {
// Small tables keep small blocks; big ones fill blocks of huge pages.
constexpr size_t FIRST_BLOCK_BYTES = size_t(16) << 10;
// allocTextInNewBlock carves from a fresh block without checking the room again, so the smallest
// block must fit the longest carved text.
static_assert(DvTextArena::LONGEST_CARVED <= FIRST_BLOCK_BYTES / 4, "a long text would not fit a block");

// A block starts with its holds: the texts alive in it, plus one while the
// arena carves from it.
constexpr size_t BLOCK_START = sizeof(size_t);

size_t& holds(char* block) { return *reinterpret_cast<size_t*>(block); }

void dropHold(char* block)
{
    FATAL_ASSERT(holds(block) > 0);
    if (--holds(block) == 0) std::free(block);
}
}  // namespace

DvTextArena::~DvTextArena()
{
    if (_block != nullptr) dropHold(_block);
    std::free(_spare);
}

size_t DvTextArena::nextBlockBytes() const
{
    // Sizes double from 16 KiB up to the huge page size. An expected 100000 bytes raises the first
    // block through 32768 and 65536 to 131072.
    size_t bytes = _blockBytes == 0 ? FIRST_BLOCK_BYTES : 2 * _blockBytes;
    while (bytes < _firstBytes && bytes < DV_HUGE_PAGE_BYTES) bytes *= 2;
    return bytes > DV_HUGE_PAGE_BYTES ? DV_HUGE_PAGE_BYTES : bytes;
}

void* DvTextArena::prepareNextBlock(size_t& bytes)
{
    bytes = nextBlockBytes();
    if (_spare != nullptr || bytes < DV_HUGE_PAGE_BYTES) return nullptr;
    // More than half of the current block is still free, so the next one is not needed yet.
    if (_block != nullptr && size_t(_end - _next) > _blockBytes / 2) return nullptr;
    _spare = static_cast<char*>(dvAllocLargeBlock(bytes));
    return _spare;
}

bool DvTextArena::newBlock()
{
    // A block made ready is one of huge pages, the largest size.
    size_t bytes = _spare != nullptr ? DV_HUGE_PAGE_BYTES : nextBlockBytes();
    char* block = _spare != nullptr ? _spare : static_cast<char*>(dvAllocLargeBlock(bytes));
    _spare = nullptr;
    // The current block is given up only after this test, so a failed allocation leaves it usable.
    if (block == nullptr) return false;
    _blockBytes = bytes;
    if (_block != nullptr) dropHold(_block);
    _block = block;
    holds(block) = 1;
    _next = block + BLOCK_START;
    _end = block + bytes;
    return true;
}

char* DvTextArena::allocTextInNewBlock(size_t length)
{
    // A long text gets its own malloc and a block of 0, so unrefText frees it without the arena.
    if (length > LONGEST_CARVED) return DvStringType::allocText(length);
    size_t bytes = (sizeof(dvtext::Header) + length + 1 + 7) & ~size_t(7);
    if (_block == nullptr || size_t(_end - _next) < bytes) {
        if (!newBlock()) return nullptr;
    }
    return carve(length, bytes);
}

void DvTextArena::releaseText(void* header)
{
    dvtext::Header* h = static_cast<dvtext::Header*>(header);
    // carve stored the header's distance from the block start, so subtracting it finds the hold
    // count.
    dropHold(reinterpret_cast<char*>(h) - h->block);
}
