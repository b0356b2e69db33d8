// The AVI reader's little-endian fields and its main and stream headers.
#include <cstdio>
#include <initializer_list>

#include "movie/api/MVparams.h"
#include "movie/formats/avi/MVaviInfo.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "platform/base/ByteOrder.h"

namespace {

// Fourteen 32-bit words, the number __mvAVI_ReadAvih reads.
constexpr uint32_t kMainHeaderSize = 56;
// Two four-character codes, the flags, two 16-bit fields and eight more words: 8 + 4 + 4 + 32
// bytes.
constexpr uint32_t kStreamHeaderSize = 48;

}  // namespace

uint16_t __mvAVI_ReadLE16(MVqtReadContext& in)
{
    unsigned char b[2];
    in.read(b, 2);
    return byteorder::readLE16(b);
}

uint32_t __mvAVI_ReadLE32(MVqtReadContext& in)
{
    unsigned char b[4];
    in.read(b, 4);
    return byteorder::readLE32(b);
}

// Read big-endian, unlike the numbers, so the first character ends up in the top byte: "vids"
// becomes 0x76696473.
uint32_t __mvAVI_ReadFourCC(MVqtReadContext& in)
{
    unsigned char b[4];
    in.read(b, 4);
    return byteorder::readBE32(b);
}

// Looks only at the last two characters. "00dc" is 0x30306463 and matches 'd', 'c' whatever its
// first two characters are.
bool __mvAVI_IsTwoCC(uint32_t id, char first, char second)
{
    return ((id >> 8) & 0xff) == uint8_t(first) && (id & 0xff) == uint8_t(second);
}

void __mvAVI_ReadAvih(MVqtReadContext& in, uint32_t size, MVaviInfo& info, MVmovie** movie)
{
    // A second main header would make a second movie.
    if (size != kMainHeaderSize || *movie) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    // Listed in file order, since the loop below fills them one after another from the stream.
    uint32_t* words[] = {&info._main._microSecPerFrame, &info._main._maxBytesPerSec,
                         &info._main._paddingGranularity, &info._main._flags,
                         &info._main._totalFrames, &info._main._initialFrames,
                         &info._main._streams, &info._main._suggestedBufferSize,
                         &info._main._width, &info._main._height,
                         &info._main._reserved[0], &info._main._reserved[1],
                         &info._main._reserved[2], &info._main._reserved[3]};
    for (uint32_t* w : words) *w = __mvAVI_ReadLE32(in);
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
    // Stays -1 when the defaults cannot be set, so that case joins a failed creation at the check
    // below.
    int result = -1;
    if (mvSetMovieDefaults(p, MV_FORMAT_AVI) == DM_SUCCESS)
        result = __mvMV_Create(in.storage(), p, nullptr, movie);
    else
        __mvSetErrno(MV_NOMEM);
    // The parameters are needed only for the creation, and are released before the result is
    // checked so that the failure path frees them too.
    dmParamsDestroy(p);
    if (result != 0) __mvQT_FailWithErrno();
    // A file without a frame time keeps the default scale.
    uint32_t scale = info._main._microSecPerFrame;
    // The scale is the microseconds per frame themselves, such as 33333 for about 30 frames a
    // second. A value over 0x7fffffff would turn negative as int32_t, so it also leaves the
    // default.
    if (scale > 0 && scale <= 0x7fffffff && __mvMV_SetTimeScale(*movie, int32_t(scale)) != 0)
        __mvQT_FailWithErrno();
}

uint32_t __mvAVI_ReadStrh(MVqtReadContext& in, uint32_t size, MVaviInfo& info)
{
    // A longer header is accepted, and its extra bytes are skipped at the end.
    if (size < kStreamHeaderSize) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    uint32_t type = __mvAVI_ReadFourCC(in);
    MVaviStreamHeader* h = nullptr;
    if (type == __mvAVI_FourCC("vids")) h = &info._video;
    else if (type == __mvAVI_FourCC("auds")) h = &info._audio;
    else __mvQT_Fail(MV_BAD_FILE_FORMAT);
    h->_type = type;
    h->_handler = __mvAVI_ReadFourCC(in);
    h->_flags = __mvAVI_ReadLE32(in);
    // These two are 16 bits wide, so they are read apart from the run of 32-bit words that
    // follows.
    h->_priority = __mvAVI_ReadLE16(in);
    h->_language = __mvAVI_ReadLE16(in);
    for (uint32_t* w : {&h->_initialFrames, &h->_scale, &h->_rate, &h->_start, &h->_length,
                        &h->_suggestedBufferSize, &h->_quality, &h->_sampleSize})
        *w = __mvAVI_ReadLE32(in);
    // Leaves the stream exactly size bytes past where the header began: a size of 56 skips 8
    // bytes, a size of 48 none.
    in.seekBy(int64_t(size) - kStreamHeaderSize);
    return type;
}
