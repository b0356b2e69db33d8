// Codec objects: creation, opening the library's objects with the frame
// geometry, priming, orientation, buffer size, destruction.
#include "movie/internal/MVcodec.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "movie/api/MVtypes.h"
#include "movie/codecs/MVcodecCalls.h"
#include "movie/internal/MVmovie.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Schemes whose objects take the quality settings, by name.
struct AppleSchemes {
    // A name the library does not know gives a negative number. That never matches a codec in
    // openObjects, which runs only with a scheme of 0 or more.
    int compactVideo;
    int video;
    int animation;
    // Used only in deciding about priming; openObjects makes no special settings for it.
    int indeo;
};

// The numbers are asked for by name at each call. The order here must follow the order of the
// fields, as they are filled by position.
AppleSchemes appleSchemes()
{
    return {clQuerySchemeFromName(CL_CLASS_VIDEO, "Apple Compact Video"),
            clQuerySchemeFromName(CL_CLASS_VIDEO, "Apple Video"),
            clQuerySchemeFromName(CL_CLASS_VIDEO, "Apple Animation"),
            clQuerySchemeFromName(CL_CLASS_VIDEO, "Indeo Video")};
}

// Three packings share one library format, so the library cannot tell them apart by this value.
int frameFormat(int packing)
{
    switch (packing) {
        case DM_PACKING_RGBX:
        case DM_PACKING_CbYCrY:
        case DM_PACKING_XRGB: return CL_FORMAT_XBGR;
        case DM_PACKING_LUMINANCE: return CL_FORMAT_GREY;
        default: return 0;  // refused by the library when a frame is coded
    }
}

// Cuts off rather than rounds, and does not clamp: 0.759 gives 75, 1.0 gives 100.
int percent(float quality)
{
    return int(quality * 100.0f);
}

int setGeometry(MVcodec* c, CLhandle handle)
{
    // An interlaced codec is set up for one field, half the frame's height: 480 lines become 240.
    // The rate loses its fraction, so 29.97 is passed as 29.
    int pairs[] = {CL_PARAM_WIDTH,       c->_width,
                   CL_PARAM_HEIGHT,      c->_interlacing != 0 ? c->_height / 2 : c->_height,
                   CL_PARAM_FORMAT,      frameFormat(c->_packing),
                   CL_PARAM_BITS,        8,
                   CL_PARAM_FRAME_RATE,  int(c->_rate),
                   CL_PARAM_ORIENTATION, c->_orientation == DM_BOTTOM_TO_TOP ? 1 : 0};
    // The 12 counts ints, not pairs, and must grow by two with each pair added to the array.
    return __mvCD_Checked([&] { return clSetParams(handle, pairs, 12); });
}

int setParam(CLhandle handle, int param, int value)
{
    return __mvCD_Checked([&] { return clSetParam(handle, param, value); });
}

// On failure, whatever was opened stays in the codec; __mvCD_Create then closes it through
// __mvCD_Destroy.
int openObjects(MVcodec* c)
{
    if (__mvCD_Checked([&] { return clOpenDecompressor(c->_scheme, &c->_decompressor); }) < 0)
        return -1;
    // A stream decoder gets no geometry and no compressor, so _compressor stays null even in a
    // writable movie.
    if (c->_mpeg) return 0;
    AppleSchemes apple = appleSchemes();
    CLhandle d = c->_decompressor;
    if (setGeometry(c, d) < 0) return -1;
    if (c->_scheme == CL_SCHEME_JPEG &&
        setParam(d, CL_PARAM_JPEG_QUALITY, percent(c->_spatialQuality)) < 0)
        return -1;
    if (c->_scheme == apple.video || c->_scheme == apple.animation ||
        c->_scheme == apple.compactVideo) {
        if (setParam(d, CL_PARAM_SPATIAL_QUALITY, percent(c->_spatialQuality)) < 0 ||
            setParam(d, CL_PARAM_TEMPORAL_QUALITY, percent(c->_temporalQuality)) < 0)
            return -1;
    }
    if (c->_scheme == apple.animation) {
        // This parameter has no fixed number; it is looked up by name in the opened object, and a
        // negative answer means the object lacks it.
        int depth = __mvCD_Checked([&] { return clGetParamID(d, MV_IMAGE_CSIZE); });
        if (depth < 0 || setParam(d, depth, c->_colourSize) < 0) return -1;
    }
    if (c->_scheme == apple.compactVideo &&
        (setParam(d, CL_PARAM_BITRATE, c->_bitrate) < 0 ||
         setParam(d, CL_PARAM_KEY_DISTANCE, c->_keyDistance) < 0))
        return -1;
    // Read-only movies stop here with a decompressor alone, which is why other methods test
    // _compressor or _readOnly first.
    if (c->_readOnly) return 0;
    if (__mvCD_Checked([&] { return clOpenCompressor(c->_scheme, &c->_compressor); }) < 0)
        return -1;
    CLhandle e = c->_compressor;
    // The compressor is an object of its own and shares no settings with the decompressor, so the
    // geometry is set again.
    if (setGeometry(c, e) < 0) return -1;
    if (c->_scheme == CL_SCHEME_JPEG)
        return setParam(e, CL_PARAM_JPEG_QUALITY, percent(c->_spatialQuality)) < 0 ? -1 : 0;
    if (c->_scheme == apple.compactVideo &&
        (setParam(e, CL_PARAM_SPATIAL_QUALITY, percent(c->_spatialQuality)) < 0 ||
         setParam(e, CL_PARAM_TEMPORAL_QUALITY, percent(c->_temporalQuality)) < 0 ||
         setParam(e, CL_PARAM_BITRATE, c->_bitrate) < 0 ||
         setParam(e, CL_PARAM_KEY_DISTANCE, c->_keyDistance) < 0))
        return -1;
    return 0;
}

// A blank frame through both objects, so that the first real frame costs no
// set-up; neither answer matters.
int prime(MVcodec* c)
{
    int countdown = c->_keyCountdown;
    int size = 0;
    // Priming is optional, so its failures must not show: the caller's error number is saved here
    // and put back on the paths that answer 0.
    int errorBefore = __mvGetErrno();
    if (__mvCD_BufferSize(c, &size) != 0 || size <= 0) {
        __mvSetErrno(errorBefore);
        return 0;
    }
    try {
        // One frame serves as input and then as output of the decoding. Its size cannot be
        // negative, thanks to the limit in __mvCD_Create.
        std::vector<unsigned char> frame(std::size_t(c->_frameBytes), 0);
        std::vector<unsigned char> buffer(std::size_t(size), 0);
        int used = 0;
        int key = 0;
        if (__mvCD_Compress(c, &used, &key, frame.data(), size, buffer.data()) == 0)
            __mvCD_Decompress(c, used, buffer.data(), frame.data());
    } catch (const std::bad_alloc&) {
        // Lack of memory is the one failure that priming reports, so here the saved error number
        // is not put back.
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    // The real frames count key frames from the first of them.
    c->_keyCountdown = countdown;
    __mvSetErrno(errorBefore);
    return 0;
}

}  // namespace

int __mvCD_PrimeOnce(MVcodec* codec)
{
    if (!codec->_primePending) return 0;
    // Cleared before the work starts, so a failed priming is not tried again and a nested call
    // returns at once.
    codec->_primePending = false;
    return prime(codec);
}

void __mvCD_ErrorHandler(CLhandle, int, const char* format, ...)
{
    // The library's own words are the detail of the failure its caller
    // reports.
    va_list args;
    va_start(args, format);
    __mvSetErrorV(MV_COMPRESSION_ERROR, format, args);
    va_end(args);
}

int __mvCD_Create(MVmovie* movie, const char* name, int width, int height, int colourSize,
                  float rate, float spatialQuality, float temporalQuality, int bitrate,
                  int keyDistance, int packing, int interlacing, int orientation, MVcodec** codec)
{
    // The product is taken in 64 bits, since 50000x50000 would overflow an int. The limit of
    // 536870911 pixels keeps the frame's byte count, four times as large, within an int. A width
    // or height of 0 is accepted.
    if (width < 0 || height < 0 || int64_t(width) * height > INT32_MAX / 4) {
        __mvSetError(MV_COMPRESSION_ERROR, "No frame of %dx%d pixels", width, height);
        return -1;
    }
    MVcodec* c = new (std::nothrow) MVcodec();
    if (!c) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    c->_width = width;
    c->_height = height;
    // Four bytes a pixel whatever the packing: 320x240 gives 307200.
    c->_frameBytes = width * height * 4;
    c->_packing = packing;
    c->_colourSize = colourSize;
    // Without a movie the codec counts as writable and gets a compressor.
    c->_readOnly = movie ? __mvMV_IsReadOnly(movie) : 0;
    c->_spatialQuality = spatialQuality;
    c->_temporalQuality = temporalQuality;
    c->_rate = rate;
    c->_bitrate = bitrate;
    c->_interlacing = interlacing;
    c->_orientation = orientation;
    c->_keyDistance = keyDistance;
    // A string cannot be built from a null pointer, so a null name becomes an empty one.
    c->_name = name ? name : "";
    c->_mpeg = c->_name == "MPEG-1 Video" || c->_name == "MPEG-1 Audio";
    c->_kind = MV_CODEC_LIBRARY;
    c->_scheme = clQuerySchemeFromName(CL_CLASS_VIDEO, c->_name.c_str());
    // The audio class is asked only when the name is no video scheme.
    if (c->_scheme < 0) c->_scheme = clQuerySchemeFromName(CL_CLASS_AUDIO, c->_name.c_str());
    if (c->_scheme < 0) {
        // This one scheme needs no library object. It is considered only after both lookups
        // failed; any other unknown name ends the call.
        if (c->_name != "8RGB") {
            __mvSetError(MV_COMPRESSION_ERROR, "Unsupported compression scheme: %s\n",
                         c->_name.c_str());
            delete c;
            return -1;
        }
        c->_kind = MV_CODEC_8RGB;
        __mvInit8Bit();
    }
    if (c->_kind == MV_CODEC_LIBRARY) {
        AppleSchemes apple = appleSchemes();
        // True for library schemes outside these five. Nothing is coded yet: the flag set below
        // waits for __mvCD_PrimeOnce.
        bool primed = c->_scheme != CL_SCHEME_JPEG && c->_scheme != apple.compactVideo &&
                      c->_scheme != apple.video && c->_scheme != apple.animation &&
                      c->_scheme != apple.indeo;
        // A stream decoder is never primed: its input is the stream itself.
        c->_primePending = !c->_readOnly && !c->_mpeg && primed;
        if (openObjects(c) != 0) {
            // Closing the objects may set an error of its own, so the one from opening is kept and
            // put back for the caller.
            int error = __mvGetErrno();
            __mvCD_Destroy(c);
            __mvSetErrno(error);
            return -1;
        }
    }
    // Nothing can fail from here on. On the earlier returns the caller's pointer was left
    // untouched.
    c->_keyCountdown = 0;
    *codec = c;
    return 0;
}

int __mvCD_Destroy(MVcodec* codec)
{
    if (!codec) return 0;
    if (codec->_kind == MV_CODEC_LIBRARY) {
        // If closing fails, the codec is not deleted and keeps its handle, so the call can be made
        // again. Each handle is cleared once closed, and a second call skips it.
        if (codec->_compressor &&
            __mvCD_Checked([&] { return clCloseCompressor(codec->_compressor); }) < 0)
            return -1;
        codec->_compressor = nullptr;
        if (codec->_decompressor &&
            __mvCD_Checked([&] { return clCloseDecompressor(codec->_decompressor); }) < 0)
            return -1;
        codec->_decompressor = nullptr;
    }
    delete codec;
    return 0;
}

int __mvCD_SetOrientation(MVcodec* codec, int orientation)
{
    int flag = orientation == DM_BOTTOM_TO_TOP ? 1 : 0;
    if (codec->_kind == MV_CODEC_LIBRARY) {
        if (codec->_compressor && setParam(codec->_compressor, CL_PARAM_ORIENTATION, flag) < 0)
            return -1;
        if (codec->_decompressor && setParam(codec->_decompressor, CL_PARAM_ORIENTATION, flag) < 0)
            return -1;
    }
    // Recorded only after the objects have accepted the flag. A codec without library objects just
    // keeps the value.
    codec->_orientation = orientation;
    return 0;
}

int __mvCD_GetOrientation(const MVcodec* codec)
{
    return codec->_orientation;
}

int __mvCD_BufferSize(MVcodec* codec, int* size)
{
    // One byte a pixel here, so 320x240 needs 76800 bytes, a quarter of the frame.
    if (codec->_kind == MV_CODEC_8RGB) {
        *size = codec->_width * codec->_height;
        return 0;
    }
    // There is no compressor to ask. A size of 0 is still a success, and prime takes it as nothing
    // to do.
    if (codec->_readOnly) {
        *size = 0;
        return 0;
    }
    // The library fills in the second int of the pair; the 2 passed below counts ints, as in
    // setGeometry.
    int pairs[] = {CL_PARAM_BUFFER_SIZE, 0};
    if (__mvCD_Checked([&] { return clGetParams(codec->_compressor, pairs, 2); }) < 0) return -1;
    *size = pairs[1];
    return 0;
}
