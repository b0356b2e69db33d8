// Directories of read tracks: data references, data-parameter entries, and
// one entry per video sample or per sound chunk.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "movie/formats/quicktime/MVqtBuild.h"
#include "movie/formats/quicktime/MVqtParams.h"
#include "movie/formats/quicktime/MVqtReadContext.h"
#include "movie/formats/quicktime/MVqtSampleTables.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVimageTrack.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"

namespace {

// Fills the directory of a read track in stages that both builders share: addRefsAndParams enters
// the data file and the parameters of the sample descriptions, the loops over _sampleToChunk turn
// runs of chunks into entries, and setDirectoryScale ends the build. The file length found in the
// first stage travels down to addEntry, where it limits both the byte range of a chunk and the
// number of entries. A failure throws out of the whole build with the error number already set, so
// the builders return nothing to test.
constexpr size_t kPathRoom = 1024;
// Sound chunks are held to this limit in frames as well as in bytes, which keeps large values from
// being cut by the casts to int32_t and uint32_t.
constexpr int64_t kLargestChunk = 0x7fffffff;

// Another file named by the movie: read only, and only a regular file (a
// device or pipe could block the open or never end).
void addNamedRef(MVdirList* list, const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    if (__mvDL_AddDataRef(list, 1, nullptr, path.c_str()) < 0) __mvQT_FailWithErrno();
}

// Data references and data-parameter entries; answers the most entries the
// directory may have: no more than its data reference has bytes.
template <typename Desc>
int64_t addRefsAndParams(const MVqtTrackInfo& t, MVtrack* track, const std::vector<Desc>& descs,
                         int (*setParams)(DMparams*, const Desc&))
{
    MVdirList* list = __mvT_DirList(track);
    if (!list) __mvQT_Fail(MV_INTERNAL, "cannot get dir list");
    MVmovie* movie = __mvT_GetMovie(track);
    if (t._dataRefKind == MVqtDataRefKind::MovieFile) {
        if (__mvDL_AddDataRef(list, 0, __mvMV_GetMovieStorage(movie), nullptr) < 0)
            __mvQT_FailWithErrno();
    } else {
        std::string path = t._dataRefPath;
        if (t._dataRefKind == MVqtDataRefKind::AliasPath)
            __mvQT_ResolveDataRefPath(__mvMV_GetMovieStorage(movie), &path);
        addNamedRef(list, path);
    }
    // Entries go in by description order because paramIndex turns a description id straight into a
    // position in this list.
    for (const Desc& d : descs) {
        DMparams* p = nullptr;
        if (dmParamsCreate(&p) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM, "cannot allocate dm params");
        if (setParams(p, d) != 0) {
            dmParamsDestroy(p);
            __mvQT_FailWithErrno();
        }
        // Until the list has accepted p, this function must destroy it on each way out; after a
        // successful add it no longer does.
        if (__mvDL_AddDataParamsEntry(list, p) < 0) {
            dmParamsDestroy(p);
            __mvQT_Fail(MV_INTERNAL, "cannot add dm params");
        }
    }
    // The length can be asked only now, since the active data reference is one added above.
    // Seeking to the end yields it and leaves the storage positioned there.
    int64_t length = 0;
    MVstorage* data = __mvDL_GetStorageOfIndex(list, __mvDL_GetActiveDataRefIndex(track));
    if (!data || __mvS_Seek(data, 0, SEEK_END, &length) != 0) __mvQT_FailWithErrno();
    return length;
}

// The data-parameter entry of a sample description id.
int paramIndex(uint32_t descriptionId, size_t descriptions)
{
    // Ids count from 1, entries from 0: with two descriptions, ids 1 and 2 give 0 and 1, while 0
    // and 3 fail.
    if (descriptionId < 1 || descriptionId > descriptions) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    return int(descriptionId - 1);
}

// A chunk of `size` bytes at `offset` in a data file of `length` bytes,
// whose entries may number at most `*left` more.
void addEntry(MVtrack* track, int64_t length, int64_t* left, int32_t frames, int64_t offset,
              int64_t size, int param, int key, int64_t duration)
{
    // Each entry uses up one of *left, even one of zero bytes, so a small file whose tables claim
    // a huge number of empty samples is stopped early.
    if (--*left < 0 || size > kLargestChunk) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    // Subtracting avoids the overflow that offset + size could have. With a length of 1000, offset
    // 900 takes a size of 100 but not 101.
    if (offset < 0 || size > length - offset) {
        std::string detail = "the chunk of " + std::to_string(size) + " bytes at offset " +
                             std::to_string(offset) + " runs past the end of the data file";
        __mvQT_Fail(MV_BAD_FILE_FORMAT, detail.c_str());
    }
    MVdirList* list = __mvT_DirList(track);
    if (__mvDL_InitDirEntry(list, frames, offset, uint32_t(size), param, key, duration,
                            __mvDL_GetActiveDataRefIndex(track)) != 0)
        __mvQT_FailWithErrno();
}

// Entry durations are counted in units of the media time scale, not the movie's, so the directory
// has to carry that scale.
void setDirectoryScale(const MVqtTrackInfo& t, MVtrack* track)
{
    if (__mvDL_SetTimeScale(__mvT_DirList(track), t._mediaTimeScale) != 0) __mvQT_FailWithErrno();
}

}  // namespace

void __mvQT_ResolveDataRefPath(MVstorage* storage, std::string* path)
{
    // The first call, without a buffer, asks for the room needed and the second fills it. When no
    // size comes back the name stays empty and the path is left as it was.
    int size = __mvS_GetStorageFname(storage, 0, nullptr);
    std::string name(size_t(size > 0 ? size : 1), '\0');
    if (size > 0) __mvS_GetStorageFname(storage, size, &name[0]);
    name.resize(std::char_traits<char>::length(name.c_str()));
    size_t slash = name.rfind('/');
    // Puts the directory of the movie file before the path: "/films/a.mov" and "clip.dat" give
    // "/films/clip.dat". A movie name without a slash adds nothing.
    if (slash != std::string::npos) *path = name.substr(0, slash + 1) + *path;
    // Tested after the joining, so the limit holds for the full path; exactly kPathRoom characters
    // still pass.
    if (path->size() > kPathRoom) __mvQT_Fail(MV_BAD_FILE_FORMAT);
}

void __mvQT_BuildVideoDirectory(const MVqtTrackInfo& t, MVtrack* track)
{
    const int64_t length = addRefsAndParams(t, track, t._imageDescs, __mvQT_SetImageParams);
    int64_t left = length;
    // The cursor and the counters below live outside the loops because sample numbers run on from
    // chunk to chunk and from run to run.
    MVqtDurationCursor durations;
    size_t sync = 0;
    int64_t s = 0;
    for (size_t i = 0; i < t._sampleToChunk.size(); ++i) {
        uint32_t first, last;
        __mvQT_ChunkRun(t, i, &first, &last);
        const MVqtSampleToChunk& e = t._sampleToChunk[i];
        // Looked up before the chunk loop, so even a run with no samples must name an existing
        // description.
        int param = paramIndex(e._descriptionId, t._imageDescs.size());
        for (uint32_t chunk = first; chunk <= last && e._samplesPerChunk > 0; ++chunk) {
            int64_t offset = __mvQT_ChunkOffset(t, chunk);
            for (uint32_t k = 0; k < e._samplesPerChunk; ++k, ++s) {
                int key = 1;
                // Without a sync table each sample is a key frame. With one, its numbers count
                // from 1 and are met in rising order: {1, 13} marks s = 0 and s = 12.
                if (!t._syncSamples.empty()) {
                    key = sync < t._syncSamples.size() && s + 1 == t._syncSamples[sync];
                    if (key) ++sync;
                }
                uint32_t size = __mvQT_SampleSize(t, s);
                addEntry(track, length, &left, 1, offset, size, param, key,
                         __mvQT_SampleDuration(t, &durations, s));
                // Samples of a chunk lie end to end: sizes 300 and 200 at offset 1000 give entries
                // at 1000 and 1300. addEntry has already held this sum within the file length.
                offset += size;
            }
        }
    }
    if (__mvIT_CheckFramesInFile(track, length) != 0) __mvQT_FailWithErrno();
    setDirectoryScale(t, track);
}

void __mvQT_BuildSoundDirectory(const MVqtTrackInfo& t, MVtrack* track)
{
    const int64_t length = addRefsAndParams(t, track, t._soundDescs, __mvQT_SetAudioParams);
    int64_t left = length;
    const MVqtSoundDesc& d = t._soundDescs.front();
    // Whole bytes only: 16-bit stereo gives 2 * 2 = 4, while a sample of fewer than 8 bits gives
    // 0, which sends the loop to the sample size table instead.
    int64_t bytesPerFrame = int64_t(d._channels) * (d._bitsPerSample / 8);
    if (bytesPerFrame < 0) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    MVqtDurationCursor durations;
    int64_t s = 0;
    for (size_t i = 0; i < t._sampleToChunk.size(); ++i) {
        uint32_t first, last;
        __mvQT_ChunkRun(t, i, &first, &last);
        const MVqtSampleToChunk& e = t._sampleToChunk[i];
        int param = paramIndex(e._descriptionId, t._soundDescs.size());
        int64_t frames = e._samplesPerChunk;
        if (frames == 0) continue;
        if (frames > kLargestChunk) __mvQT_Fail(MV_BAD_FILE_FORMAT);
        for (uint32_t chunk = first; chunk <= last; ++chunk, s += frames) {
            int64_t size = bytesPerFrame ? frames * bytesPerFrame
                                         : __mvQT_SumSampleSizes(t, s, s + frames);
            // A single time-to-sample entry covers all samples, so multiplying replaces a walk
            // through the table: 1024 frames of duration 1 last 1024.
            int64_t duration = t._timeToSample.size() == 1
                                   ? frames * t._timeToSample[0]._duration
                                   : __mvQT_SumSampleDurations(t, &durations, s, frames);
            addEntry(track, length, &left, int32_t(frames), __mvQT_ChunkOffset(t, chunk), size,
                     param, 1, duration);
        }
    }
    setDirectoryScale(t, track);
}
