// Decodes one JPEG field straight into the drawn pixel layout: 32-bit
// pixels, bytes B, G, R, X (what a little-endian 24-bit visual takes).
#ifndef PLATFORM_BOARD_BOARDFIELDDECODER_H
#define PLATFORM_BOARD_BOARDFIELDDECODER_H

#include <cstddef>
#include <vector>

class BoardFieldDecoder {
public:
    BoardFieldDecoder();
    ~BoardFieldDecoder();
    BoardFieldDecoder(const BoardFieldDecoder&) = delete;
    BoardFieldDecoder& operator=(const BoardFieldDecoder&) = delete;

    //! Decodes `bytes` into `pixels` (width x height x 4 bytes, rows top
    //! first); false on bad data. Width and height come through the
    //! pointers.
    bool decode(const unsigned char* bytes, std::size_t size, std::vector<unsigned char>& pixels,
                int* width, int* height);

private:
    struct State;
    State* _state;
};

#endif
