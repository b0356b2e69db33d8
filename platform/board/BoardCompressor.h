// The board's coder: each frame as two JPEG field images (baseline, 4:2:2),
// one after the other, from XBGR pixels with the fields stacked.
#ifndef PLATFORM_BOARD_BOARDCOMPRESSOR_H
#define PLATFORM_BOARD_BOARDCOMPRESSOR_H

#include <vector>

class BoardCompressor {
public:
    //! 0, BOARD_NOT_INSTALLED, or BOARD_FAILED for another scheme.
    static int open(int scheme, BoardCompressor** out);
    int close();

    //! (parameter, value) pairs, `words` counting both; 0 or BOARD_FAILED.
    int setParams(const int* pairs, int words);
    //! Compresses `frames` field images of width x field height x 4 bytes
    //! each into `out`; the number of images made, or BOARD_FAILED.
    int compress(int frames, const void* source, std::vector<unsigned char>& out);

private:
    BoardCompressor() = default;

    int _width = 0;
    int _height = 0;
    int _quality = 75;
};

#endif
