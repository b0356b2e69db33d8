// Fuzz target of the OMF frame read and of the written frame's header
// parse, over a toolkit double that serves the input. Byte 0 even: the rest
// is a frame to parse (twice: storing, then comparing its tables). Byte 0
// odd: byte 1 the frame layout, bytes 2-3 the buffer size, bytes 4-7 the
// sample's size as the toolkit's offsets give it, the rest the sample.
#include <cstdint>
#include <cstring>
#include <vector>

#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

namespace {

struct Served {
    const uint8_t* data = nullptr;
    size_t size = 0;
    int64_t offsets[2] = {0, 0};
    int32_t layout = OMF_LAYOUT_FULL;
} served;

OMFsession* const session = reinterpret_cast<OMFsession*>(&served);
OMFfile* const file = reinterpret_cast<OMFfile*>(&served);

int32_t noError(OMFsession*)
{
    return 0;
}
const char* noText(OMFsession*, int32_t)
{
    return "";
}
int32_t describe(OMFfile*, int32_t, OMFmediaDesc* d)
{
    *d = OMFmediaDesc{OMF_PIXEL_YUV422, served.layout, 64, 24, {25, 1}, 16, OMF_COMPRESSION_JPEG,
                      0, nullptr};
    return OMF_MEDIA_VIDEO;
}
void videoInfo(OMFfile*, int32_t, OMFvideoInfo* info)
{
    *info = OMFvideoInfo{0, served.offsets, 1, 25, 1, 0};
}
void select(OMFfile*, int32_t, int32_t) {}
int32_t readSamples(OMFfile*, int32_t, int32_t bytes, void* buffer)
{
    size_t n = bytes < 0 ? 0 : std::min(size_t(bytes), served.size);
    std::memcpy(buffer, served.data, n);
    return int32_t(n);
}
void putId(OMFfile*, int32_t, int32_t) {}
void setTables(OMFfile*, const unsigned char*, const unsigned char*) {}

MVomfToolkit* toolkit()
{
    static MVomfToolkit t;
    t.session = session;
    t.file = file;
    t.videoMedia = 1;
    t.api.omfiGetErrorCode = noError;
    t.api.omfiGetErrorString = noText;
    t.api.omfmGetNthMediaDesc = describe;
    t.api.omfGetVideoInfoStruct = videoInfo;
    t.api.omfmTIFFSetFrameNumber = select;
    t.api.omfmReadSamples = readSamples;
    t.api.OMPutTIFDJPEGTableID = putId;
    t.api.omfmSetJPEGComprTables = setTables;
    unsigned char table[64];
    std::memset(table, 16, sizeof table);
    t.headerLength = __mvOMFI_BuildReadingHeader(table, table, 64, 24, t.header);
    return &t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MVomfToolkit* t = toolkit();
    if (size < 1) return 0;
    if (data[0] % 2 == 0) {
        // An exact copy, so reads past the frame are caught.
        std::vector<unsigned char> frame(data + 1, data + size);
        t->tablesKept = false;
        t->desc.width = 640;
        t->desc.height = 240;
        for (int pass = 0; pass < 2; ++pass) {
            int ok = 1;
            __mvOMFI_ParseJPEGHeaders(t, frame.data(), int(frame.size()), &ok);
        }
        return 0;
    }
    if (size < 8) return 0;
    served.layout = data[1] % 4;
    served.offsets[1] = int32_t(byteorder::readBE32(data + 4));
    served.data = data + 8;
    served.size = size - 8;
    std::vector<unsigned char> buffer(byteorder::readBE16(data + 2));
    MVstorage storage{};
    storage._userData = t;
    __mvOMFI_ReadFrame(&storage, 0, int(buffer.size()), buffer.data());
    storage._userData = nullptr;
    return 0;
}
