/*
 * Copies the clip's frames into memory once and recognises them by exact pixel comparison.
 * awaitFirst finds where the view lies in the window; shownAt grabs that window afresh and tries
 * the frames in order at this one place, so the lowest matching number wins.
 */
#include "ClipFrames.h"

#include <cstring>

ClipFrames::ClipFrames(const ClipMovie& clip)
{
    for (int n = 0; n < ClipMovie::frames; ++n) _frames.push_back(clip.frame(n));
}

ClipPlace ClipFrames::awaitFirst(const ScreenDriver& screen, Window window, int timeoutMs) const
{
    ClipPlace place;
    if (screen.awaitPicture(window, _frames[0], &place.x, &place.y, timeoutMs))
        place.window = window;
    return place;
}

int ClipFrames::shownAt(const ScreenDriver& screen, const ClipPlace& place) const
{
    ScreenImage shot = screen.grab(place.window);
    for (std::size_t n = 0; n < _frames.size(); ++n) {
        if (matches(shot, place.x, place.y, _frames[n])) return static_cast<int>(n);
    }
    return -1;
}

bool ClipFrames::matches(const ScreenImage& shot, int x, int y, const ScreenImage& frame) const
{
    if (frame.width == 0 || x < 0 || y < 0 || x + frame.width > shot.width ||
        y + frame.height > shot.height) {
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(frame.width) * 3;
    for (int r = 0; r < frame.height; ++r) {
        // Three bytes a pixel: in a shot 400 wide, x 10 in row 2 starts at byte (2 * 400 + 10) * 3
        // = 2430.
        const uint8_t* seen = &shot.rgb[(static_cast<std::size_t>(y + r) * shot.width + x) * 3];
        if (std::memcmp(seen, &frame.rgb[r * row], row) != 0) return false;
    }
    return true;
}
