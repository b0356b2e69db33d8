// The bytes of one elementary stream as a decoder takes them in: file bytes
// arrive in order from some offset, system-stream packets are taken apart,
// and every elementary byte keeps the file offset it came from (and the
// offset of the packet that carried it), so that a decoder can later start
// reading again at any byte it has seen.
#ifndef PLATFORM_CL_CLMPEGFEED_H
#define PLATFORM_CL_CLMPEGFEED_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ClMpegFeed {
public:
    //! `system` false: the file is the elementary stream itself.
    ClMpegFeed(bool system, bool video) : _system(system), _video(video) {}

    //! Reading starts again at the unit at `unitOffset`; elementary bytes
    //! before file offset `firstByte` are dropped.
    void restart(int64_t unitOffset, int64_t firstByte);
    //! The file offset the next file bytes come from.
    int64_t cursor() const { return _base + int64_t(_window.size()); }
    //! Takes file bytes; false with `error` set on bytes that are no stream.
    bool push(const unsigned char* bytes, std::size_t size, std::string* error);
    //! True once the end code was read.
    bool ended() const { return _ended; }

    //! Elementary bytes not yet taken.
    const std::vector<unsigned char>& bytes() const { return _es; }
    //! The file offset of elementary byte `index`, and of its packet.
    int64_t fileOffset(std::size_t index) const;
    int64_t unitOffset(std::size_t index) const;
    //! Drops the first `count` elementary bytes.
    void consume(std::size_t count);

private:
    struct Piece {
        std::size_t esStart;  //!< where the piece begins in _es
        int64_t file;         //!< its file offset
        int64_t unit;         //!< the offset of the packet carrying it
    };
    void append(const unsigned char* p, std::size_t n, int64_t file, int64_t unit);
    const Piece& pieceOf(std::size_t index) const;

    bool _system;
    bool _video;
    int _streamId = -1;
    bool _ended = false;
    std::vector<unsigned char> _window;  //!< file bytes from _base not yet parsed
    int64_t _base = 0;
    int64_t _firstByte = 0;
    std::vector<unsigned char> _es;
    std::vector<Piece> _pieces;
};

#endif
