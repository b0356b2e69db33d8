// The sample table and the edits of one track. Offsets and sizes beyond
// the 32-bit fields of the format refuse the write (2051) rather than
// describe other bytes.
#include <cstring>

#include "movie/api/MVtime.h"
#include "movie/formats/quicktime/MVqtWriteAtoms.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVstorage.h"
#include "movie/model/MVdirListSteps.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// The first byte position that a 32-bit offset can no longer express; WriteStcoAtom checks the end
// of each chunk against it.
constexpr int64_t kFourGiB = int64_t(1) << 32;

// One row of the image description table.
struct VideoCodec {
    // Used as the type of the description atom itself, so the codec must be known before that atom
    // is opened.
    uint32_t _format;
    const char* _name;
    bool _maker;     //!< vendor "VRL ", else 'appl'
    int _depth;      //!< 0: "MV_IMAGE_CSIZE", 32 when absent
    // Goes into the low bits of the flags field: 1 or 2 for interlaced JPEG, 0 for the rest.
    int _fieldCode;
};

bool is(const char* a, const char* b)
{
    // The parameter string may be null, and strcmp must not see that; a null matches nothing. The
    // second argument has to be a real string.
    return a && std::strcmp(a, b) == 0;
}

// The table row of a data-parameter list; none: 2008.
VideoCodec videoCodec(const DMparams* p)
{
    const char* c = dmParamsGetString(p, DM_IMAGE_COMPRESSION);
    // Codecs whose row depends on the compression name alone. JPEG also depends on the interlacing
    // and uncompressed images on the packing, so those are worked out below.
    static const struct {
        const char* _compression;
        VideoCodec _codec;
    } plain[] = {
        {"Apple Video", {MV_FOURCC('r', 'p', 'z', 'a'), "Video", false, 16, 0}},
        {"Apple Animation", {MV_FOURCC('r', 'l', 'e', ' '), "Animation", false, 0, 0}},
        {"Apple Compact Video", {MV_FOURCC('c', 'v', 'i', 'd'), "Compact Video", false, 0, 0}},
        {"Indeo Video", {MV_FOURCC('i', 'v', '3', '2'), "Indeo", false, 0, 0}},
        {"MVC1", {MV_FOURCC('m', 'v', 'c', '1'), "VRL MVC1", true, 24, 0}},
        {"MVC2", {MV_FOURCC('m', 'v', 'c', '2'), "VRL MVC2", true, 24, 0}},
        {"RLE", {MV_FOURCC('r', 'l', 'e', '1'), "VRL rle", true, 8, 0}},
        {"RLE24", {MV_FOURCC('r', 'l', 'e', '2'), "VRL rle2", true, 24, 0}},
    };
    for (const auto& row : plain)
        if (is(c, row._compression)) return row._codec;
    if (is(c, "JPEG")) {
        // An interlacing value other than these three leaves the switch and ends in the failure at
        // the bottom.
        switch (dmParamsGetEnum(p, DM_IMAGE_INTERLACING)) {
        case DM_IMAGE_NONINTERLACED: return {MV_FOURCC('j', 'p', 'e', 'g'), "Photo", false, 24, 0};
        case DM_IMAGE_INTERLACED_ODD:
            return {MV_FOURCC('M', 'J', 'P', 'G'), "VRL Motion JPEG Even", true, 24, 2};
        case DM_IMAGE_INTERLACED_EVEN:
            return {MV_FOURCC('M', 'J', 'P', 'G'), "VRL Motion JPEG Odd", true, 24, 1};
        }
    }
    // Three-byte pixels have no row: their track is never written.
    if (is(c, DM_IMAGE_UNCOMPRESSED) && !(dmParamsIsPresent(p, MV_IMAGE_CSIZE) &&
                                          dmParamsGetInt(p, MV_IMAGE_CSIZE) == 24)) {
        constexpr uint32_t raw = MV_FOURCC('r', 'a', 'w', ' ');
        // Both 32-bit layouts share the format 'raw ' and the name "None". Only the vendor, "VRL "
        // for RGBX and 'appl' for XRGB, tells them apart in the file.
        switch (dmParamsGetEnum(p, DM_IMAGE_PACKING)) {
        case DM_PACKING_RGB555: return {raw, "None", false, 16, 0};
        case DM_PACKING_XRGB: return {raw, "None", false, 32, 0};
        case DM_PACKING_RGBX:
        case DM_PACKING_RGBX_BYTES: return {raw, "None", true, 32, 0};
        }
    }
    // Reached by each combination without a row, including a missing compression string. The call
    // does not return, so no value is needed after it.
    __mvQT_WriteFail(MV_INTERNAL);
}

void WriteVideoDescAtom(MVqtWriteContext& out, const DMparams* p)
{
    VideoCodec codec = videoCodec(p);
    int depth = codec._depth;
    if (depth == 0) depth = dmParamsIsPresent(p, MV_IMAGE_CSIZE) ? dmParamsGetInt(p, MV_IMAGE_CSIZE) : 32;
    // The field code takes the two low bits and the orientation adds 4: interlaced JPEG with code
    // 2 stored top to bottom gives 6. Rows with the vendor 'appl' have a code of 0 and never get
    // the orientation bit, so their flags stay 0.
    uint32_t flags = uint32_t(codec._fieldCode);
    if (codec._maker && dmParamsGetEnum(p, DM_IMAGE_ORIENTATION) == DM_TOP_TO_BOTTOM) flags += 4;
    __mvQT_BeginWriteAtom(out, codec._format);
    __mvQT_Write32(out, 0);
    __mvQT_Write16(out, flags);
    // The number of the data reference, counted from 1; WriteDinfAtom writes exactly one.
    __mvQT_Write16(out, 1);
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 1);
    __mvQT_WriteString(out, codec._maker ? "VRL " : "appl");
    // Both qualities are scaled so that 1.0 becomes 1024 and 0.5 becomes 512.
    __mvQT_Write32(out, uint32_t(__mvQT_Truncate(dmParamsGetFloat(p, DM_IMAGE_QUALITY_TEMPORAL) * 1024.0)));
    __mvQT_Write32(out, uint32_t(__mvQT_Truncate(dmParamsGetFloat(p, DM_IMAGE_QUALITY_SPATIAL) * 1024.0)));
    __mvQT_Write16(out, uint32_t(dmParamsGetInt(p, DM_IMAGE_WIDTH)));
    __mvQT_Write16(out, uint32_t(dmParamsGetInt(p, DM_IMAGE_HEIGHT)));
    __mvQT_Write32(out, 0x00480000);
    __mvQT_Write32(out, 0x00480000);
    __mvQT_Write32(out, 0);
    __mvQT_Write16(out, 1);
    __mvQT_WriteStr31(out, codec._name);
    __mvQT_Write16(out, uint32_t(depth));
    __mvQT_Write16(out, 0xffff);
    __mvQT_EndWriteAtom(out);
}

void WriteSoundDescAtom(MVqtWriteContext& out, const DMparams* p)
{
    int format = dmParamsGetEnum(p, DM_AUDIO_FORMAT);
    // Only these two sample formats have a description type, 'twos' and 'raw '. Others are refused
    // before the atom is opened.
    if (format != DM_AUDIO_TWOS_COMPLEMENT && format != DM_AUDIO_UNSIGNED)
        __mvQT_WriteFail(MV_INTERNAL);
    __mvQT_BeginWriteAtom(out, format == DM_AUDIO_TWOS_COMPLEMENT ? MV_FOURCC('t', 'w', 'o', 's')
                                                                  : MV_FOURCC('r', 'a', 'w', ' '));
    __mvQT_Write32(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 0);
    __mvQT_WriteString(out, "appl");
    __mvQT_Write16(out, uint32_t(dmParamsGetInt(p, DM_AUDIO_CHANNELS)));
    __mvQT_Write16(out, uint32_t(dmParamsGetInt(p, DM_AUDIO_WIDTH)));
    __mvQT_Write16(out, 0);
    __mvQT_Write16(out, 0);
    // The rate loses its fraction first and then moves to the upper half of the field: 44100
    // becomes 0xac440000. The shift is done unsigned because that value does not fit a signed
    // 32-bit integer.
    __mvQT_Write32(out, uint32_t(__mvQT_Truncate(dmParamsGetFloat(p, DM_AUDIO_RATE))) << 16);
    __mvQT_EndWriteAtom(out);
}

void WriteStsdAtom(MVqtWriteContext& out, MVtrack* track)
{
    // The descriptions come from the track's own list even when WriteStblAtom uses an emptied copy
    // for the other tables. They go out in index order, which WriteStscAtom relies on when it
    // refers to them by number.
    MVdirList* list = __mvT_DirList(track);
    int count = __mvDL_GetNumDataParams(list);
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 's', 'd'));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const DMparams* p = __mvDL_GetDataParamsByIndex(list, i);
        if (__mvT_GetMedium(track) == DM_IMAGE)
            WriteVideoDescAtom(out, p);
        else
            WriteSoundDescAtom(out, p);
    }
    __mvQT_EndWriteAtom(out);
}

// Runs of equal per-sample durations as (frames, duration).
void WriteSttsAtom(MVqtWriteContext& out, const MVdirList* list)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 't', 's'));
    __mvQT_Write32(out, 0);
    // The number of runs is known only after the loop, so the place of the count is kept and
    // patched at the end.
    int64_t countAt = out.position();
    __mvQT_Write32(out, 0);
    uint32_t runs = 0;
    // The outer loop has no step of its own. The inner one takes at least the entry it starts
    // from, since that entry matches its own duration, so the loop always moves on. Entries of 1
    // frame at 100, 1 frame at 100 and 2 frames at 50 give the runs (2, 100) and (2, 50).
    for (int i = 0; i < list->_count;) {
        int64_t duration = __mvDL_SampleDuration(list->_entries[i]);
        int64_t frames = 0;
        for (; i < list->_count && __mvDL_SampleDuration(list->_entries[i]) == duration; ++i)
            frames += list->_entries[i]._frames;
        __mvQT_Write32(out, uint32_t(frames));
        __mvQT_Write32(out, uint32_t(duration));
        ++runs;
    }
    __mvQT_Patch32(out, countAt, runs);
    __mvQT_EndWriteAtom(out);
}

// The 1-based numbers of the first frames of key chunks.
void WriteStssAtom(MVqtWriteContext& out, const MVdirList* list)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 's', 's'));
    __mvQT_Write32(out, 0);
    int64_t countAt = out.position();
    __mvQT_Write32(out, 0);
    uint32_t keys = 0;
    int64_t sample = 1;
    // The step adds the frames of the current entry before moving the index, and it also runs
    // after a continue, so chunks that are not key still count. Chunks of 3, 1 and 2 frames with
    // the first and third key give the numbers 1 and 5.
    for (int i = 0; i < list->_count; sample += list->_entries[i]._frames, ++i) {
        if ((list->_entries[i]._frameType & 1) == 0) continue;
        __mvQT_Write32(out, uint32_t(sample));
        ++keys;
    }
    __mvQT_Patch32(out, countAt, keys);
    __mvQT_EndWriteAtom(out);
}

// Each directory entry is one chunk and gets its own row, even when the row before has the same
// values, so the row count is the entry count. Chunk and description numbers start at 1 in the
// file and at 0 in the list.
void WriteStscAtom(MVqtWriteContext& out, const MVdirList* list)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 's', 'c'));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, uint32_t(list->_count));
    for (int i = 0; i < list->_count; ++i) {
        __mvQT_Write32(out, uint32_t(i + 1));
        __mvQT_Write32(out, uint32_t(list->_entries[i]._frames));
        __mvQT_Write32(out, uint32_t(list->_entries[i]._paramIndex + 1));
    }
    __mvQT_EndWriteAtom(out);
}

void WriteStszAtom(MVqtWriteContext& out, MVtrack* track, MVdirList* list)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 's', 'z'));
    __mvQT_Write32(out, 0);
    int index = 0;
    // Sound of constant duration needs no table: one size and one count describe it. If a
    // condition fails, or the medium is not sound, the sizes are listed entry by entry.
    if (__mvT_GetMedium(track) == DM_AUDIO && __mvDL_IsConstantDuration(list) &&
        __mvDL_GetDataParamsIndexAtTime(list, 0, &index) == 0) {
        const DMparams* p = __mvDL_GetDataParamsByIndex(list, index);
        int channels = dmParamsGetInt(p, DM_AUDIO_CHANNELS);
        // The frame size is divided by the channel count next, so a missing or zero count has to
        // stop the write here.
        if (channels < 1) __mvQT_WriteFail(MV_INTERNAL);
        // Size and count are per channel: 1000 frames of 16-bit stereo, 4 bytes a frame, give size
        // 2 and count 2000.
        __mvQT_Write32(out, uint32_t(dmAudioFrameSize(p) / channels));
        __mvQT_Write32(out, uint32_t(int64_t(__mvDL_TotalFrames(list)) * channels));
    } else {
        // A common size of 0 tells the reader that a table of single sizes follows.
        __mvQT_Write32(out, 0);
        __mvQT_Write32(out, uint32_t(list->_count));
        for (int i = 0; i < list->_count; ++i) __mvQT_Write32(out, list->_entries[i]._size);
    }
    __mvQT_EndWriteAtom(out);
}

void WriteStcoAtom(MVqtWriteContext& out, const MVdirList* list)
{
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 'c', 'o'));
    __mvQT_Write32(out, 0);
    __mvQT_Write32(out, uint32_t(list->_count));
    for (int i = 0; i < list->_count; ++i) {
        const MVdirEntry& e = list->_entries[i];
        // The end of the chunk is tested, not just its start. A chunk at 4294967000 may have 296
        // bytes, which ends exactly at the limit; with 297 the write is refused. The sum is made
        // in 64 bits so that it cannot wrap.
        if (e._offset < 0 || e._offset + int64_t(e._size) > kFourGiB)
            __mvQT_WriteFail(MV_UNSUPPORTED);
        __mvQT_Write32(out, uint32_t(e._offset));
    }
    __mvQT_EndWriteAtom(out);
}

// The duration is in the movie's time scale but the media time is in the track's. A media time of
// -1 goes out as 0xffffffff and marks a stretch that shows nothing.
void writeEdit(MVqtWriteContext& out, int64_t duration, int64_t mediaTime, float rate)
{
    __mvQT_Write32(out, uint32_t(duration));
    __mvQT_Write32(out, uint32_t(mediaTime));
    __mvQT_Write32(out, uint32_t(__mvQT_Truncate(double(rate) * 65536.0)));
}

}  // namespace

// Returns either the track's own list or the caller's scratch, so the scratch must outlive the use
// of the result. WriteMdhdAtom and WriteStblAtom both go through here, and so describe the same
// samples.
MVdirList* __mvQT_WrittenDirList(MVtrack* track, MVdirList* scratch)
{
    MVdirList* list = __mvT_DirList(track);
    if (!list) __mvQT_WriteFail(MV_INTERNAL);
    if (!__mvEL_IsEmpty(__mvT_EditList(track))) return list;
    // Read back without edits, a track would show all of its data: one that
    // shows none (every frame cut) is written with none.
    *scratch = *list;
    scratch->_count = 0;
    scratch->_duration = 0;
    scratch->_totalFrames = 0;
    // The cursor goes back to the start with the counts, because a position among the old entries
    // would lie outside an empty list.
    scratch->_cursor = 0;
    scratch->_cursorFrame = 0;
    scratch->_cursorTime = 0;
    return scratch;
}

void WriteStblAtom(MVqtWriteContext& out, MVtrack* track)
{
    MVdirList scratch;
    MVdirList* list = __mvQT_WrittenDirList(track, &scratch);
    __mvQT_BeginWriteAtom(out, MV_FOURCC('s', 't', 'b', 'l'));
    WriteStsdAtom(out, track);
    WriteSttsAtom(out, list);
    // Only image tracks list their key frames.
    if (__mvT_GetMedium(track) == DM_IMAGE) WriteStssAtom(out, list);
    WriteStscAtom(out, list);
    WriteStszAtom(out, track, list);
    WriteStcoAtom(out, list);
    __mvQT_EndWriteAtom(out);
}

void WriteEdtsAtom(MVqtWriteContext& out, MVtrack* track)
{
    MVeditList* edits = __mvT_EditList(track);
    int32_t movieScale = __mvT_GetMovieTimeScale(track);
    int32_t scale = __mvEL_GetTimeScale(edits);
    // The offset is needed in two scales: the movie's for the duration of the empty edit, and the
    // edit list's for the walk below.
    int64_t offset = __mvT_GetOffset(track, movieScale);
    // An empty edit list alone does not end the work: with an offset, the empty edit that delays
    // the track must still be written.
    if (offset == 0 && __mvEL_IsEmpty(edits)) return;
    __mvQT_BeginWriteAtom(out, MV_FOURCC('e', 'd', 't', 's'));
    __mvQT_BeginWriteAtom(out, MV_FOURCC('e', 'l', 's', 't'));
    __mvQT_Write32(out, 0);
    int64_t countAt = out.position();
    __mvQT_Write32(out, 0);
    uint32_t count = 0;
    int64_t t = 0;
    if (offset > 0) {
        writeEdit(out, offset, -1, 1.0f);
        ++count;
        // The walk starts where the empty edit ends.
        t = __mvT_GetOffset(track, scale);
    }
    int64_t end = __mvT_GetDuration(track, scale);
    while (t < end) {
        int64_t duration = 0, dirTime = 0;
        float rate = 0.0f;
        __mvEL_GetAtomInfo(edits, t, &duration, &dirTime, &rate);
        // A step below 1 would leave the time where it is and the loop would not end.
        if (duration < 1) break;  // nothing further to describe
        int64_t inMovie = mvConvertTime(duration, scale, movieScale);
        // A very short edit can come to 0 in the movie's coarser scale and is then left out. The
        // walk still advances by its full length in the edit list's scale, so the edits after it
        // are found at the right time.
        if (inMovie > 0) {
            writeEdit(out, inMovie, dirTime, rate);
            ++count;
        }
        t += duration;
    }
    // Counts only the edits really written, the empty one included.
    __mvQT_Patch32(out, countAt, count);
    __mvQT_EndWriteAtom(out);
    __mvQT_EndWriteAtom(out);
}
