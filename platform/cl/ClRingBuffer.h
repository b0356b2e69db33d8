// The input ring of a stream decompressor: the caller writes stream bytes at
// the head, the decoder takes them from the tail. One byte always stays free
// so that a full ring is told apart from an empty one.
#ifndef PLATFORM_CL_CLRINGBUFFER_H
#define PLATFORM_CL_CLRINGBUFFER_H

#include <cstddef>
#include <cstdint>
#include <vector>

class ClRingBuffer {
public:
    explicit ClRingBuffer(std::size_t size);

    unsigned char* memory() { return _memory.data(); }
    std::size_t size() const { return _memory.size(); }
    //! Where the next byte is written.
    unsigned char* head() { return _memory.data() + _head; }
    //! Bytes written and not yet taken.
    std::size_t filled() const;
    //! Free bytes from the head to the end of the memory, and after the wrap.
    void freeSpace(std::size_t* beforeWrap, std::size_t* afterWrap) const;
    //! Records `bytes` written at the head; false when they do not fit.
    bool advanceHead(std::size_t bytes);
    //! Copies up to `count` bytes from the tail out and takes them; the
    //! number copied.
    std::size_t take(void* out, std::size_t count);
    //! Forgets everything written.
    void reset();

private:
    std::vector<unsigned char> _memory;
    std::size_t _head = 0;
    std::size_t _tail = 0;
};

#endif
