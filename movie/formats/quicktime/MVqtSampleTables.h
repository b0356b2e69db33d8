// Arithmetic over a track's parsed sample tables. Samples count from 0,
// chunks from 1. Every index is checked: a table that points outside
// another fails the read with 2003 through __mvQT_Fail.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTSAMPLETABLES_H
#define MOVIE_FORMATS_QUICKTIME_MVQTSAMPLETABLES_H

#include <cstdint>

#include "movie/formats/quicktime/MVqtRecords.h"

//! The chunks of sample-to-chunk entry `index`, in 1 to the offset count.
void __mvQT_ChunkRun(const MVqtTrackInfo& t, size_t index, uint32_t* first, uint32_t* last);
int64_t __mvQT_ChunkOffset(const MVqtTrackInfo& t, uint32_t chunk);
uint32_t __mvQT_SampleSize(const MVqtTrackInfo& t, int64_t sample);
//! Sizes of samples first to end - 1 (0 when end <= first).
int64_t __mvQT_SumSampleSizes(const MVqtTrackInfo& t, int64_t first, int64_t end);

//! A place in the time-to-sample table: the entry and the samples before it.
struct MVqtDurationCursor {
    size_t _entry = 0;
    int64_t _before = 0;
};
//! The duration of sample `sample`; the cursor only moves forward, so
//! consecutive samples walk the table once.
int32_t __mvQT_SampleDuration(const MVqtTrackInfo& t, MVqtDurationCursor* cursor, int64_t sample);
//! The durations of samples first to first + count - 1.
int64_t __mvQT_SumSampleDurations(const MVqtTrackInfo& t, MVqtDurationCursor* cursor,
                                  int64_t first, int64_t count);

#endif
