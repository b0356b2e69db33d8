// The parameter store and the defaults shared by every scheme.
#include "platform/cl/ClCodec.h"

#include <cstdarg>
#include <new>

#include "platform/cl/ClErrors.h"
#include "platform/cl/ClRingBuffer.h"
#include "platform/cl/ClScheme.h"

// Keeps the integer parameters of one open codec in a map and supplies the defaults a scheme
// overrides. compress, decompress, readHeader and paramId only report a failure here. The
// protected helpers read the map afresh on each call, so a changed parameter takes effect at the
// next use. Failures go through fail, which reports them and answers -1, so a caller only has to
// pass the -1 on.
ClCodec::ClCodec(const ClScheme& scheme, Role role) : _scheme(scheme), _role(role) {}

ClCodec::~ClCodec() = default;

int ClCodec::setParam(int param, int value)
{
    // Stored without a check; an unusable size or format is reported later, when geometry reads
    // it.
    _params[param] = value;
    return 0;
}

int ClCodec::getParam(int param, int* value)
{
    auto it = _params.find(param);
    if (it != _params.end()) {
        *value = it->second;
        return 0;
    }
    // Worked out from the present geometry and not stored, so until it is set the answer follows
    // changes of size, and fails while the size is unusable.
    if (param == CL_PARAM_BUFFER_SIZE) {
        ClGeometry g;
        if (geometry(g) != 0) return -1;
        *value = bufferBound(g);
        return 0;
    }
    *value = 0;
    return 0;
}

int ClCodec::paramId(const char* name)
{
    return fail(CL_ERROR_BAD_PARAM, "Scheme %s has no parameter %s", _scheme.name,
                name ? name : "(null)");
}

int ClCodec::compress(int, const void*, int*, void*)
{
    return fail(CL_ERROR_UNSUPPORTED, "Scheme %s cannot compress", _scheme.name);
}

int ClCodec::decompress(int, int, const void*, void*)
{
    return fail(CL_ERROR_UNSUPPORTED, "Scheme %s cannot decompress", _scheme.name);
}

int ClCodec::readHeader(int, const void*)
{
    return fail(CL_ERROR_UNSUPPORTED, "Scheme %s has no stream header", _scheme.name);
}

int ClCodec::bufferBound(const ClGeometry& g)
{
    // The sum is done in 64 bits before the cap: an image of 40000 bytes gives 81024.
    long long bound = 2 * static_cast<long long>(g.imageBytes()) + 1024;
    return bound > 0x7fffffff ? 0x7fffffff : int(bound);
}

int ClCodec::makeRing(int size)
{
    if (size <= 1) return fail(CL_ERROR_BAD_PARAM, "Ring buffer of %d bytes", size);
    try {
        // The new ring is built before the old one is released, so running out of memory keeps the
        // old ring. On success, pointers obtained earlier from ring() no longer hold.
        _ring = std::make_unique<ClRingBuffer>(std::size_t(size));
    } catch (const std::bad_alloc&) {
        return fail(CL_ERROR_NO_MEMORY, "No memory for a ring buffer of %d bytes", size);
    }
    return 0;
}

int ClCodec::fail(int code, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    clReportV(this, code, format, args);
    va_end(args);
    return -1;
}

int ClCodec::param(int number, int fallback) const
{
    auto it = _params.find(number);
    return it == _params.end() ? fallback : it->second;
}

int ClCodec::geometry(ClGeometry& out)
{
    out.width = param(CL_PARAM_WIDTH, 0);
    out.height = param(CL_PARAM_HEIGHT, 0);
    out.format = param(CL_PARAM_FORMAT, CL_FORMAT_XBGR);
    out.bottomUp = param(CL_PARAM_ORIENTATION, 0) == 1;
    // With both sides at most 32768, width times height is at most 2^30 and fits an int, though
    // four bytes a pixel would not.
    if (out.width <= 0 || out.height <= 0 || out.width > 32768 || out.height > 32768)
        return fail(CL_ERROR_BAD_PARAM, "Bad image size %dx%d", out.width, out.height);
    if (out.format != CL_FORMAT_XBGR && out.format != CL_FORMAT_GREY)
        return fail(CL_ERROR_UNSUPPORTED, "Frame format %d is not supported", out.format);
    return 0;
}

int ClCodec::checkFrames(int frames, bool fields)
{
    if (frames == 1 || (fields && frames == 2)) return 0;
    return fail(CL_ERROR_BAD_PARAM, "Scheme %s codes %s, not %d images", _scheme.name,
                fields ? "one or two" : "one", frames);
}

int ClCodec::checkCapacity(long long bytes, const ClGeometry& g)
{
    // A size set by the caller wins, even when it is smaller than the bound. A frame of exactly
    // the capacity still fits.
    long long capacity =
        isSet(CL_PARAM_BUFFER_SIZE) ? param(CL_PARAM_BUFFER_SIZE, 0) : bufferBound(g);
    if (bytes <= capacity) return 0;
    return fail(CL_ERROR_BUFFER_TOO_SMALL,
                "Compressed frame of %lld bytes does not fit the buffer of %lld bytes", bytes,
                capacity);
}
