// A whole frame from one layout to another. The steps keep the order fields
// are woven before a resize, the resize, then fields and packing, then the
// row order. Work that only 32-bit pixels allow (weaving, resizing) is done
// while the frame is 32-bit: a 16-bit or grey source is widened first, a
// 16-bit destination packed last. Each step reads the frame where it lies
// and writes the destination when the result fits it, else a work buffer.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageLayout.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

struct Layout {
    int packing;
    int orientation;
    int interlacing;
    int width;
    int height;
};

Layout layoutOf(const DMparams* p)
{
    return {dmParamsGetEnum(p, DM_IMAGE_PACKING), dmParamsGetEnum(p, DM_IMAGE_ORIENTATION),
            dmParamsGetEnum(p, DM_IMAGE_INTERLACING), dmParamsGetInt(p, DM_IMAGE_WIDTH),
            dmParamsGetInt(p, DM_IMAGE_HEIGHT)};
}

bool wide(int packing)
{
    return packing == DM_PACKING_RGBX || packing == DM_PACKING_RGBX_BYTES ||
           packing == DM_PACKING_XRGB;
}

std::size_t wideBytes(const Layout& l)
{
    return std::size_t(l.width) * std::size_t(l.height) * 4;
}

int refuse()
{
    __mvSetErrno(MV_BAD_PARAM);
    return -1;
}

// Where each step's result goes: the destination when it fits and is not
// being read, else one of two work buffers (most conversions need none).
class Buffers {
public:
    Buffers(unsigned char* destination, std::size_t capacity, std::size_t workBytes)
        : _destination(destination), _capacity(capacity), _workBytes(workBytes)
    {
    }

    unsigned char* target(const unsigned char* current, std::size_t bytes)
    {
        if (current != _destination && bytes <= _capacity) return _destination;
        for (auto& w : _work) {
            if (!w.empty() && w.data() == current) continue;
            if (w.empty()) w.assign(_workBytes, 0);
            return w.data();
        }
        return nullptr;
    }

private:
    unsigned char* _destination;
    std::size_t _capacity;
    std::size_t _workBytes;
    std::vector<unsigned char> _work[2];
};

void copyRowsReversed(unsigned char* to, const unsigned char* from, std::size_t rowBytes,
                      int height)
{
    for (int r = 0; r < height; ++r)
        std::memcpy(to + std::size_t(r) * rowBytes, from + std::size_t(height - 1 - r) * rowBytes,
                    rowBytes);
}

}  // namespace

int __mvIT_SameImageLayout(const DMparams* a, const DMparams* b)
{
    Layout x = layoutOf(a);
    Layout y = layoutOf(b);
    return x.width == y.width && x.height == y.height && x.packing == y.packing &&
                   x.orientation == y.orientation && x.interlacing == y.interlacing
               ? 1
               : 0;
}

int __mvIT_ConvertFrame(const void* source, void* destination, const DMparams* from,
                        const DMparams* to)
{
    const Layout p = layoutOf(from);
    const Layout q = layoutOf(to);
    int sizeP = dmImageFrameSize(from);
    int sizeQ = dmImageFrameSize(to);
    bool resize = p.width != q.width || p.height != q.height;
    bool repack = p.packing != q.packing;
    if (sizeP <= 0 || sizeQ <= 0) return refuse();
    if (repack && !__mvIT_CanConvertPacking(p.packing, q.packing)) return refuse();
    if (!wide(p.packing) && !repack && (resize || p.interlacing != q.interlacing)) return refuse();

    unsigned char* d = static_cast<unsigned char*>(destination);
    const unsigned char* current = static_cast<const unsigned char*>(source);
    int packing = p.packing;
    int interlacing = p.interlacing;
    Buffers buffers(d, std::size_t(sizeQ), std::max(wideBytes(p), wideBytes(q)));
    try {
        auto step = [&](std::size_t bytes) {
            unsigned char* out = buffers.target(current, bytes);
            current = out;
            return out;
        };
        if (!wide(packing) && (resize || interlacing != q.interlacing)) {
            const unsigned char* in = current;
            __mvIT_ConvertPixels(p.width, p.height, packing, in, q.packing, step(wideBytes(p)));
            packing = q.packing;
        }
        if (resize && interlacing != 0 && q.interlacing == 0) {
            const unsigned char* in = current;
            __mvIT_FieldsToFrame(in, step(wideBytes(p)), p.width, p.height, interlacing == 2);
            interlacing = 0;
        }
        if (resize) {
            const unsigned char* in = current;
            fastzoom(in, step(wideBytes(q)), p.width, p.height, q.width, q.height);
        }
        if (interlacing != q.interlacing) {
            const unsigned char* in = current;
            // From one field order to the other the result is the woven frame.
            if (interlacing == 0)
                __mvIT_FrameToFields(in, step(wideBytes(q)), q.width, q.height, q.interlacing == 2);
            else
                __mvIT_FieldsToFrame(in, step(wideBytes(q)), q.width, q.height, interlacing == 2);
        }
        if (packing != q.packing) {
            const unsigned char* in = current;
            __mvIT_ConvertPixels(q.width, q.height, packing, in, q.packing,
                                 step(std::size_t(sizeQ)));
        }
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    // Packings 1091 and the 32-bit ones turn over; grey and others do not.
    bool flip =
        p.orientation != q.orientation && (wide(q.packing) || q.packing == DM_PACKING_RGB555);
    std::size_t rowBytes = std::size_t(sizeQ) / std::size_t(q.height);
    if (current == d) {
        if (flip && q.packing == DM_PACKING_RGB555) __mvIT_FlipRows16(d, q.width, q.height);
        if (flip && q.packing != DM_PACKING_RGB555) __mvIT_FlipRows32(d, q.width, q.height);
    } else if (flip) {
        copyRowsReversed(d, current, rowBytes, q.height);
    } else {
        std::memcpy(d, current, std::size_t(sizeQ));
    }
    return 0;
}
