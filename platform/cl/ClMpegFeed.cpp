// Taking system-stream packets apart as their bytes arrive.
#include "platform/cl/ClMpegFeed.h"

#include <algorithm>

#include "platform/cl/ClMpegSystem.h"

// Turns file bytes into elementary bytes that can be traced back to their place in the file.
// push() collects system-stream bytes in _window, takes whole units off its front and gives the
// payloads of one stream to append(); in a plain elementary file the bytes go there directly.
// append() adds to _es and records a piece for each run of bytes, from which the offset lookups
// work, and consume() shortens both together. A restart empties everything but the chosen stream,
// so reading goes on with the same one.
void ClMpegFeed::restart(int64_t unitOffset, int64_t firstByte)
{
    _window.clear();
    _es.clear();
    _pieces.clear();
    _base = unitOffset;
    _firstByte = firstByte;
    _ended = false;
}

void ClMpegFeed::append(const unsigned char* p, std::size_t n, int64_t file, int64_t unit)
{
    if (file + int64_t(n) <= _firstByte) return;
    // With _firstByte 1000, 300 bytes from offset 900 lose their first 100 and are recorded at
    // 1000.
    if (file < _firstByte) {
        std::size_t drop = std::size_t(_firstByte - file);
        p += drop;
        n -= drop;
        file = _firstByte;
    }
    if (n == 0) return;
    _pieces.push_back({_es.size(), file, unit});
    _es.insert(_es.end(), p, p + n);
}

bool ClMpegFeed::push(const unsigned char* bytes, std::size_t size, std::string* error)
{
    if (_ended) return true;
    if (!_system) {
        // _window stays empty in this mode, so cursor() is _base; it must be read before _base
        // moves on.
        append(bytes, size, cursor(), cursor());
        _base += int64_t(size);
        return true;
    }
    _window.insert(_window.end(), bytes, bytes + size);
    std::size_t used = 0;
    ClMpegUnit unit;
    while (!_ended) {
        int got = clMpegReadUnit(_window.data(), _window.size(), _base, _base + int64_t(used), &unit,
                                 error);
        if (got < 0) return false;
        // An incomplete unit stays in _window until more bytes arrive.
        if (got == 0) break;
        if (unit.kind == ClMpegUnit::End) _ended = true;
        bool wanted = _video ? clMpegIsVideo(unit.streamId) : clMpegIsAudio(unit.streamId);
        if (unit.kind == ClMpegUnit::Packet && wanted) {
            // The first stream of the wanted kind is kept for good; packets of others are passed
            // over.
            if (_streamId < 0) _streamId = unit.streamId;
            if (unit.streamId == _streamId)
                append(_window.data() + (unit.payload - _base), unit.payloadSize, unit.payload,
                       unit.start);
        }
        used = std::size_t(unit.next - _base);
    }
    _window.erase(_window.begin(), _window.begin() + long(used));
    _base += int64_t(used);
    return true;
}

const ClMpegFeed::Piece& ClMpegFeed::pieceOf(std::size_t index) const
{
    auto it = std::upper_bound(_pieces.begin(), _pieces.end(), index,
                               [](std::size_t i, const Piece& p) { return i < p.esStart; });
    // Needs a piece starting at or before `index`. With pieces at 0, 2000 and 4000, index 2500
    // finds the one at 2000. Where two start at 0, after all bytes were consumed, the newer one
    // wins.
    return *(it - 1);
}

int64_t ClMpegFeed::fileOffset(std::size_t index) const
{
    const Piece& p = pieceOf(index);
    return p.file + int64_t(index - p.esStart);
}

int64_t ClMpegFeed::unitOffset(std::size_t index) const
{
    return pieceOf(index).unit;
}

void ClMpegFeed::consume(std::size_t count)
{
    count = std::min(count, _es.size());
    if (count == 0) return;
    _es.erase(_es.begin(), _es.begin() + long(count));
    // Keep the piece holding the new first byte, starting at 0.
    std::size_t keep = 0;
    while (keep + 1 < _pieces.size() && _pieces[keep + 1].esStart <= count) ++keep;
    _pieces.erase(_pieces.begin(), _pieces.begin() + long(keep));
    // Dropping 2500 bytes from those pieces leaves the second at 0, with its file offset 500
    // higher, and the third at 1500.
    for (Piece& p : _pieces) {
        if (p.esStart <= count) {
            p.file += int64_t(count - p.esStart);
            p.esStart = 0;
        } else {
            p.esStart -= count;
        }
    }
}
