// The decompressor's input ring: the feeding thread writes compressed fields
// at the head, the board's output takes whole JPEG images from the tail.
// Free and valid space are each told as a contiguous part and the part after
// the wrap. Every byte can be used (a fill count tells full from empty).
#ifndef PLATFORM_BOARD_BOARDRING_H
#define PLATFORM_BOARD_BOARDRING_H

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

class BoardRing {
public:
    //! A run of bytes inside the ring.
    struct Span {
        unsigned char* data = nullptr;
        std::size_t bytes = 0;
    };

    explicit BoardRing(std::size_t size);

    std::size_t size() const { return _memory.size(); }
    //! Waits until `wanted` bytes are free, then tells where (the two parts
    //! together hold at least `wanted`). 0; -1 when `wanted` can never fit,
    //! or when abortFd (not -1) became readable while waiting.
    int queryFree(std::size_t wanted, Span* contiguous, Span* wrapped, int abortFd = -1);
    //! The written bytes not yet taken, without waiting.
    void queryValid(Span* contiguous, Span* wrapped);
    //! Bytes written and not yet taken.
    std::size_t filled();
    //! Records `bytes` written at the head; -1 when more than are free.
    int advanceHead(std::size_t bytes);
    //! No more data will come.
    void markDone();
    bool done();
    //! Takes the first whole JPEG image at the tail into `image`; false
    //! (nothing taken) when no whole image is held. Bytes before a start of
    //! image are dropped as garbage.
    bool takeImage(std::vector<unsigned char>& image);

private:
    //! Copies the valid bytes, oldest first (lock held).
    void copyValid(std::vector<unsigned char>& out) const;

    std::vector<unsigned char> _memory;
    std::size_t _head = 0;
    std::size_t _filled = 0;
    bool _done = false;
    std::mutex _lock;
    std::condition_variable _taken;
    std::vector<unsigned char> _scratch;
};

#endif
