// Preparing an image track's frame for a time and drawing it with GL.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>

#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageLayout.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "movie/media/MVimageTrackData.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// The data entry of the chunk shown at the time, or null (error set).
DMparams* entryAt(MVtrack* track, int64_t time, int32_t scale)
{
    // A negative directory time and a directory without an entry there both become
    // MV_NO_DATA_RENDERED; an index that yields no settings is an internal error.
    int64_t dir = __mvT_GetDirectoryTime(track, time, scale);
    int index = 0;
    if (dir < 0 || __mvDL_GetDataParamsIndexAtTime(track->_dirList, dir, &index) != 0) {
        __mvSetErrno(MV_NO_DATA_RENDERED);
        return nullptr;
    }
    DMparams* q = __mvDL_GetDataParamsByIndex(track->_dirList, index);
    if (!q) __mvSetErrno(MV_INTERNAL);
    return q;
}

// A frame of the decoded layout converted into packing 1001, progressive,
// keeping its row order.
int convertToFrameBuffer(MVimageTrackData* d, DMparams* decoded)
{
    // Both buffers must already be large enough. The target starts as a copy of the decoded
    // layout, so width, height and row order carry over.
    DMparams* target = nullptr;
    if (dmParamsCreate(&target) != DM_SUCCESS) return fail(MV_NOMEM);
    int answer = 0;
    if (dmParamsCopyAllElems(decoded, target) != DM_SUCCESS ||
        dmParamsSetEnum(target, DM_IMAGE_PACKING, DM_PACKING_RGBX) != DM_SUCCESS ||
        dmParamsSetEnum(target, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED) != DM_SUCCESS)
        answer = fail(MV_NOMEM);
    if (answer == 0) answer = __mvIT_ConvertFrame(d->_read._data, d->_frame._data, decoded, target);
    dmParamsDestroy(target);
    return answer;
}

// Needs a current GL context; a null extension string counts as no support.
bool hasAbgr()
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_abgr");
}

}  // namespace

int __mvIT_PrepareVideo(MVtrack* track, int64_t time, int32_t scale, int* orientation)
{
    MVimageTrackData* d = __mvIT_Data(track);
    DMparams* q = entryAt(track, time, scale);
    if (!q) return -1;
    // The sizes, packing and row order below must be read while the decoded layout is in place,
    // since they describe the pixels the decoder delivers and not the stored ones.
    MVsavedLayout saved = __mvIT_SetDecodedLayout(q);
    int w = dmParamsGetInt(q, DM_IMAGE_WIDTH);
    int h = dmParamsGetInt(q, DM_IMAGE_HEIGHT);
    int packing = dmParamsGetEnum(q, DM_IMAGE_PACKING);
    int rows = dmParamsGetEnum(q, DM_IMAGE_ORIENTATION);
    int interlacing = dmParamsGetEnum(q, DM_IMAGE_INTERLACING);
    uint32_t bytes = uint32_t(w) * uint32_t(h) * 4;
    int frames = 0;
    uint32_t read = 0;
    int answer = __mvIT_GrowBuffer(bytes, &d->_frame);
    if (answer == 0 && packing == DM_PACKING_RGBX && interlacing == DM_IMAGE_NONINTERLACED) {
        answer = __mvT_ReadFramesAtTime(track, time, 1, scale, d->_frame._capacity, d->_frame._data,
                                        &frames, &read);
    } else if (answer == 0) {
        // Every other layout is converted, so the frame buffer always holds
        // this time's picture (fields merged, whatever the packing).
        answer = __mvIT_GrowBuffer(bytes, &d->_read);
        if (answer == 0)
            answer = __mvT_ReadFramesAtTime(track, time, 1, scale, d->_read._capacity,
                                            d->_read._data, &frames, &read);
        if (answer == 0) answer = convertToFrameBuffer(d, q);
    }
    __mvIT_RestoreDecodedLayout(q, saved);
    if (answer != 0) {
        // The frame buffer may be partly overwritten, so the mark of the earlier time is removed
        // and __mvIT_RenderToGL will prepare again.
        d->_preparedTime = -1;
        d->_preparedScale = -1;
        return -1;
    }
    d->_preparedTime = time;
    d->_preparedScale = scale;
    d->_preparedOrientation = rows;
    if (orientation) *orientation = rows;
    return 0;
}

// Carries the track's display rectangle through the track's matrix, the movie's matrix and the
// scale from bounding to movie rectangle. With a bounding width of 320 and a movie width of 640,
// an edge at 100 becomes 200. Unlike the picture placement in __mvIT_RenderToImageBuffer, the
// bounding origin is not subtracted and nothing is clipped.
int __mvIT_GetScreenCoord(MVtrack* track, int32_t rect[4])
{
    int32_t b[4];
    int32_t m[4];
    float movie[3][3];
    __mvMV_GetBoundingRect(track->_movie, b);
    __mvMV_GetRect(track->_movie, m);
    __mvMV_GetMatrix2d(track->_movie, movie);
    float n[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            n[i][j] = 0.0f;
            for (int k = 0; k < 3; ++k) n[i][j] += track->_matrix[i][k] * movie[k][j];
        }
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = track->_displayWidth;
    rect[3] = track->_displayHeight;
    __mvMV_TransformRect(rect, n);
    // A bounding rectangle without width or height leaves that axis as is.
    float sx = b[2] != b[0] ? float(m[2] - m[0]) / float(b[2] - b[0]) : 1.0f;
    float sy = b[3] != b[1] ? float(m[3] - m[1]) / float(b[3] - b[1]) : 1.0f;
    rect[0] = int32_t(std::rint(float(rect[0]) * sx));
    rect[2] = int32_t(std::rint(float(rect[2]) * sx));
    rect[1] = int32_t(std::rint(float(rect[1]) * sy));
    rect[3] = int32_t(std::rint(float(rect[3]) * sy));
    return 0;
}

int __mvIT_RenderToGL(MVtrack* track, int64_t time, int32_t scale)
{
    MVimageTrackData* d = __mvIT_Data(track);
    if (time < __mvT_GetOffset(track, scale) || time > __mvT_GetDuration(track, scale))
        return fail(MV_NO_DATA_RENDERED);
    // The end of the track shows its last frame, which starts a unit of the
    // track's own scale before it.
    int32_t own = __mvT_GetTimeScale(track);
    // With a track scale of 600 and an end of 6000, time 10 in scale 1 converts to 6000 and
    // becomes 5999 in scale 600. Time and scale must change together.
    int64_t end = __mvT_GetDuration(track, own);
    if (mvConvertTime(time, scale, own) >= end) {
        time = end - 1;
        scale = own;
    }
    int64_t dir = __mvT_GetDirectoryTime(track, time, scale);
    if (dir < 0 || dir >= __mvDL_GetDuration(track->_dirList)) return fail(MV_NO_DATA_RENDERED);
    int orientation = d->_preparedOrientation;
    // The prepared frame is reused only when both numbers match, so the same moment given in
    // another scale is prepared again.
    if ((time != d->_preparedTime || scale != d->_preparedScale) &&
        __mvIT_PrepareVideo(track, time, scale, &orientation) != 0)
        return -1;
    // The entry supplies just the pixel size, which the switch of layouts does not change; the row
    // order comes from the prepared frame.
    DMparams* q = entryAt(track, time, scale);
    if (!q) return -1;
    return __mvIT_DrawFrame(track, dmParamsGetInt(q, DM_IMAGE_WIDTH),
                            dmParamsGetInt(q, DM_IMAGE_HEIGHT), orientation, d->_frame._data);
}

// w and h must not be 0, as they divide the zoom. Both returns pop the matrix pushed here.
int __mvIT_DrawFrame(MVtrack* track, int w, int h, int orientation, const void* pixels)
{
    glPushMatrix();
    glTranslatef(track->_matrix[0][2], track->_matrix[1][2], 0.0f);
    glScalef(track->_matrix[0][0], track->_matrix[1][1], 1.0f);
    int32_t r[4];
    if (__mvIT_GetScreenCoord(track, r) != 0) {
        glPopMatrix();
        return -1;
    }
    // The zoom is screen size over frame size: a 320-wide frame in a 640-wide rectangle gets 2.
    float zx = float(r[2] - r[0]) / float(w);
    float zy = float(r[3] - r[1]) / float(h);
    // GL draws rows upward from the raster position, so a bottom-to-top frame starts at the
    // origin.
    if (orientation == DM_BOTTOM_TO_TOP) {
        glRasterPos2f(0.0f, 0.0f);
        glPixelZoom(zx, zy);
    } else {
        // A top-to-bottom frame starts at the upper edge, and the negative zoom draws its rows
        // downward.
        glRasterPos2f(0.0f, float(track->_displayHeight));
        glPixelZoom(zx, -zy);
    }
    glDrawPixels(w, h, hasAbgr() ? GL_ABGR_EXT : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPopMatrix();
    return 0;
}
