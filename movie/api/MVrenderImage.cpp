// Rendering a moment of a movie into a caller's image buffer: a zero image
// without enabled image tracks, the frame copied straight out of one simple
// track, else the movie drawn offscreen and read back.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovieRender.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Packings read back in byte order R, G, B, A; any other as A, B, G, R.
constexpr int packingRGBABytes = 2001;

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

int intParam(DMparams* params, const char* key, int absent)
{
    // The getter is called only for a key that is there, so a missing key gives exactly `absent`.
    return dmParamsIsPresent(params, key) ? dmParamsGetInt(params, key) : absent;
}

int enumParam(DMparams* params, const char* key, int absent)
{
    return dmParamsIsPresent(params, key) ? dmParamsGetEnum(params, key) : absent;
}

void zeroImage(void* buffer, DMparams* params)
{
    std::memset(buffer, 0, size_t(dmImageFrameSize(params)));
}

// The enabled image tracks: how many, and the first of them.
int enabledImages(MVmovie* movie, MVtrack** first)
{
    int count = 0;
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &track);
        if (__mvT_GetMedium(track) != DM_IMAGE || __mvT_GetEnable(track) != 1) continue;
        // `first` is written only when a track is found, so the caller must set it beforehand.
        if (count++ == 0) *first = track;
    }
    return count;
}

// The drawn picture into the buffer, 4 bytes a pixel.
int readBack(void* buffer, int width, int height, DMparams* params)
{
    // The stride counts extra pixels after each row, not the whole row: width 320 and stride 8
    // make rows of 328 pixels, 1312 bytes.
    int rowLength = width + intParam(params, MV_IMAGE_STRIDE, 0);
    int packing = enumParam(params, DM_IMAGE_PACKING, 0);
    bool rgba = packing == packingRGBABytes || packing == DM_PACKING_RGBX_BYTES;
    GLenum format = rgba ? GL_RGBA : GL_ABGR_EXT;
    if (enumParam(params, DM_IMAGE_ORIENTATION, 0) == DM_TOP_TO_BOTTOM) {
        // GL delivers the bottom row first, so a top-to-bottom picture is read into a tight block
        // without stride and then turned over.
        size_t row = size_t(width) * 4;
        unsigned char* block = static_cast<unsigned char*>(std::malloc(row * size_t(height)));
        if (!block) return fail(MV_NOMEM);
        glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, block);
        unsigned char* out = static_cast<unsigned char*>(buffer);
        // For height 240, output row 0 comes from block row 239. Only `width` pixels are copied
        // per row, so the stride gap keeps what it held.
        for (int y = 0; y < height; ++y)
            std::memcpy(out + size_t(y) * size_t(rowLength) * 4,
                        block + size_t(height - 1 - y) * row, row);
        std::free(block);
        return 0;
    }
    // Lets GL itself step over the stride gap. It is set back to 0 afterwards because the setting
    // stays with the context and the tight read above counts on it.
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glReadPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, buffer);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return 0;
}

int drawOffscreen(MVmovie* movie, int64_t time, int32_t scale, void* buffer, DMparams* params,
                  int width, int height)
{
    int savedError = __mvGetErrno();
    // An empty picture succeeds without touching the buffer or setting up offscreen drawing.
    if (width < 1 || height < 1) return 0;
    // Once this has succeeded there is no return before __mvMV_EndOffscreen, so the two stay
    // paired.
    if (__mvMV_BeginOffscreen(movie, width, height) != 0) return -1;
    __mvMV_ClearGLErrors();
    // Clearing to zero in all four channels makes uncovered areas match what zeroImage writes.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    int status = __mvMV_RenderToGL(movie, time, scale, 0);
    if (status == 0) {
        status = readBack(buffer, width, height, params);
    } else if (__mvGetErrno() == MV_NO_DATA_RENDERED) {
        // Image tracks without data at this time are no failure: the caller gets a zero image and
        // the earlier error number.
        zeroImage(buffer, params);
        __mvSetErrno(savedError);
        status = 0;
    }
    // Asked before the offscreen drawing ends, because GL keeps its errors per context.
    bool glError = __mvMV_ClearGLErrors();
    __mvMV_EndOffscreen(movie);
    // A GL error only turns success into failure; a failure from above keeps its own error number.
    if (status == 0 && glError) return fail(MV_GL_ERROR);
    return status;
}

int renderImage(MVmovie* movie, int64_t time, int32_t scale, void* buffer, DMparams* params)
{
    if (!buffer || !params) return fail(MV_BAD_PARAM);
    int64_t duration = __mvMV_GetDuration(movie, scale);
    // A movie of duration 0 is let through, as no time could lie before its end.
    if (duration != 0 && time >= duration) return fail(MV_TIME_OUT_OF_RANGE);
    if (!dmParamsIsPresent(params, DM_IMAGE_WIDTH) || !dmParamsIsPresent(params, DM_IMAGE_HEIGHT))
        return fail(MV_BAD_PARAM);
    int width = dmParamsGetInt(params, DM_IMAGE_WIDTH);
    int height = dmParamsGetInt(params, DM_IMAGE_HEIGHT);
    MVtrack* image = nullptr;
    int count = enabledImages(movie, &image);
    if (count == 0) {
        zeroImage(buffer, params);
        return 0;
    }
    int32_t view[4];
    __mvMV_GetRect(movie, view);
    // __mvMV_RenderToGL takes its viewport from the movie's rectangle, so that is set to the
    // image's size for the moment. Nothing may return before it is put back below.
    __mvMV_SetRect(movie, 0, 0, width, height);
    int status;
    // A single simple track needs no layering or GL, so its frame is copied directly. Several
    // tracks, an MPEG-1 movie or a track that is not simple must be drawn.
    if (count == 1 && !__mvMV_IsMPEG1(movie) && __mvIT_IsTrackSimple(image))
        status = __mvIT_RenderToImageBuffer(image, time, scale, buffer, params);
    else
        status = drawOffscreen(movie, time, scale, buffer, params, width, height);
    __mvMV_SetRect(movie, view[0], view[1], view[2], view[3]);
    return status;
}

}  // namespace

DMstatus mvRenderMovieToImageBuffer(MVid movie, int64_t time, int32_t scale, void* buffer,
                                    DMparams* params)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](MVmovie* m) {
        return renderImage(m, time, scale, buffer, params);
    });
}
