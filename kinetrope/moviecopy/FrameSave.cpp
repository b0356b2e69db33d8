/*
 * Renders one movie frame into memory and hands the pixels to an image writer.
 * saveFrameFromMovieAsFile looks the format up in a fixed table, points the movie's view at its
 * full bounding size, renders through renderPicture, writes the file and puts the old view back.
 * The movie itself is changed while a save runs, so other drawing of it in that time would use the
 * temporary view.
 */
#include "kinetrope/moviecopy/FrameSave.h"

#include <cstring>
#include <vector>

#include "movie/api/MVrender.h"
#include "platform/imagefile/ImageFile.h"
#include "platform/mediaparams/ImageParams.h"
#include "platform/mediaparams/MediaParams.h"

namespace {

struct ImageFormatRow {
    const char* name;
    const char* fileFormat;
    int channels;
    ImageFile::ColorModel model;
    int compression;  // 0: none set
};

const ImageFormatRow kImageFormats[] = {
    {"VRL_RGBIMAGE_FILE", "VRL", 3, ImageFile::RGB, 0},
    {"_VRL_RGB_IMAGE_FILENAME", "VRL", 3, ImageFile::RGB, 0},
    {"GIF_89_FILE", "GIF", 3, ImageFile::PALETTE, 0},
    {"TIFF_FILE", "TIFF", 3, ImageFile::RGB, ImageFile::LZW_COMPRESSION},
    {"JFIF_FILE", "JFIF", 3, ImageFile::RGB, 0},
};

const ImageFormatRow* findFormat(const char* name)
{
    if (!name) return nullptr;
    for (const ImageFormatRow& row : kImageFormats) {
        if (std::strcmp(row.name, name) == 0) return &row;
    }
    return nullptr;
}

// The movie's picture at its full size into an ABGR memory image (bottom
// row first); false when it cannot be rendered.
bool renderPicture(MVid movie, int64_t time, int32_t scale, int width, int height,
                   std::vector<unsigned char>* pixels)
{
    DMparams* params = nullptr;
    if (dmParamsCreate(&params) != DM_SUCCESS) return false;
    bool ok = dmSetImageDefaults(params, width, height, DM_PACKING_RGBX) == DM_SUCCESS &&
              dmParamsSetEnum(params, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP) == DM_SUCCESS;
    if (ok) {
        pixels->assign(static_cast<size_t>(dmImageFrameSize(params)), 0);
        // The buffer has to be exactly four bytes a pixel with no row padding, because putABGR
        // gets only a pointer and no layout; a 320 by 240 picture needs 307200 bytes.
        ok = pixels->size() == static_cast<size_t>(width) * height * 4 &&
             mvRenderMovieToImageBuffer(movie, time, scale, pixels->data(), params) == DM_SUCCESS;
    }
    dmParamsDestroy(params);
    return ok;
}

}  // namespace

int saveFrameFromMovieAsFile(const char* path, const char* formatName, MVid movie,
                             int64_t time, int32_t scale)
{
    const ImageFormatRow* row = findFormat(formatName);
    if (!row || !path) return 0;
    MVrect saved{}, bounds{};
    // Both rectangles are read before anything is changed, so this early return has nothing to
    // restore.
    if (mvGetMovieRect(movie, &saved) != DM_SUCCESS ||
        mvGetMovieBoundingRect(movie, &bounds) != DM_SUCCESS)
        return 0;
    int width = bounds.x1 - bounds.x0;
    int height = bounds.y1 - bounds.y0;
    // The view keeps the bounding size but starts at the origin: bounds of 10..330 by 20..260
    // become 0, 0, 320, 240.
    mvSetMovieRect(movie, MVrect{0, 0, width, height});
    int result = 0;
    std::vector<unsigned char> pixels;
    std::unique_ptr<ImageFile> file =
        ImageFile::create(path, row->fileFormat, width, height, row->channels);
    if (file && renderPicture(movie, time, scale, width, height, &pixels)) {
        if (file->colorModel() != row->model) file->setColorModel(row->model);
        if (row->compression) file->setCompression(row->compression);
        file->putABGR(pixels.data());
        // Success hangs on flush alone; if the file could not be created or the picture not
        // rendered, result stays 0 and control still reaches the restore below.
        result = file->flush() == 0 ? 1 : 0;
    }
    mvSetMovieRect(movie, saved);
    return result;
}
