// Sample-table arithmetic with every index bounded.
#include "movie/formats/quicktime/MVqtSampleTables.h"

#include "movie/formats/quicktime/MVqtReadContext.h"
#include "movie/internal/MVerrno.h"

namespace {

[[noreturn]] void inconsistent()
{
    __mvQT_Fail(MV_BAD_FILE_FORMAT);
}

}  // namespace

// `index` must name an existing entry. An entry holds from its first chunk up to the one before
// the next entry's first; the last entry runs to the last chunk. First chunks 1 and 4 with 10
// chunks give 1 to 3 and 4 to 10.
void __mvQT_ChunkRun(const MVqtTrackInfo& t, size_t index, uint32_t* first, uint32_t* last)
{
    const auto& entries = t._sampleToChunk;
    uint32_t chunks = uint32_t(t._chunkOffsets.size());
    *first = entries[index]._firstChunk;
    if (index + 1 < entries.size()) {
        // Ranges run forward from chunk 1.
        if (entries[index + 1]._firstChunk <= *first) inconsistent();
        *last = entries[index + 1]._firstChunk - 1;
    } else {
        *last = chunks;
    }
    if (*first < 1 || *last > chunks) inconsistent();
}

int64_t __mvQT_ChunkOffset(const MVqtTrackInfo& t, uint32_t chunk)
{
    if (chunk < 1 || chunk > t._chunkOffsets.size()) inconsistent();
    return t._chunkOffsets[chunk - 1];
}

uint32_t __mvQT_SampleSize(const MVqtTrackInfo& t, int64_t sample)
{
    if (t._constantSampleSize != 0) return t._constantSampleSize;
    if (sample < 0 || uint64_t(sample) >= t._sampleSizes.size()) inconsistent();
    return t._sampleSizes[size_t(sample)];
}

int64_t __mvQT_SumSampleSizes(const MVqtTrackInfo& t, int64_t first, int64_t end)
{
    if (end <= first) return 0;
    if (t._constantSampleSize != 0) return (end - first) * int64_t(t._constantSampleSize);
    int64_t sum = 0;
    for (int64_t s = first; s < end; ++s) sum += __mvQT_SampleSize(t, s);
    return sum;
}

int32_t __mvQT_SampleDuration(const MVqtTrackInfo& t, MVqtDurationCursor* c, int64_t sample)
{
    const auto& runs = t._timeToSample;
    // Whole runs are passed until one holds the sample, including runs with a count of 0. With
    // runs of 3 at 100 and 2 at 50, sample 3 moves _before to 3 and yields 50; sample 5 goes off
    // the end and fails.
    while (c->_entry < runs.size() && sample >= c->_before + runs[c->_entry]._count) {
        c->_before += runs[c->_entry]._count;
        ++c->_entry;
    }
    // More samples than the table times, or a cursor passed by.
    if (c->_entry >= runs.size() || sample < c->_before) inconsistent();
    return runs[c->_entry]._duration;
}

int64_t __mvQT_SumSampleDurations(const MVqtTrackInfo& t, MVqtDurationCursor* c, int64_t first,
                                  int64_t count)
{
    const auto& runs = t._timeToSample;
    int64_t sum = 0;
    int64_t s = first;
    int64_t end = first + count;
    while (s < end) {
        int32_t duration = __mvQT_SampleDuration(t, c, s);
        // The rest of this run, at most.
        int64_t runEnd = c->_before + runs[c->_entry]._count;
        // __mvQT_SampleDuration has placed the cursor so that s lies before runEnd, so n is at
        // least 1 and the loop ends. For runs of 3 at 100 and 2 at 50, samples 1 to 3 add 2 * 100
        // and 1 * 50, giving 250.
        int64_t n = (runEnd < end ? runEnd : end) - s;
        sum += n * duration;
        s += n;
    }
    return sum;
}
