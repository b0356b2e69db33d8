// Counted texts for the many cells of one column, carved from large blocks
// instead of one malloc each. Each text keeps its own count and is freed
// by it as any counted text is; a block is freed when its last text goes
// and the arena no longer carves from it. Blocks grow from 16 KiB to 2 MiB
// (the size offered for huge pages); long texts get their own block.
#ifndef LIB_DV_TYPES_DVTEXTARENA_H
#define LIB_DV_TYPES_DVTEXTARENA_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lib/dv/types/DvCountedText.h"

//! Text arena (one per column being filled; not shared).
class DvTextArena {
public:
    DvTextArena()
        : _block(nullptr), _next(nullptr), _end(nullptr), _blockBytes(0), _firstBytes(0),
          _spare(nullptr)
    {
    }
    //! Lets go of the current block (its texts keep it) and frees a block
    //! made ready and not carved from.
    ~DvTextArena();
    DvTextArena(const DvTextArena&) = delete;
    DvTextArena& operator=(const DvTextArena&) = delete;

    //! A new counted text of length characters plus the final zero, with
    //! one reference, as DvStringType::allocText gives (null when out of
    //! memory). Room is carved in steps of 8 bytes: a text of up to 7
    //! characters has 8 bytes that the caller may write whole.
    char* allocText(size_t length)
    {
        // Headers stay 8-byte aligned.
        size_t bytes = (sizeof(dvtext::Header) + length + 1 + 7) & ~size_t(7);
        if (length > LONGEST_CARVED || _block == nullptr || size_t(_end - _next) < bytes)
            return allocTextInNewBlock(length);
        return carve(length, bytes);
    }
    //! A counted copy of length characters of text (null when out of memory).
    char* copyText(const char* text, size_t length)
    {
        char* copy = allocText(length);
        if (copy != nullptr) std::memcpy(copy, text, length);
        return copy;
    }

    //! Told before the first text that about bytes will be carved (texts
    //! and their headers): a large column starts with a large block
    //! instead of climbing through small ones.
    void expect(size_t bytes) { _firstBytes = bytes; }

    //! For a caller that faults in memory ahead: allocates the next block
    //! now, when it will be a block of huge pages and none is carved from
    //! yet or the current one is half carved; its address (bytes long),
    //! or null when nothing was allocated.
    void* prepareNextBlock(size_t& bytes);

    //! Called by the last reference of a text carved here.
    static void releaseText(void* header);

    //! Longer texts get a block of their own.
    static constexpr size_t LONGEST_CARVED = size_t(4) << 10;

private:
    //! Starts a new block, larger than the last; false without memory.
    bool newBlock();
    //! The size of the next block.
    size_t nextBlockBytes() const;
    //! allocText when the current block has no room (or the text is long).
    char* allocTextInNewBlock(size_t length);
    //! A text of length characters in bytes of the current block.
    char* carve(size_t length, size_t bytes)
    {
        dvtext::Header* h = reinterpret_cast<dvtext::Header*>(_next);
        h->count = 1;
        h->block = uint32_t(_next - _block);
        _next += bytes;
        ++*reinterpret_cast<size_t*>(_block);  // the block's holds
        dvtext::live++;
        char* text = reinterpret_cast<char*>(h + 1);
        text[length] = '\0';
        return text;
    }

    char* _block;   //!< the block being carved, or null
    char* _next;    //!< its first free byte
    char* _end;     //!< its end
    size_t _blockBytes;  //!< its size
    size_t _firstBytes;  //!< the expected total, or 0
    char* _spare;        //!< the next block, made ready, or null
};

#endif
