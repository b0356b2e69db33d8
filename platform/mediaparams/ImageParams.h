// Image keys and values of the media library, image defaults and frame size.
#ifndef PLATFORM_MEDIAPARAMS_IMAGEPARAMS_H
#define PLATFORM_MEDIAPARAMS_IMAGEPARAMS_H

#include "platform/mediaparams/MediaParams.h"

#define DM_MEDIUM "DM_MEDIUM"
#define DM_IMAGE_WIDTH "DM_IMAGE_WIDTH"
#define DM_IMAGE_HEIGHT "DM_IMAGE_HEIGHT"
#define DM_IMAGE_RATE "DM_IMAGE_RATE"
#define DM_IMAGE_COMPRESSION "DM_IMAGE_COMPRESSION"
#define DM_IMAGE_INTERLACING "DM_IMAGE_INTERLACING"
#define DM_IMAGE_PACKING "DM_IMAGE_PACKING"
#define DM_IMAGE_ORIENTATION "DM_IMAGE_ORIENTATION"
#define DM_IMAGE_PIXEL_ASPECT "DM_IMAGE_PIXEL_ASPECT"
#define DM_IMAGE_QUALITY_SPATIAL "DM_IMAGE_QUALITY_SPATIAL"
#define DM_IMAGE_QUALITY_TEMPORAL "DM_IMAGE_QUALITY_TEMPORAL"
#define DM_IMAGE_BITRATE "DM_IMAGE_BITRATE"
#define DM_IMAGE_KEYFRAME_DISTANCE "DM_IMAGE_KEYFRAME_DISTANCE"

//! "DM_MEDIUM" values.
enum DMmedium { DM_IMAGE = 200, DM_AUDIO = 201 };

//! "DM_IMAGE_PACKING" values (bytes of one pixel, first to last).
enum DMimagepacking {
    DM_PACKING_RGBX = 1001,       //!< 32-bit native frame: X, B, G, R
    DM_PACKING_LUMINANCE = 1005,  //!< 8-bit grey
    DM_PACKING_CbYCrY = 1008,     //!< YUV 4:2:2
    DM_PACKING_XRGB = 1090,       //!< 32-bit: X, R, G, B
    DM_PACKING_RGB555 = 1091,     //!< 16-bit, 5 bits per colour
    DM_PACKING_RGBX_BYTES = 2002  //!< 32-bit: R, G, B, X
};

//! "DM_IMAGE_ORIENTATION" values.
enum DMimageorientation { DM_TOP_TO_BOTTOM = 1100, DM_BOTTOM_TO_TOP = 1101 };

//! "DM_IMAGE_INTERLACING" values.
enum DMimageinterlacing {
    DM_IMAGE_NONINTERLACED = 0,
    DM_IMAGE_INTERLACED_ODD = 1,
    DM_IMAGE_INTERLACED_EVEN = 2
};

//! Compression name of raw frames.
#define DM_IMAGE_UNCOMPRESSED "Uncompressed Video"

//! Sets medium, size and packing plus the remaining image defaults
//! (15 frames/s, uncompressed, progressive, bottom row first, square pixels).
DMstatus dmSetImageDefaults(DMparams* list, int width, int height, int packing);

//! Bytes of one frame from width, height and packing; 0 without a size.
int dmImageFrameSize(const DMparams* list);

#endif
