// View geometry and the key frame a scrub lands on.
#include <algorithm>

#include "movie/internal/MVplayback.h"

// Computes the zoom and origin of a movie in its view and finds the key frame closest to a given
// frame. The smaller of the two ratios is taken, so the whole picture fits.
double __mvPBapi_CalcZoom(int width, int height, int imageWidth, int imageHeight)
{
    return std::min(double(width) / imageWidth, double(height) / imageHeight);
}

void __mvPBapi_CalcActualOrigin(const MVplayback* p, int viewX, int viewY, int* ox, int* oy)
{
    *ox = p->viewWidth / 2 + viewX - p->zoomedWidth / 2;
    *oy = p->viewHeight / 2 + viewY - p->zoomedHeight / 2;
}

// Looks up to 30 frames each way, never at the frame itself, and returns it unchanged if no key is
// found. A tie goes forward: from 100, keys 95 and 105 give 105.
int __mvPB_NearestKeyFrame(int frame, int last, bool (*isKey)(void*, int), void* context)
{
    int forward = -1, backward = -1;
    for (int f = frame + 1; f <= std::min(last, frame + 30); ++f)
        if (isKey(context, f)) {
            forward = f;
            break;
        }
    for (int f = frame - 1; f >= std::max(0, frame - 30); --f)
        if (isKey(context, f)) {
            backward = f;
            break;
        }
    if (forward < 0 && backward < 0) return frame;
    if (backward < 0) return forward;
    if (forward < 0) return backward;
    return forward - frame <= frame - backward ? forward : backward;
}
