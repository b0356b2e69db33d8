// Display numbers and restart points of pictures in coding order.
#include "platform/cl/ClMpegVideoIndex.h"

void ClMpegVideoIndex::add(int type, int temporalReference, bool gop, int64_t firstByte,
                           int64_t unit)
{
    int coding = count();
    if (gop) _gopBase = coding;
    int display = _gopBase + temporalReference;
    // A reference outside the pictures seen keeps the coding order.
    if (display < 0 || display > coding + 64) display = coding;
    if (std::size_t(display) >= _byDisplay.size()) _byDisplay.resize(std::size_t(display) + 1, -1);
    if (_byDisplay[std::size_t(display)] >= 0) {
        display = int(_byDisplay.size());
        _byDisplay.push_back(-1);
    }
    _byDisplay[std::size_t(display)] = coding;
    _pictures.push_back({type, display, firstByte, unit});
}

int ClMpegVideoIndex::codingOf(int display) const
{
    if (display < 0 || std::size_t(display) >= _byDisplay.size()) return -1;
    return _byDisplay[std::size_t(display)];
}

int ClMpegVideoIndex::restartFor(int coding) const
{
    // A B picture refers to the two anchors before it in coding order, a P
    // picture to the one before it: start at the I picture before the
    // earliest of them.
    int anchorsNeeded = at(coding).type == 3 ? 2 : at(coding).type == 2 ? 1 : 0;
    int c = coding;
    while (anchorsNeeded > 0 && c > 0) {
        --c;
        if (isAnchor(c)) --anchorsNeeded;
    }
    while (c > 0 && at(c).type != 1) --c;
    return c;
}
