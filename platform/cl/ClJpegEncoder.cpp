// JPEG compression into a growing buffer, copied out when it fits.
#include "platform/cl/ClJpegEncoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/cl/ClScheme.h"

namespace {

// Compresses one image, or the two fields of a frame, with libjpeg into _output and copies the
// result to the caller once its whole size is known. compress() checks the parameters, then calls
// encodeImage() for each image, which appends behind what _output already holds. libjpeg writes
// through the three destination callbacks below, which enlarge the vector as it fills and trim it
// at the end. Fatal libjpeg errors, running out of memory among them, come back to encodeImage()
// by longjmp.
constexpr std::size_t firstChunk = 65536;

// libjpeg reports fatal errors through error_exit, which must not return:
// jump back to the call that started the image.
struct ErrorJump {
    // Must stay the first member: errorExit() gets a pointer to it from libjpeg and casts that to
    // the whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void errorExit(j_common_ptr info)
{
    ErrorJump* jump = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, jump->message);
    std::longjmp(jump->back, 1);
}

// Takes the place of libjpeg's handler for warnings and trace messages, so these neither print nor
// stop the image.
void quietMessage(j_common_ptr, int) {}

// Output appended to a vector; growing it never throws through libjpeg.
struct VectorDestination {
    // First for the same reason as in ErrorJump: the callbacks cast info->dest back to this
    // struct.
    jpeg_destination_mgr manager;
    std::vector<unsigned char>* out;
    std::size_t start;
};

// Turns bad_alloc into a result, since an exception must not unwind through libjpeg's C frames;
// the callbacks then leave by ERREXIT.
bool grow(std::vector<unsigned char>& out, std::size_t size)
{
    try {
        out.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void initDestination(j_compress_ptr info)
{
    VectorDestination* d = reinterpret_cast<VectorDestination*>(info->dest);
    if (!grow(*d->out, d->start + firstChunk)) ERREXIT(info, JERR_OUT_OF_MEMORY);
    d->manager.next_output_byte = d->out->data() + d->start;
    d->manager.free_in_buffer = firstChunk;
}

// libjpeg calls this when the buffer is full, and all of it counts as used. Doubling keeps the
// copying low: 65536 bytes become 131072, with 65536 free. The write pointer is set anew because
// resize() may have moved the data.
boolean emptyOutput(j_compress_ptr info)
{
    VectorDestination* d = reinterpret_cast<VectorDestination*>(info->dest);
    std::size_t used = d->out->size();
    if (!grow(*d->out, used * 2)) ERREXIT(info, JERR_OUT_OF_MEMORY);
    d->manager.next_output_byte = d->out->data() + used;
    d->manager.free_in_buffer = used;
    return TRUE;
}

void termDestination(j_compress_ptr info)
{
    VectorDestination* d = reinterpret_cast<VectorDestination*>(info->dest);
    // Cuts off the unused tail: 65536 bytes with 25536 free leave 40000. The next field then
    // starts right behind this image.
    d->out->resize(d->out->size() - d->manager.free_in_buffer);
}

}  // namespace

ClJpegEncoder::ClJpegEncoder(const ClScheme& scheme) : ClCodec(scheme, Role::Compressor) {}

int ClJpegEncoder::bufferBound(const ClGeometry& g)
{
    // Blocks of 16x16 at worst six bytes a sample, plus the headers; twice
    // for the two fields of an interlaced frame.
    long long padded = ((long long)(g.width + 15) & ~15LL) * ((g.height + 15) & ~15LL);
    // For 720x486 the padded size is 720x496 = 357120, which gives 2 * (2142720 + 2048) = 4289536
    // bytes.
    long long bound = 2 * (padded * 6 + 2048);
    return bound > 0x7fffffff ? 0x7fffffff : int(bound);
}

int ClJpegEncoder::encodeImage(const unsigned char* image, const ClGeometry& g, int quality)
{
    jpeg_compress_struct info;
    ErrorJump errors;
    VectorDestination destination;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.manager.emit_message = quietMessage;
    errors.message[0] = '\0';
    // Has to be armed before the first libjpeg call that can fail. A jump back lands here with a
    // nonzero value, and the codec object is released before the error is reported.
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return fail(CL_ERROR_CODEC, "JPEG compression failed: %s", errors.message);
    }
    jpeg_create_compress(&info);
    destination.manager.init_destination = initDestination;
    destination.manager.empty_output_buffer = emptyOutput;
    destination.manager.term_destination = termDestination;
    destination.out = &_output;
    // Keeps the first field's bytes when the second is encoded.
    destination.start = _output.size();
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(g.width);
    info.image_height = JDIMENSION(g.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_XBGR;
    // Picks its defaults from in_color_space, so that must be set before; it also fills in
    // comp_info, so the sampling factors come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 1;
    for (int c = 1; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    const unsigned char* top = g.topRow(image);
    while (info.next_scanline < info.image_height) {
        // For a bottom-up image the stride is negative, so scanline 0 is the last row in memory
        // and the JPEG still runs from top to bottom.
        const unsigned char* row = top + g.stride() * std::ptrdiff_t(info.next_scanline);
        if (g.format == CL_FORMAT_GREY) {
            // Grey value 80 becomes X, 80, 80, 80; the X byte is left as it is, since libjpeg
            // ignores it.
            for (int x = 0; x < g.width; ++x) std::memset(&_row[std::size_t(x) * 4 + 1], row[x], 3);
            row = _row.data();
        }
        JSAMPROW rows[1] = {const_cast<JSAMPROW>(row)};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

int ClJpegEncoder::compress(int frames, const void* source, int* size, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, true) != 0 || geometry(g) != 0) return -1;
    int quality = param(CL_PARAM_JPEG_QUALITY, 75);
    if (quality < 1 || quality > 100)
        return fail(CL_ERROR_BAD_PARAM, "JPEG quality %d is not between 1 and 100", quality);
    _output.clear();
    if (g.format == CL_FORMAT_GREY && !grow(_row, std::size_t(g.width) * 4))
        return fail(CL_ERROR_NO_MEMORY, "No memory for a row of %d pixels", g.width);
    const unsigned char* image = static_cast<const unsigned char*>(source);
    for (int i = 0; i < frames; ++i, image += g.imageBytes())
        if (encodeImage(image, g, quality) != 0) return -1;
    // Comes before the copy, so a result that does not fit leaves both the destination and *size
    // untouched.
    if (checkCapacity((long long)_output.size(), g) != 0) return -1;
    std::memcpy(destination, _output.data(), _output.size());
    *size = int(_output.size());
    return 0;
}
