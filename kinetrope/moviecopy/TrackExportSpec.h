// One track of a frame-by-frame export. The first record of an export is
// the image track: its rate paces the export.
#ifndef KINETROPE_MOVIECOPY_TRACKEXPORTSPEC_H
#define KINETROPE_MOVIECOPY_TRACKEXPORTSPEC_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

struct TrackExportSpec {
    int32_t medium;              //!< 200 image, 201 audio; others get no frames
    DMparams* trackParams;       //!< the caller's: makes the destination track
    MVid track;                  //!< written by the export; 0 when not added
    DMparams* dataParams;        //!< the export's own sample layout (freed at the end)
    int32_t bufferSize;          //!< bytes of buffer
    void* buffer;                //!< the export's working buffer (freed at the end)
};

#endif
