// The MPEG-1 stream wrappers: the decompressor's header, input ring, frame
// selection and decoding status.
#include "movie/codecs/MVcodecCalls.h"

namespace {

// Scheme parameters of the MPEG-1 decoders.
constexpr int endStatus = int(0x80000000u);
// The top bit is set, so this is a negative int; the cast from unsigned keeps the bit pattern the
// library expects.
constexpr int firstFrame = int(0x80000002u);
constexpr int lastFrame = int(0x80000003u);
constexpr int streamOffset = int(0x80000005u);
constexpr int bytesWanted = int(0x80000006u);
constexpr int doneStatus = int(0x80000007u);
constexpr int bandwidthParam = int(0x80000018u);
constexpr int modeParam = int(0x8000001bu);
constexpr int timeEstimate = int(0x8000001cu);

// Asks about a scheme, not an open decompressor, so no codec is needed. *size is left alone on
// failure.
int headerSize(int scheme, int* size)
{
    int n = __mvCD_Checked([&] { return clQueryMaxHeaderSize(scheme); });
    if (n < 0) return -1;
    *size = n;
    return 0;
}

// Must succeed before QueryData or LoadData is used, since they work on the ring made here. The
// ring takes its size from the decompressor, which is asked only after it has read the header.
int readHeader(MVcodec* codec, int size, const void* header)
{
    CLhandle d = codec->_decompressor;
    if (__mvCD_Checked([&] { return clReadHeader(d, size, header); }) < 0) return -1;
    int ringSize = __mvCD_Checked([&] { return clGetParam(d, CL_PARAM_BUFFER_SIZE); });
    if (ringSize < 0) return -1;
    void* memory = nullptr;
    CLbufferHdl ring = nullptr;
    // clCreateBuf answers with a handle, not an int, so the lambda returns a dummy 0 and the
    // handle comes out by capture. Failure shows as a null ring, which is why error 2022 is set by
    // hand below.
    __mvCD_Unchecked([&] {
        ring = clCreateBuf(d, 2, 1, ringSize, &memory);
        return 0;
    });
    if (!ring) {
        __mvSetErrno(MV_COMPRESSION_ERROR);
        return -1;
    }
    // Stored only once everything has succeeded, so a failed call leaves the codec's ring fields
    // as they were.
    codec->_ring = ring;
    codec->_ringMemory = memory;
    return 0;
}

// Shared by the setters below: turns the library's answer into 0 or -1, with the error already set
// by __mvCD_Checked.
int set(MVcodec* codec, int param, int value)
{
    CLhandle d = codec->_decompressor;
    return __mvCD_Checked([&] { return clSetParam(d, param, value); }) < 0 ? -1 : 0;
}

// First half of feeding the decoder: it tells the caller where in the stream to read, how much is
// wanted and where the bytes go. The caller fills that space and then reports the amount through
// loadData.
int queryData(MVcodec* codec, int* offset, int* wanted, void** freeData, void** ringStart,
              int* freeBytes)
{
    CLhandle d = codec->_decompressor;
    // Names and values alternate, and the library writes each answer into the slot after its name:
    // the offset lands in pairs[1], the wanted count in pairs[3]. The 4 passed below is the
    // array's length, not the number of pairs.
    int pairs[] = {streamOffset, 0, bytesWanted, 0};
    if (__mvCD_Checked([&] { return clGetParams(d, pairs, 4); }) < 0) return -1;
    int wrap = 0;
    // The space asked for is the wanted count just fetched, so this call has to follow
    // clGetParams.
    int free = __mvCD_Checked([&] { return clQueryFree(codec->_ring, pairs[3], freeData, &wrap); });
    if (free < 0) return -1;
    *offset = pairs[1];
    *wanted = pairs[3];
    *ringStart = codec->_ringMemory;
    *freeBytes = free;
    return 0;
}

// Moves the ring's head past bytes the caller has already written at the free pointer; nothing is
// copied here.
int loadData(MVcodec* codec, int bytes)
{
    return __mvCD_Checked([&] { return clUpdateHead(codec->_ring, bytes); }) < 0 ? -1 : 0;
}

}  // namespace

int __mvCD_MPEG1Video_GetHeaderSize(MVcodec*, int* size)
{
    return headerSize(CL_SCHEME_MPEG1_VIDEO, size);
}

int __mvCD_MPEG1Audio_GetHeaderSize(MVcodec*, int* size)
{
    return headerSize(CL_SCHEME_MPEG1_AUDIO, size);
}

int __mvCD_MPEG1Video_ReadHeader(MVcodec* codec, int size, const void* header)
{
    return readHeader(codec, size, header);
}

int __mvCD_MPEG1Audio_ReadHeader(MVcodec* codec, int size, const void* header)
{
    return readHeader(codec, size, header);
}

int __mvCD_MPEG1Video_SetFrame(MVcodec* codec, int frame)
{
    return set(codec, firstFrame, frame);
}

int __mvCD_MPEG1Audio_SetFrames(MVcodec* codec, int a, int b)
{
    // The second bound is not tried if the first is refused. If only the second fails, the first
    // stays set.
    return set(codec, firstFrame, a) != 0 ? -1 : set(codec, lastFrame, b);
}

int __mvCD_MPEG1Video_SetMode(MVcodec* codec, int mode)
{
    return set(codec, modeParam, mode);
}

int __mvCD_MPEG1Audio_SetBandwidth(MVcodec* codec, int bandwidth)
{
    return set(codec, bandwidthParam, bandwidth);
}

int __mvCD_MPEG1Video_QueryData(MVcodec* codec, int* offset, int* wanted, void** freeData,
                                void** ringStart, int* freeBytes)
{
    return queryData(codec, offset, wanted, freeData, ringStart, freeBytes);
}

int __mvCD_MPEG1Audio_QueryData(MVcodec* codec, int* offset, int* wanted, void** freeData,
                                void** ringStart, int* freeBytes)
{
    return queryData(codec, offset, wanted, freeData, ringStart, freeBytes);
}

int __mvCD_MPEG1Video_LoadData(MVcodec* codec, int bytes)
{
    return loadData(codec, bytes);
}

int __mvCD_MPEG1Audio_LoadData(MVcodec* codec, int bytes)
{
    return loadData(codec, bytes);
}

int __mvCD_MPEG1Video_Decompress(MVcodec* codec, void* destination, int* frameType, int* done,
                                 int* end, int* extent)
{
    CLhandle d = codec->_decompressor;
    // A null source of size 0 makes the library take its input from the ring, so data must have
    // been loaded there first. The count of 1 decodes one picture.
    if (__mvCD_Checked([&] { return clDecompress(d, 1, 0, nullptr, destination); }) < 0) return -1;
    // The status is read after the decode so that it describes the frame just produced. The four
    // answers land in slots 1, 3, 5 and 7, and the outputs are written only if the whole query
    // succeeds.
    int pairs[] = {CL_PARAM_FRAME_TYPE, 0, doneStatus, 0, endStatus, 0, CL_PARAM_FRAME_COUNT, 0};
    if (__mvCD_Checked([&] { return clGetParams(d, pairs, 8); }) < 0) return -1;
    *frameType = pairs[1];
    *done = pairs[3];
    *end = pairs[5];
    *extent = pairs[7];
    return 0;
}

int __mvCD_MPEG1Audio_Decompress(MVcodec* codec, int frames, void* destination, int* done, int* end,
                                 int* extent)
{
    CLhandle d = codec->_decompressor;
    // Input again comes from the ring, but here the caller chooses how many frames to decode in
    // one call.
    if (__mvCD_Checked([&] { return clDecompress(d, frames, 0, nullptr, destination); }) < 0)
        return -1;
    // Three pairs, without the frame type the video version asks for, so the answers sit at other
    // indexes than there.
    int pairs[] = {doneStatus, 0, endStatus, 0, CL_PARAM_FRAME_COUNT, 0};
    if (__mvCD_Checked([&] { return clGetParams(d, pairs, 6); }) < 0) return -1;
    *done = pairs[1];
    *end = pairs[3];
    *extent = pairs[5];
    return 0;
}

int __mvCD_MPEG1Video_GetTimeEstimate(MVcodec* codec)
{
    return clGetParam(codec->_decompressor, timeEstimate);
}

int __mvCD_MPEG1Video_GetFrameType(MVcodec* codec)
{
    return clGetParam(codec->_decompressor, CL_PARAM_FRAME_TYPE);
}
