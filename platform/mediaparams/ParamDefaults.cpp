// Image and audio defaults and frame sizes.
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

// The setters run in order and stop at the first failure, so a failed call leaves the parameters
// set before it in the list. The size and packing are passed on unchecked; dmImageFrameSize is
// where an unusable size turns into 0.
DMstatus dmSetImageDefaults(DMparams* list, int width, int height, int packing)
{
    if (dmParamsSetEnum(list, DM_MEDIUM, DM_IMAGE) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetInt(list, DM_IMAGE_WIDTH, width) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetInt(list, DM_IMAGE_HEIGHT, height) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetFloat(list, DM_IMAGE_RATE, 15.0) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetString(list, DM_IMAGE_COMPRESSION, DM_IMAGE_UNCOMPRESSED) != DM_SUCCESS)
        return DM_FAILURE;
    if (dmParamsSetEnum(list, DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED) != DM_SUCCESS)
        return DM_FAILURE;
    if (dmParamsSetEnum(list, DM_IMAGE_PACKING, packing) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetEnum(list, DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP) != DM_SUCCESS)
        return DM_FAILURE;
    if (dmParamsSetFloat(list, DM_IMAGE_PIXEL_ASPECT, 1.0) != DM_SUCCESS) return DM_FAILURE;
    return DM_SUCCESS;
}

// Bytes of one uncompressed frame, or 0 when there is no usable answer. 640 by 480 in
// DM_PACKING_CbYCrY is 307200 pixels at 2 bytes, so 614400.
int dmImageFrameSize(const DMparams* list)
{
    if (!dmParamsIsPresent(list, DM_IMAGE_WIDTH) || !dmParamsIsPresent(list, DM_IMAGE_HEIGHT))
        return 0;
    // Widened before multiplying, since 65536 by 65536 already overflows a 32-bit int.
    long long pixels = static_cast<long long>(dmParamsGetInt(list, DM_IMAGE_WIDTH)) *
                       dmParamsGetInt(list, DM_IMAGE_HEIGHT);
    // Bounded before the bytes per pixel multiply it: two 31-bit sides
    // times four would not fit 64 bits.
    if (pixels <= 0 || pixels > 0x7fffffffLL) return 0;
    int bytes;
    switch (dmParamsGetEnum(list, DM_IMAGE_PACKING)) {
    case DM_PACKING_RGB555: bytes = 2; break;
    case DM_PACKING_CbYCrY: bytes = 2; break;
    case DM_PACKING_LUMINANCE: bytes = 1; break;
    // Every packing not named above counts as four bytes, so a new narrower one needs its own
    // case.
    default: bytes = 4; break;
    }
    long long size = pixels * bytes;
    // A size that does not fit the answer is no size at all.
    return size > 0x7fffffffLL ? 0 : static_cast<int>(size);
}

DMstatus dmSetAudioDefaults(DMparams* list, int width, double rate, int channels)
{
    if (dmParamsSetEnum(list, DM_MEDIUM, DM_AUDIO) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetInt(list, DM_AUDIO_WIDTH, width) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetFloat(list, DM_AUDIO_RATE, rate) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetInt(list, DM_AUDIO_CHANNELS, channels) != DM_SUCCESS) return DM_FAILURE;
    if (dmParamsSetEnum(list, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT) != DM_SUCCESS)
        return DM_FAILURE;
    if (dmParamsSetString(list, DM_AUDIO_COMPRESSION, DM_AUDIO_UNCOMPRESSED) != DM_SUCCESS)
        return DM_FAILURE;
    return DM_SUCCESS;
}

// Bytes of one sample across all channels: 16-bit stereo is 2 bytes times 2 channels, so 4.
int dmAudioFrameSize(const DMparams* list)
{
    int channels = dmParamsGetInt(list, DM_AUDIO_CHANNELS);
    int bytes;
    switch (dmParamsGetEnum(list, DM_AUDIO_FORMAT)) {
    case DM_AUDIO_FLOAT: bytes = 4; break;
    case DM_AUDIO_DOUBLE: bytes = 8; break;
    // The width counts only for formats other than float and double, and rounds up to whole bytes:
    // 12 bits give 19 / 8 = 2, 24 bits give 31 / 8 = 3.
    default: bytes = (dmParamsGetInt(list, DM_AUDIO_WIDTH) + 7) / 8; break;
    }
    // A width of 0 gives 7 / 8 = 0 bytes and ends here too.
    if (channels <= 0 || bytes <= 0) return 0;
    long long size = static_cast<long long>(channels) * bytes;
    // A size that does not fit the answer is no size at all.
    return size > 0x7fffffffLL ? 0 : static_cast<int>(size);
}
