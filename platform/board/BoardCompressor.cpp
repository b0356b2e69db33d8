/*
 * Makes JPEG field images by way of the compression library. An object is given out only for the
 * JPEG scheme and while the board is installed. setParams stores the sizes and the quality, and
 * compress hands them to a library coder that it opens and closes within the one call, so only
 * these numbers last between calls. Width and height start at 0 and must be set first.
 */
#include "platform/board/BoardCompressor.h"

#include "platform/board/BoardCodes.h"
#include "platform/board/BoardSwitches.h"
#include "platform/cl/CompressionLib.h"

int BoardCompressor::open(int scheme, BoardCompressor** out)
{
    *out = nullptr;
    if (scheme != BOARD_SCHEME_JPEG) return BOARD_FAILED;
    if (!BoardSwitches::installed()) return BOARD_NOT_INSTALLED;
    *out = new BoardCompressor;
    return 0;
}

int BoardCompressor::close()
{
    // open made the object with new, so the caller's pointer is dead after this.
    delete this;
    return 0;
}

int BoardCompressor::setParams(const int* pairs, int words)
{
    if (words < 0 || words % 2 != 0) return BOARD_FAILED;
    for (int i = 0; i < words; i += 2) {
        int value = pairs[i + 1];
        switch (pairs[i]) {
        case BOARD_PARAM_WIDTH: _width = value; break;
        case BOARD_PARAM_HEIGHT: _height = value; break;
        case BOARD_PARAM_QUALITY:
            if (value < 1 || value > 100) return BOARD_FAILED;
            _quality = value;
            break;
        // Unlike the decompressor, an unknown parameter is refused; pairs before it stay stored.
        default: return BOARD_FAILED;
        }
    }
    return 0;
}

int BoardCompressor::compress(int frames, const void* source, std::vector<unsigned char>& out)
{
    if (frames < 1 || _width <= 0 || _height <= 0) return BOARD_FAILED;
    // The library's JPEG coder already makes baseline 4:2:2 field images.
    CLhandle coder = nullptr;
    if (clOpenCompressor(CL_SCHEME_JPEG, &coder) < 0) return BOARD_FAILED;
    int settings[] = {CL_PARAM_WIDTH, _width, CL_PARAM_HEIGHT, _height,
                      CL_PARAM_FORMAT, CL_FORMAT_XBGR, CL_PARAM_JPEG_QUALITY, _quality};
    int result = BOARD_FAILED;
    if (clSetParams(coder, settings, 8) >= 0) {
        int bound = clGetParam(coder, CL_PARAM_BUFFER_SIZE);
        int size = 0;
        if (bound > 0) {
            // The buffer first gets the size the coder names, then is cut to the bytes written.
            out.resize(std::size_t(bound));
            if (clCompress(coder, frames, source, &size, out.data()) >= 0) {
                out.resize(std::size_t(size));
                result = frames;
            }
        }
    }
    clCloseCompressor(coder);
    return result;
}
