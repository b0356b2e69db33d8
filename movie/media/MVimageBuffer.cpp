// Rendering an image track's frame into a caller's buffer, and reading a
// frame by number as the library's native frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVcodec.h"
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

int32_t clamp(int32_t v, int32_t low, int32_t high)
{
    return v < low ? low : (v > high ? high : v);
}

// Where the frame lands in a w x h picture: the screen rectangle taken from
// the bounding rectangle's origin, then clipped to the picture.
void placeInPicture(MVtrack* track, int32_t w, int32_t h, int32_t r[4])
{
    int32_t b[4];
    int32_t m[4];
    __mvMV_GetBoundingRect(track->_movie, b);
    __mvMV_GetRect(track->_movie, m);
    int32_t placed[4] = {0, 0, track->_displayWidth, track->_displayHeight};
    float movie[3][3];
    __mvMV_GetMatrix2d(track->_movie, movie);
    // n is the track's matrix times the movie's, so the display rectangle goes through both in one
    // transform.
    float n[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            n[i][j] = 0.0f;
            for (int k = 0; k < 3; ++k) n[i][j] += track->_matrix[i][k] * movie[k][j];
        }
    __mvMV_TransformRect(placed, n);
    float sx = b[2] != b[0] ? float(m[2] - m[0]) / float(b[2] - b[0]) : 1.0f;
    float sy = b[3] != b[1] ? float(m[3] - m[1]) / float(b[3] - b[1]) : 1.0f;
    // With a bounding rectangle from 0 to 320 and a movie rectangle 640 wide, sx is 2, so an edge
    // at 10 lands on 20 and one at 110 on 220, cut to 200 when w is 200. A frame wholly outside
    // ends with equal edges, an empty rectangle that renderIntoPicture does not draw.
    r[0] = clamp(int32_t(std::rint(float(placed[0] - b[0]) * sx)), 0, w);
    r[2] = clamp(int32_t(std::rint(float(placed[2] - b[0]) * sx)), 0, w);
    r[1] = clamp(int32_t(std::rint(float(placed[1] - b[1]) * sy)), 0, h);
    r[3] = clamp(int32_t(std::rint(float(placed[3] - b[1]) * sy)), 0, h);
}

// Derives the pixel size from the whole frame's size: 1228800 bytes for 640 x 480 give 4. The
// division rounds down, so a packing under one byte per pixel gives 0, as does an empty picture,
// and renderIntoPicture refuses both.
int bytesPerPixel(const DMparams* layout)
{
    int64_t pixels =
        int64_t(dmParamsGetInt(layout, DM_IMAGE_WIDTH)) * dmParamsGetInt(layout, DM_IMAGE_HEIGHT);
    return pixels > 0 ? int(dmImageFrameSize(layout) / pixels) : 0;
}

void zeroPicture(unsigned char* out, int w, int h, int bpp, int stride)
{
    for (int y = 0; y < h; ++y)
        std::memset(out + size_t(y) * size_t(w + stride) * size_t(bpp), 0, size_t(w) * size_t(bpp));
}

// The caller owns the copy and must destroy it. Null means a failure with no error number set
// here, so the caller sets one.
DMparams* layoutOfSize(const DMparams* layout, int w, int h)
{
    DMparams* copy = nullptr;
    if (dmParamsCreate(&copy) != DM_SUCCESS) return nullptr;
    if (dmParamsCopyAllElems(layout, copy) != DM_SUCCESS ||
        dmParamsSetInt(copy, DM_IMAGE_WIDTH, w) != DM_SUCCESS ||
        dmParamsSetInt(copy, DM_IMAGE_HEIGHT, h) != DM_SUCCESS) {
        dmParamsDestroy(copy);
        return nullptr;
    }
    return copy;
}

// The frame at the time, read in the entry's decoded layout and converted
// into the rectangle `r` of the caller's picture starting at `out`.
int renderConverted(MVtrack* track, int64_t time, int32_t scale, DMparams* q,
                    const DMparams* layout, const int32_t r[4], unsigned char* out, int extra,
                    int bpp)
{
    MVimageTrackData* d = __mvIT_Data(track);
    int w = r[2] - r[0];
    int h = r[3] - r[1];
    DMparams* sized = layoutOfSize(layout, w, h);
    if (!sized) return fail(MV_NOMEM);
    int frames = 0;
    uint32_t bytes = 0;
    // The buffer is sized for 32-bit pixels because a decoder writes those whatever packing the
    // entry names.
    int answer = __mvIT_GrowBuffer(uint32_t(__mvIT_RGBXFrameSize(q)), &d->_read);
    if (answer == 0)
        answer = track->_methods.ReadFramesAtTime(track, time, 1, scale, d->_read._capacity,
                                                  d->_read._data, &frames, &bytes);
    // `extra` is the number of pixels between the end of one row of the rectangle and the start of
    // the next; at 0 the rows are contiguous and can be converted straight into the picture.
    if (answer == 0 && extra == 0) answer = __mvIT_ConvertFrame(d->_read._data, out, q, sized);
    if (answer == 0 && extra != 0) {
        void* picture = std::malloc(size_t(w) * size_t(h) * size_t(bpp));
        answer = picture ? __mvIT_ConvertFrame(d->_read._data, picture, q, sized) : fail(MV_NOMEM);
        if (answer == 0) __mvIT_CopyRowsWithStride(picture, out, w, h, bpp, extra);
        std::free(picture);
    }
    dmParamsDestroy(sized);
    return answer;
}

// A JPEG picture that differs from the caller's layout only in its row
// order: the decoder writes the rows in the caller's order at no cost,
// rather than decoding and flipping a copy.
bool flipsWhileDecoding(const DMparams* q, const DMparams* layout)
{
    // The row order is not compared, since decodeInRowOrder deals with it. q holds the decoded
    // layout here, so its packing is DM_PACKING_RGBX and a caller with another packing goes
    // through the conversion.
    const char* scheme = dmParamsGetString(q, DM_IMAGE_COMPRESSION);
    return scheme && std::strcmp(scheme, "JPEG") == 0 &&
           dmParamsGetInt(q, DM_IMAGE_WIDTH) == dmParamsGetInt(layout, DM_IMAGE_WIDTH) &&
           dmParamsGetInt(q, DM_IMAGE_HEIGHT) == dmParamsGetInt(layout, DM_IMAGE_HEIGHT) &&
           dmParamsGetEnum(q, DM_IMAGE_PACKING) == dmParamsGetEnum(layout, DM_IMAGE_PACKING) &&
           dmParamsGetEnum(q, DM_IMAGE_INTERLACING) == DM_IMAGE_NONINTERLACED &&
           dmParamsGetEnum(layout, DM_IMAGE_INTERLACING) == DM_IMAGE_NONINTERLACED;
}

int decodeInRowOrder(MVtrack* track, int entry, int64_t time, int32_t scale, void* picture,
                     const DMparams* layout)
{
    MVimageTrackData* d = __mvIT_Data(track);
    // The codec of this entry must be current before its orientation is read or changed, or the
    // setting would go to another entry's decoder.
    if (__mvIT_SelectCodecEntry(track, entry) != 0) return -1;
    if (!d->_codec) return fail(MV_INTERNAL);
    int noted = __mvCD_GetOrientation(d->_codec);
    int wanted = dmParamsGetEnum(layout, DM_IMAGE_ORIENTATION);
    if (noted != wanted && __mvCD_SetOrientation(d->_codec, wanted) != 0) return -1;
    int frames = 0;
    uint32_t bytes = 0;
    int answer = __mvT_ReadFramesAtTime(track, time, 1, scale, uint32_t(dmImageFrameSize(layout)),
                                        picture, &frames, &bytes);
    // The codec outlives this call, so its former row order is put back even after a failed read;
    // otherwise later reads would get their rows reversed. A failure to put it back fails the
    // call.
    if (noted != wanted && __mvCD_SetOrientation(d->_codec, noted) != 0) answer = -1;
    return answer;
}

// The frame at the time into a W x H picture, at `place` when given, else
// where the track lies in the movie.
int renderIntoPicture(MVtrack* track, int64_t time, int32_t scale, void* buffer, DMparams* layout,
                      const int32_t* place)
{
    unsigned char* picture = static_cast<unsigned char*>(buffer);
    int W = dmParamsGetInt(layout, DM_IMAGE_WIDTH);
    int H = dmParamsGetInt(layout, DM_IMAGE_HEIGHT);
    int stride =
        dmParamsIsPresent(layout, MV_IMAGE_STRIDE) ? dmParamsGetInt(layout, MV_IMAGE_STRIDE) : 0;
    int bpp = bytesPerPixel(layout);
    if (W <= 0 || H <= 0 || bpp <= 0 || stride < 0) return fail(MV_BAD_PARAM);
    int index = __mvT_TimeToDataIndex(track, time, scale);
    // A time before the track, at or past its end, or without a chunk is no error: the picture is
    // cleared and the call succeeds.
    if (time < __mvT_GetOffset(track, scale) || time >= __mvT_GetDuration(track, scale) ||
        index < 0 || index >= __mvDL_GetNumDataIndex(track->_dirList)) {
        zeroPicture(picture, W, H, bpp, stride);
        return 0;
    }
    uint32_t size = 0;
    int entry = 0;
    int key = 0;
    int32_t frames = 0;
    if (__mvDL_GetDataInfo(track->_dirList, index, &size, &entry, &key, &frames) != 0) return -1;
    DMparams* q = __mvDL_GetDataParamsByIndex(track->_dirList, entry);
    if (!q) return fail(MV_INTERNAL);
    // This changes the directory's own entry, so each path below must reach the restore at the
    // end; a return in between would leave the entry describing a layout its stored data does not
    // have.
    MVsavedLayout saved = __mvIT_SetDecodedLayout(q);
    int32_t r[4] = {0, 0, W, H};
    if (place)
        std::copy(place, place + 4, r);
    else
        placeInPicture(track, W, H, r);
    bool whole = r[0] == 0 && r[1] == 0 && r[2] == W && r[3] == H;
    int answer = 0;
    if (whole && stride == 0 && flipsWhileDecoding(q, layout)) {
        answer = decodeInRowOrder(track, entry, time, scale, picture, layout);
    } else if (whole && stride == 0 && __mvIT_SameImageLayout(layout, q)) {
        int frames = 0;
        uint32_t bytes = 0;
        answer = __mvT_ReadFramesAtTime(track, time, 1, scale, uint32_t(dmImageFrameSize(layout)),
                                        picture, &frames, &bytes);
    } else {
        // Pixels outside the rectangle would otherwise keep old contents; a frame that covers the
        // picture overwrites them all.
        if (!whole) zeroPicture(picture, W, H, bpp, stride);
        // The rectangle's y runs upward, while rows are counted in memory order. For H 480 and y
        // from 100 to 300, a bottom-to-top picture skips 100 rows and a top-to-bottom one skips
        // 480 - 300 = 180.
        int rows =
            dmParamsGetEnum(layout, DM_IMAGE_ORIENTATION) == DM_BOTTOM_TO_TOP ? r[1] : H - r[3];
        unsigned char* out =
            picture + (size_t(rows) * size_t(W + stride) + size_t(r[0])) * size_t(bpp);
        // The row gap passed on is the stride plus the part of the width not covered: 440 pixels
        // for a 200-wide rectangle in a 640-wide picture without stride.
        if (r[2] > r[0] && r[3] > r[1])
            answer = renderConverted(track, time, scale, q, layout, r, out,
                                     stride + W - (r[2] - r[0]), bpp);
    }
    __mvIT_RestoreDecodedLayout(q, saved);
    return answer;
}

}  // namespace

int __mvIT_RenderToImageBuffer(MVtrack* track, int64_t time, int32_t scale, void* buffer,
                               DMparams* layout)
{
    return renderIntoPicture(track, time, scale, buffer, layout, nullptr);
}

// The track's own frame whatever the matrices and the other tracks say: the
// whole picture at the track's frame size.
int __mvIT_ReadRGBXImage(MVtrack* track, int frame, uint32_t bufferSize, void* buffer)
{
    // The size is checked here because renderIntoPicture takes no buffer size and relies on the
    // layout alone.
    if (bufferSize < uint32_t(__mvIT_Data(track)->_frameSize)) return fail(MV_BUFFER_TOO_SMALL);
    DMparams* layout = nullptr;
    if (dmParamsCreate(&layout) != DM_SUCCESS) return fail(MV_NOMEM);
    int answer = 0;
    if (dmParamsCopyAllElems(track->_params, layout) != DM_SUCCESS ||
        dmParamsSetEnum(layout, DM_IMAGE_PACKING, DM_PACKING_RGBX) != DM_SUCCESS ||
        dmParamsSetEnum(layout, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP) != DM_SUCCESS ||
        dmParamsSetEnum(layout, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED) != DM_SUCCESS)
        answer = fail(MV_NOMEM);
    // The frame size the callers' buffers are counted in.
    const int32_t whole[4] = {0, 0, dmParamsGetInt(layout, DM_IMAGE_WIDTH),
                              dmParamsGetInt(layout, DM_IMAGE_HEIGHT)};
    if (answer == 0)
        answer = renderIntoPicture(track, __mvT_GetTrackTime(track, frame),
                                   __mvT_GetTimeScale(track), buffer, layout, whole);
    dmParamsDestroy(layout);
    return answer;
}

// True when neither axis is mirrored: only the signs of the two scale factors count, a zero factor
// passes, and the off-diagonal terms play no part.
int __mvIT_IsTrackSimple(const MVtrack* track)
{
    return track->_matrix[0][0] >= 0.0f && track->_matrix[1][1] >= 0.0f;
}

// `extra` is in pixels. With width 200, extra 440 and 4 bytes per pixel, 800 bytes are copied per
// row and output rows start 2560 bytes apart; the gap is not written. The two buffers must not
// overlap.
void __mvIT_CopyRowsWithStride(const void* source, void* destination, int width, int height,
                               int bytesPerPixel, int extra)
{
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t row = size_t(width) * size_t(bytesPerPixel);
    size_t pitch = size_t(width + extra) * size_t(bytesPerPixel);
    for (int y = 0; y < height; ++y) std::memcpy(out + y * pitch, in + y * row, row);
}
