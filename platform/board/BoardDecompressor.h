// The board's decompressor: one at a time. In continuous mode a thread of
// its own takes one whole JPEG field from the ring at every field period of
// the output's timing (on the monotonic clock), decodes it and hands it to
// the video output, counting the images output and stamping each with the
// media clock. With no whole field in the ring the last image repeats and
// the count stands still.
#ifndef PLATFORM_BOARD_BOARDDECOMPRESSOR_H
#define PLATFORM_BOARD_BOARDDECOMPRESSOR_H

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/board/BoardRing.h"

class BoardDecompressor {
public:
    //! The latest image output.
    struct ImageInfo {
        int64_t ust = 0;          //!< dmGetUST time it came out, ns
        uint64_t imageCount = 0;  //!< images output since the start
    };

    //! 0, BOARD_NOT_INSTALLED, BOARD_IN_USE, or BOARD_FAILED for another scheme.
    static int open(int scheme, BoardDecompressor** out);
    //! Stops the output thread and frees the decompressor and its ring.
    int close();

    //! (parameter, value) pairs, `words` counting both; 0 or BOARD_FAILED
    //! for a negative size. Parameters the board does not use are accepted.
    int setParams(const int* pairs, int words);
    //! Makes the input ring of blocks x blockBytes bytes; null on failure.
    BoardRing* createRing(int blocks, int blockBytes);
    //! Starts the output thread; 0, or BOARD_FAILED without a ring or sizes.
    int startContinuous();
    //! 0 with the latest image; BOARD_NEXT_NOT_READY before the first;
    //! BOARD_BAD_DATA once for each field that failed to decode.
    int nextImageInfo(ImageInfo* info);

private:
    BoardDecompressor() = default;
    ~BoardDecompressor();
    void outputLoop();
    //! One field period's work: take, decode and show a field, if any.
    void outputField();

    int _fieldWidth = 0, _fieldHeight = 0;
    int _outputWidth = 0, _outputHeight = 0;
    std::unique_ptr<BoardRing> _ring;
    std::thread _output;
    std::mutex _lock;
    std::condition_variable _wake;
    bool _running = false;
    ImageInfo _latest;
    int _badFields = 0;
};

#endif
