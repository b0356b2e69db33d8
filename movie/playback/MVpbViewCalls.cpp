// The public view calls: offset, size and background of a bound movie's
// view, and what a given offset or size would give.
#include "movie/api/MVplayback.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVplayback.h"
#include "movie/internal/MVplaybackCommand.h"

namespace {

// Answers the view calls for movies bound to a window. Each public call takes the recursive caller
// lock, looks up the instance and fails if there is none. Getters and queries then read the
// instance directly, while setters change nothing here and send a command with the values in x, y
// and z. The instance counts y from the window's bottom, so calls with fromBottom at zero convert
// it.
typedef std::lock_guard<std::recursive_mutex> CallerGuard;

// Returns null with MV_BAD_ID set. The callers hold the caller lock for as long as they use the
// pointer.
MVplayback* bound(MVid movie)
{
    MVplayback* p = nullptr;
    if (__mvPB_PlaybackListInitialized() && __mvPB_FindByMovieID(movie, &p) == 0) return p;
    __mvSetError(MV_BAD_ID, "the movie is not bound to a window");
    return nullptr;
}

}  // namespace

DMstatus mvSetViewOffset(MVid movie, int x, int y, int fromBottom)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    MVpbCommand command(MV_CMD_VIEW_OFFSET, p);
    command.x = x;
    // From the top, y is the gap above the view: in a window 480 high with a view of 240, 10
    // becomes 230.
    command.y = fromBottom ? y : p->windowHeight - y - p->viewHeight;
    command.z = fromBottom;
    return __mvPB_SendCommand(command);
}

DMstatus mvGetViewOffset(MVid movie, int* x, int* y, int fromBottom)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    if (x) *x = p->viewX;
    if (y) *y = fromBottom ? p->viewY : p->windowHeight - p->viewY - p->viewHeight;
    return DM_SUCCESS;
}

DMstatus mvQueryViewOffset(MVid movie, int x, int y, int* ox, int* oy, int fromBottom)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    int glY = fromBottom ? y : p->windowHeight - y - p->viewHeight;
    int rx = 0, ry = 0;
    // Uses the current view size and zoom, and moves nothing.
    __mvPBapi_CalcActualOrigin(p, x, glY, &rx, &ry);
    // Here the picture's height counts, not the view's. With the numbers above and a picture 180
    // high, glY 230 gives an origin of 260, which is 40 from the top: the 10 asked for plus a band
    // of 30.
    if (!fromBottom) ry = p->windowHeight - ry - p->zoomedHeight;
    if (ox) *ox = rx;
    if (oy) *oy = ry;
    return DM_SUCCESS;
}

// The last argument is ignored.
DMstatus mvSetViewSize(MVid movie, int width, int height, int)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    MVpbCommand command(MV_CMD_VIEW_SIZE, p);
    command.x = width;
    command.y = height;
    return __mvPB_SendCommand(command);
}

DMstatus mvGetViewSize(MVid movie, int* width, int* height)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    if (width) *width = p->viewWidth;
    if (height) *height = p->viewHeight;
    return DM_SUCCESS;
}

DMstatus mvQueryViewSize(MVid movie, int width, int height, int, int* w, int* h)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    float zoom = float(__mvPBapi_CalcZoom(width, height, p->movieWidth, p->movieHeight));
    // Cut down to whole pixels: a 320 by 240 movie in 500 by 300 has zoom 1.25 and gives 400 by
    // 300.
    if (w) *w = int(p->movieWidth * zoom);
    if (h) *h = int(p->movieHeight * zoom);
    return DM_SUCCESS;
}

DMstatus mvSetViewBackground(MVid movie, uint16_t red, uint16_t green, uint16_t blue)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    MVpbCommand command(MV_CMD_VIEW_BACKGROUND, p);
    command.x = red;
    command.y = green;
    command.z = blue;
    return __mvPB_SendCommand(command);
}

DMstatus mvGetViewBackground(MVid movie, uint16_t* red, uint16_t* green, uint16_t* blue)
{
    CallerGuard caller(__mvPB_CallerLock());
    MVplayback* p = bound(movie);
    if (!p) return DM_FAILURE;
    if (red) *red = uint16_t(p->backgroundRed);
    if (green) *green = uint16_t(p->backgroundGreen);
    if (blue) *blue = uint16_t(p->backgroundBlue);
    return DM_SUCCESS;
}
