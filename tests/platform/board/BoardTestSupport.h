// Helpers shared by the board's tests: field images of one colour per
// band, and waits with a generous deadline.
#ifndef TESTS_PLATFORM_BOARD_BOARDTESTSUPPORT_H
#define TESTS_PLATFORM_BOARD_BOARDTESTSUPPORT_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/board/BoardCompressor.h"
#include "platform/board/BoardCodes.h"

namespace boardtest {

//! Waits until `done` holds, up to 20 s; its last answer.
inline bool waitFor(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

//! Two fields of width x fieldHeight XBGR pixels: the first all `first`,
//! the second all `second` (bytes R, G, B).
inline std::vector<unsigned char> twoFields(int width, int fieldHeight, const uint8_t first[3],
                                            const uint8_t second[3])
{
    std::vector<unsigned char> pixels(std::size_t(width) * fieldHeight * 8);
    for (std::size_t i = 0; i < pixels.size() / 4; ++i) {
        const uint8_t* c = i < pixels.size() / 8 ? first : second;
        pixels[i * 4 + 1] = c[2];
        pixels[i * 4 + 2] = c[1];
        pixels[i * 4 + 3] = c[0];
    }
    return pixels;
}

//! The board's coding of those two fields (quality 95).
inline std::vector<unsigned char> codedFrame(int width, int fieldHeight, const uint8_t first[3],
                                             const uint8_t second[3])
{
    BoardCompressor* coder = nullptr;
    std::vector<unsigned char> out;
    if (BoardCompressor::open(BOARD_SCHEME_JPEG, &coder) != 0) return out;
    int params[] = {BOARD_PARAM_WIDTH, width, BOARD_PARAM_HEIGHT, fieldHeight,
                    BOARD_PARAM_QUALITY, 95};
    std::vector<unsigned char> pixels = twoFields(width, fieldHeight, first, second);
    if (coder->setParams(params, 6) != 0 || coder->compress(2, pixels.data(), out) != 2)
        out.clear();
    coder->close();
    return out;
}

}  // namespace boardtest

#endif
