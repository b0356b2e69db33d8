/*
 * Plays JPEG fields from a ring to the video output at a steady rate. The caller opens the one
 * decompressor, sets the sizes, makes the ring and then starts the output thread, which takes,
 * decodes and presents one field per period until the object is closed. _lock guards the sizes,
 * the running flag and the counters shared with the caller; the ring and the video output have
 * locks of their own, which may be taken while _lock is held, not the other way round.
 */
#include "platform/board/BoardDecompressor.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <vector>

#include "platform/board/BoardCodes.h"
#include "platform/board/BoardFieldDecoder.h"
#include "platform/board/BoardSwitches.h"
#include "platform/board/BoardVideoOutput.h"

namespace {

std::atomic<bool> decompressorOpen{false};

// The media clock (dmGetUST) reads the same monotonic clock.
using Clock = std::chrono::steady_clock;

}  // namespace

int BoardDecompressor::open(int scheme, BoardDecompressor** out)
{
    *out = nullptr;
    if (scheme != BOARD_SCHEME_JPEG) return BOARD_FAILED;
    if (!BoardSwitches::installed()) return BOARD_NOT_INSTALLED;
    // exchange tests and sets in one step, so two threads cannot both get the board. It comes last
    // so that a refused open leaves the flag alone.
    if (decompressorOpen.exchange(true)) return BOARD_IN_USE;
    *out = new BoardDecompressor;
    return 0;
}

BoardDecompressor::~BoardDecompressor()
{
    {
        // Changing the flag under the lock keeps the loop from missing the wake between its test
        // and its sleep.
        std::lock_guard<std::mutex> hold(_lock);
        _running = false;
        _wake.notify_all();
    }
    // The thread uses the ring and the members, so it must end before they are destroyed and
    // before another open can succeed. The lock is already released here, since the loop needs it
    // to leave.
    if (_output.joinable()) _output.join();
    decompressorOpen = false;
}

int BoardDecompressor::close()
{
    delete this;
    return 0;
}

int BoardDecompressor::setParams(const int* pairs, int words)
{
    if (words < 0 || words % 2 != 0) return BOARD_FAILED;
    std::lock_guard<std::mutex> hold(_lock);
    for (int i = 0; i < words; i += 2) {
        int value = pairs[i + 1];
        int* target = nullptr;
        switch (pairs[i]) {
        case BOARD_PARAM_WIDTH: target = &_outputWidth; break;
        case BOARD_PARAM_HEIGHT: target = &_outputHeight; break;
        case BOARD_PARAM_FIELD_WIDTH: target = &_fieldWidth; break;
        case BOARD_PARAM_FIELD_HEIGHT: target = &_fieldHeight; break;
        default: continue;
        }
        // Pairs before a negative value have already been stored when the call fails.
        if (value < 0) return BOARD_FAILED;
        *target = value;
    }
    return 0;
}

BoardRing* BoardDecompressor::createRing(int blocks, int blockBytes)
{
    // The product is formed in 64 bits, as 65536 x 65536 would overflow an int. The limit is 1
    // GiB.
    if (blocks <= 0 || blockBytes <= 0 || int64_t(blocks) * blockBytes > (int64_t(1) << 30))
        return nullptr;
    std::lock_guard<std::mutex> hold(_lock);
    // The output thread reads _ring without _lock, so the ring must not change while it runs.
    // Before the start, a second call frees the first ring, and pointers to it go dead.
    if (_running) return nullptr;
    _ring = std::make_unique<BoardRing>(std::size_t(blocks) * std::size_t(blockBytes));
    return _ring.get();
}

int BoardDecompressor::startContinuous()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (!_ring || _running || _fieldHeight <= 0 || _outputHeight <= 0) return BOARD_FAILED;
    try {
        // The new thread waits for _lock at the top of its loop function, so it cannot see
        // _running before it is set below.
        _output = std::thread(&BoardDecompressor::outputLoop, this);
    } catch (const std::system_error&) {
        // Out of threads or memory: a failure to report, not an exception
        // out of the engine's thread.
        return BOARD_FAILED;
    }
    _running = true;
    return 0;
}

int BoardDecompressor::nextImageInfo(ImageInfo* info)
{
    std::lock_guard<std::mutex> hold(_lock);
    // Failed fields are told first, one per call; info is left untouched then.
    if (_badFields > 0) {
        --_badFields;
        return BOARD_BAD_DATA;
    }
    if (_latest.imageCount == 0) return BOARD_NEXT_NOT_READY;
    *info = _latest;
    return 0;
}

void BoardDecompressor::outputLoop()
{
    BoardVideoOutput& video = BoardVideoOutput::instance();
    std::unique_lock<std::mutex> hold(_lock);
    Clock::time_point next = Clock::now();
    while (_running) {
        // The first deadline is the present moment, so the first field is due at once. A true
        // result means that the object is closing.
        if (_wake.wait_until(hold, next, [this] { return !_running; })) break;
        auto period = std::chrono::nanoseconds(int64_t(video.fieldPeriod()));
        if (int pause = BoardSwitches::takeOutputPause()) {
            _wake.wait_for(hold, std::chrono::milliseconds(pause), [this] { return !_running; });
            // The schedule starts again from here, so the fields missed in the pause are not made
            // up.
            next = Clock::now();
            continue;
        }
        if (!BoardSwitches::outputStall()) {
            // outputField takes _lock itself, and decoding under it would hold up the caller.
            hold.unlock();
            outputField(std::chrono::duration_cast<std::chrono::nanoseconds>(
                            next.time_since_epoch()).count());
            hold.lock();
        }
        next += period;
        // After a hold-up, start afresh rather than rush to catch up.
        if (Clock::now() - next > 4 * period) next = Clock::now();
    }
}

void BoardDecompressor::outputField(int64_t fieldTime)
{
    // These live as long as the output thread, so the decoder and the buffers' memory serve again
    // for the next field.
    static thread_local BoardFieldDecoder decoder;
    static thread_local std::vector<unsigned char> image, pixels;
    if (!_ring->takeImage(image)) {
        BoardVideoOutput::instance().repeatField();
        return;
    }
    int width = 0, height = 0;
    // The image has left the ring by now, so a field that fails is used up and not tried again.
    bool decoded = !BoardSwitches::decodeError() &&
                   decoder.decode(image.data(), image.size(), pixels, &width, &height);
    std::lock_guard<std::mutex> hold(_lock);
    if (decoded) {
        // Lines are doubled when the output has room: 120 coded lines for an output height of 240
        // give 2, while 240 lines give 1.
        int repeat = _outputHeight >= 2 * height ? 2 : 1;
        BoardVideoOutput::instance().presentField(pixels, width, height,
                                                  int(_latest.imageCount % 2), repeat, fieldTime);
    } else {
        ++_badFields;
    }
    // A failed field counts too, which keeps the even and odd fields in step.
    ++_latest.imageCount;
    _latest.ust = fieldTime;
}
