/*
 * Writes a picture as a JPEG file through libjpeg. libjpeg reports a fatal error by calling
 * error_exit, which must not return, so leave jumps back into writeJfifImage, where the compressor
 * and the file are released and the failure text is returned.
 */
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

#include "platform/imagefile/ImageWriters.h"

namespace {

// mgr has to stay the first member: leave gets only a pointer to it and casts that back to the
// whole trap.
struct ErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void leave(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1);
}

}  // namespace

std::string writeJfifImage(const char* path, const ImagePicture& picture)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) return std::string("cannot create JFIF file ") + path;
    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = leave;
    // Set before the first libjpeg call that can fail, as leave needs a valid place to jump to.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(f);
        return std::string("cannot write JFIF file ") + path;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    // Full-resolution chroma: exported frames keep their colour edges.
    for (int c = 0; c < info.num_components; ++c) {
        // Must follow jpeg_set_defaults, which would otherwise put back its own sampling factors.
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which therefore serves as the row counter.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.rgb +
                                            static_cast<size_t>(info.next_scanline) * picture.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(f) == 0 ? std::string() : std::string("cannot write JFIF file ") + path;
}
