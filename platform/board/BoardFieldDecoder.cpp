/*
 * Decodes a JPEG image in memory with libjpeg, keeping one decompressor object for many calls.
 * libjpeg reports a fatal error by calling errorExit, which jumps back into decode; there the
 * object is reset and false is returned, so the next call can start anew. Since the jump target
 * lies in the shared State, an object can serve only one decode at a time.
 */
#include "platform/board/BoardFieldDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// libjpeg's fatal errors must not return: jump back to the decode call.
struct BoardFieldDecoder::State {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf back;
};

namespace {

void errorExit(j_common_ptr info)
{
    auto* state = static_cast<std::jmp_buf*>(info->client_data);
    std::longjmp(*state, 1);
}

// Warnings and trace messages are dropped; they do not make decode fail.
void quiet(j_common_ptr, int) {}

}  // namespace

BoardFieldDecoder::BoardFieldDecoder() : _state(new State)
{
    // libjpeg needs the error manager in place before the create call, which can itself report
    // errors.
    _state->info.err = jpeg_std_error(&_state->errors);
    _state->errors.error_exit = errorExit;
    _state->errors.emit_message = quiet;
    _state->info.client_data = &_state->back;
    jpeg_create_decompress(&_state->info);
}

BoardFieldDecoder::~BoardFieldDecoder()
{
    jpeg_destroy_decompress(&_state->info);
    delete _state;
}

bool BoardFieldDecoder::decode(const unsigned char* bytes, std::size_t size,
                               std::vector<unsigned char>& pixels, int* width, int* height)
{
    jpeg_decompress_struct* info = &_state->info;
    // setjmp answers 0 at first and 1 after a fatal error in a call below. The jump runs no
    // destructors, so keep objects that need them out of the code that follows.
    if (setjmp(_state->back)) {
        jpeg_abort_decompress(info);
        return false;
    }
    jpeg_mem_src(info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) {
        jpeg_abort_decompress(info);
        return false;
    }
    info->out_color_space = JCS_EXT_BGRX;
    info->dct_method = JDCT_ISLOW;
    jpeg_start_decompress(info);
    *width = int(info->output_width);
    *height = int(info->output_height);
    // The output sizes are known only after the start call. A field of 720 x 240 has rows of 2880
    // bytes and takes 691200 bytes.
    std::size_t stride = std::size_t(*width) * 4;
    pixels.resize(stride * std::size_t(*height));
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels.data() + stride * info->output_scanline;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}
