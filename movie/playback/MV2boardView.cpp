// Where the board's video appears: the zoom fractions it supports, the view
// size calls, and placing the video and the black bands in the window.
#include <algorithm>
#include <cmath>

#include "movie/internal/MV2boardSteps.h"

// Fits the video to a window by choosing one of a fixed set of zoom fractions and centring the
// result. The requested size becomes a ratio, the ratio is rounded down to a fraction (anything
// below the table gives 1/8), and setting the size stores that fraction in the player's video
// state. Placement and the size getter compute from the stored fraction, so it must be set before
// either is used. A query runs the same choice but stores nothing.
void __mv2Nimbra_ZoomToFraction(double zoom, int* numerator, int* denominator)
{
    // Must stay in falling order, as the first bound reached wins: 1.7 passes 4 and 2 and gives
    // 1/1. The bounds 0.33 and 0.166 lie just under a third and a sixth, so a rounded ratio still
    // matches.
    static const struct {
        double least;
        int numerator, denominator;
    } steps[] = {{4, 4, 1},      {2, 2, 1},      {1, 1, 1},       {0.5, 1, 2}, {0.33, 1, 3},
                 {0.25, 1, 4},   {0.2, 1, 5},    {0.166, 1, 6},   {0.1429, 1, 7}};
    for (const auto& step : steps)
        if (zoom >= step.least) {
            *numerator = step.numerator;
            *denominator = step.denominator;
            return;
        }
    *numerator = 1;
    *denominator = 8;
}

namespace {

void fractionFor(MV2player* p, int width, int height, int* n, int* d)
{
    // The smaller ratio makes the video fit both ways. For a 640x480 picture in 1280x600 the
    // ratios are 2 and 1.25, and 1.25 gives 1/1.
    double zoom = std::min(double(width) / p->displayedWidth, double(height) / p->displayedHeight);
    __mv2Nimbra_ZoomToFraction(zoom, n, d);
}

}  // namespace

void mv2NimbraQueryViewSize(MV2player* p, int width, int height, int, int* outWidth,
                            int* outHeight)
{
    int n = 1, d = 1;
    fractionFor(p, width, height, &n, &d);
    *outWidth = p->displayedWidth * n / d;
    *outHeight = p->displayedHeight * n / d;
    __mv2_Message(MV2_SIGN_BIT, "mv2NimbraQueryViewSize: requested %dx%d; got %dx%d (%d/%d)\n",
                  width, height, *outWidth, *outHeight, n, d);
}

void mv2NimbraSetViewSize(MV2player* p, int width, int height, int)
{
    MV2video& v = p->video;
    // Stored even if the board then refuses the zoom, and needed before PlaceVideo, which computes
    // the video's size from it.
    fractionFor(p, width, height, &v.zoomNumerator, &v.zoomDenominator);
    VLControlValue value;
    value.fractVal.numerator = v.zoomNumerator;
    value.fractVal.denominator = v.zoomDenominator;
    if (vlSetControl(v.server, v.dataPath, v.screenDrain, VL_ZOOM, &value) != 0)
        __mv2_Message(2, "Error setting vlControl VL_ZOOM\n");
    __mv2Nimbra_PlaceVideo(p);
}

void mv2NimbraGetViewSize(MV2player* p, int* width, int* height)
{
    *width = p->displayedWidth * p->video.zoomNumerator / p->video.zoomDenominator;
    *height = p->displayedHeight * p->video.zoomNumerator / p->video.zoomDenominator;
}

void __mv2Nimbra_PlaceVideo(MV2player* p)
{
    MV2video& v = p->video;
    int videoWidth = p->displayedWidth * v.zoomNumerator / v.zoomDenominator;
    int videoHeight = p->displayedHeight * v.zoomNumerator / v.zoomDenominator;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(p->display, p->window, &attributes)) return;
    int w = attributes.width, h = attributes.height;
    int x = 0, y = 0;
    Window child;
    // The origin is given to the board in root window coordinates, so the centred corner is
    // translated from the player's window.
    XTranslateCoordinates(p->display, p->window, attributes.root, (w - videoWidth) / 2,
                          (h - videoHeight) / 2, &x, &y, &child);
    // One line more than the gap, so each band overlaps the video's edge by a line. A window of
    // 600 with video of 480 gives bands of 61 lines, at 0 and at 539. A video much taller than the
    // window gives no positive height, and the bands stay as they are.
    int band = (h - videoHeight) / 2 + 1;
    if (band > 0) {
        XMoveResizeWindow(p->display, p->topBand, 0, 0, unsigned(w), unsigned(band));
        XMoveResizeWindow(p->display, p->bottomBand, 0, h - (h - videoHeight) / 2 - 1,
                          unsigned(w), unsigned(band));
    }
    // Sends the queued window requests out before the board is told its new place.
    XFlush(p->display);
    VLControlValue value;
    value.xyVal.x = x;
    value.xyVal.y = y;
    vlSetControl(v.server, v.dataPath, v.screenDrain, VL_ORIGIN, &value);
    value.xyVal.x = videoWidth;
    value.xyVal.y = videoHeight;
    if (vlSetControl(v.server, v.dataPath, v.screenDrain, VL_SIZE, &value) != 0)
        __mv2_Message(2, "Error setting vlControl VL_SIZE");
}

void mv2NimbraResizeWindow(MV2player* p, Display*, Window)
{
    __mv2Nimbra_PlaceVideo(p);
}
