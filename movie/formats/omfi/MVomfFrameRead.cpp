// Reading one frame through the toolkit: uncompressed samples spread to
// 4-byte pixels, JPEG fields with the reading header put back in front.
// Offsets from the toolkit are checked against the caller's buffer first.
#include <cstring>
#include <vector>

#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"

namespace {

// Delivers one frame of a media object into the caller's buffer. __mvOMFI_ReadFrame splits the
// position into media and frame, selects the media's header, refreshes the description and points
// the toolkit at the frame before a reader runs. Uncompressed RGB is spread in place; JPEG goes
// through readJpeg, which works out the space needed and then has readField or readTwoFields lay
// out complete images. The current media, description and header live in the shared MVomfToolkit,
// so a call changes state that the next one sees.
int toolkitError(const char* text)
{
    return __mvOMFI_SetError(MV_OMFI_ERROR, text);
}

bool endsField(unsigned char b)
{
    return b == 0xD9 || (b >= 0xD0 && b <= 0xD7);
}

// A field-ending marker as the data's last two bytes becomes fill.
void neutraliseEnd(unsigned char* data, int length)
{
    if (length >= 2 && data[length - 2] == 0xFF && endsField(data[length - 1]))
        data[length - 1] = 0xFF;
}

int readUncompressed(MVomfToolkit* t, int size, unsigned char* out)
{
    bool rgb = t->desc.pixelFormat == OMF_PIXEL_RGB;
    // The caller's size counts 4 bytes a pixel, the file 3: for a 640x480 frame 1,228,800 gives
    // 921,600. The product is taken in 64 bits because size * 3 can overflow an int.
    int n = rgb ? int(int64_t(size) * 3 / 4) : size;
    if (t->api.omfmReadSamples(t->file, t->videoMedia, n, out) < n)
        return toolkitError("Error reading uncompressed data\n");
    if (__mvOMFI_Check(t) != 0) return -1;
    // Pixels move from the last to the first, since each target lies above its source: pixel 2
    // goes from bytes 6-8 to 9-11, which pixel 3 has already left. Source and target overlap for
    // pixels 0 and 1, hence memmove.
    if (rgb)
        for (int i = n / 3 - 1; i >= 0; --i) std::memmove(out + 4 * i + 1, out + 3 * i, 3);
    return 0;
}

// Header, the field's bytes, fill to a multiple of four and FF D9; its
// length.
int readField(MVomfToolkit* t, int64_t s, unsigned char* out, const char* shortText)
{
    int h = t->headerLength;
    std::memcpy(out, t->header, size_t(h));
    int got = t->api.omfmReadSamples(t->file, t->videoMedia, int(s), out + h);
    if (got < s) return toolkitError(shortText);
    if (__mvOMFI_Check(t) != 0) return -1;
    neutraliseEnd(out + h, got);
    int fill = (got + 2) % 4 + 4;
    std::memset(out + h + got, 0xFF, size_t(fill));
    out[h + got + fill] = 0xFF;
    out[h + got + fill + 1] = 0xD9;
    return h + got + fill + 2;
}

int readTwoFields(MVomfToolkit* t, int64_t s, int size, unsigned char* out)
{
    int h = t->headerLength;
    std::memcpy(out, t->header, size_t(h));
    unsigned char* data = out + h;
    int got = t->api.omfmReadSamples(t->file, t->videoMedia, int(s), data);
    if (got < s) return toolkitError("Error while reading interlaced compressed data\n");
    if (__mvOMFI_Check(t) != 0) return -1;
    // Looks for the first field's end. Inside JPEG scan data a plain FF is followed by 00, so FF
    // with an end or restart code is a marker.
    int k = 0;
    while (k + 1 < s && !(data[k] == 0xFF && endsField(data[k + 1]))) ++k;
    if (k + 2 >= s) return toolkitError("Error while reading interlaced data\n");
    data[k + 1] = 0xFF;
    k += 2;
    // Between 1 and 4 bytes, so that the field with its FF D9 fills whole groups of four: k = 1001
    // gives 1, and 1004 in all.
    int fill = 4 - (k + 2) % 4;
    int rest = int(s) - k;
    // The second field moves up behind the first's end and its own header.
    unsigned char* second = data + k + fill + 2 + h;
    // This comes before the fill and the header are written, because they land where the second
    // field was read.
    std::memmove(second, data + k, size_t(rest));
    std::memset(data + k, 0xFF, size_t(fill));
    data[k + fill] = 0xFF;
    data[k + fill + 1] = 0xD9;
    std::memcpy(second - h, t->header, size_t(h));
    neutraliseEnd(second, rest);
    unsigned char* end = out + size;
    // readJpeg has made sure of 2h + s + 8 bytes, and the layout needs 2h + s + fill + 4 with fill
    // at most 4, so this length is not negative.
    std::memset(second + rest, 0xFF, size_t(end - 2 - (second + rest)));
    end[-2] = 0xFF;
    end[-1] = 0xD9;
    return 0;
}

// The layout's text for a sample that does not fit.
const char* layoutText(int layout)
{
    if (layout == OMF_LAYOUT_TWO_FIELDS) return "Error while reading interlaced compressed data\n";
    if (layout == OMF_LAYOUT_ONE_FIELD) return "Error while reading one-field compressed data\n";
    return "Error while reading non-interlaced compressed data\n";
}

int readJpeg(MVomfToolkit* t, int32_t frame, int size, unsigned char* out)
{
    OMFvideoInfo info{};
    t->api.omfGetVideoInfoStruct(t->file, t->videoMedia, &info);
    if (__mvOMFI_Check(t) != 0) return -1;
    int layout = t->desc.frameLayout;
    if (!info.offsets || frame < 0 || frame >= info.numSamples) return toolkitError(layoutText(layout));
    int64_t s = info.offsets[frame + 1] - info.offsets[frame];
    int h = t->headerLength;
    // What each layout lays out, fill included (two fields: at most).
    int64_t field = int64_t(h) + s + (s + 2) % 4 + 6;
    // With h = 756 and s = 1000 a field takes 756 + 1000 + 2 + 6 = 1764, which is what readField
    // returns; one stored field given twice takes 3528, two fields at most 2520.
    int64_t needed = layout == OMF_LAYOUT_TWO_FIELDS ? 2 * int64_t(h) + s + 8
                     : layout == OMF_LAYOUT_ONE_FIELD ? 2 * field
                                                      : field;
    if (s < 0 || needed > size) return toolkitError(layoutText(layout));
    if (layout == OMF_LAYOUT_TWO_FIELDS) {
        info.endOfData = info.offsets[info.numSamples] + 8;
        return readTwoFields(t, s, size, out);
    }
    int first = readField(t, s, out, "Error while reading non-interlaced compressed data\n");
    if (first < 0 || layout != OMF_LAYOUT_ONE_FIELD) return first < 0 ? -1 : 0;
    // The one stored field serves as both: setting the frame again makes the second read start at
    // the same sample.
    t->api.omfmTIFFSetFrameNumber(t->file, t->videoMedia, frame + 1);
    if (__mvOMFI_Check(t) != 0) return -1;
    return readField(t, s, out + first, "Error while reading one-field compressed data\n") < 0 ? -1
                                                                                               : 0;
}

// The track's media, from the offset's upper bits (none: the last media
// described), with its reading header.
void selectMedia(MVomfToolkit* t, int32_t media)
{
    if (media == 0 || media == t->videoMedia) return;
    t->videoMedia = media;
    if (size_t(media) < t->headers.size() && !t->headers[size_t(media)].empty()) {
        const std::vector<unsigned char>& h = t->headers[size_t(media)];
        std::memcpy(t->header, h.data(), h.size());
        t->headerLength = int(h.size());
    }
}

}  // namespace

int __mvOMFI_ReadFrame(MVstorage* storage, int32_t position, int size, void* buffer)
{
    MVomfToolkit* t = static_cast<MVomfToolkit*>(storage->_userData);
    if (!t || !t->file) return toolkitError("No OMF file\n");
    selectMedia(t, position >> kOmfMediaShift);
    // The mask takes back the sample index that addDirectory put in the lower bits; the toolkit
    // counts frames from 1, hence the + 1 below.
    int32_t frame = position & (kOmfMostSamples - 1);
    int32_t kind = t->api.omfmGetNthMediaDesc(t->file, t->videoMedia, &t->desc);
    if (__mvOMFI_Check(t) != 0) return -1;
    if (kind == OMF_MEDIA_NONE) return toolkitError("No video media\n");
    t->api.omfmTIFFSetFrameNumber(t->file, t->videoMedia, frame + 1);
    if (__mvOMFI_Check(t) != 0) return -1;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (t->desc.compression != OMF_COMPRESSION_JPEG) return readUncompressed(t, size, out);
    return readJpeg(t, frame, size, out);
}
