// Opening an MPEG-1 stream: the compression library probes the stream's
// start for its kinds of streams, picture format and sound format; the
// tracks made from them decode the stream later.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/codecs/MVcodecCalls.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmpeg1.h"
#include "movie/internal/MVstorage.h"
#include "platform/cl/ClMpegProbe.h"
#include "platform/mediaparams/AudioParams.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Opens an MPEG-1 stream as a read-only movie by asking the compression library about its first
// bytes. __mvReadMPEG1 caches the file, has probeKinds find out which streams there are, makes the
// movie, adds an image track and, if there is sound, an audio track, then finishes the movie. Each
// probing step opens its own Probe, feeds it the file's start and closes it once the parameters
// are read. Errors travel as a thrown Failed that carries nothing: the reason is expected in the
// library's errno, and __mvReadMPEG1 turns the exception into -1.
struct Failed {};

// Only negative answers count as failure, so a positive result such as a header size passes.
// Nothing is recorded here: the called function must have set the error.
void check(int answer)
{
    if (answer < 0) throw Failed{};
}

// A DMstatus gives no reason, so a failed parameter call is reported as MV_NOMEM.
void checkParams(DMstatus status)
{
    if (status != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        throw Failed{};
    }
}

struct ParamsDeleter {
    void operator()(DMparams* p) const { dmParamsDestroy(p); }
};
using Params = std::unique_ptr<DMparams, ParamsDeleter>;

Params newParams()
{
    DMparams* p = nullptr;
    checkParams(dmParamsCreate(&p));
    return Params(p);
}

// The first bytes of the file a probe of `scheme` reads, zeros past a
// short file's end.
std::unique_ptr<unsigned char[]> header(MVstorage* storage, int scheme, int* size)
{
    int n = __mvCD_Checked([&] { return clQueryMaxHeaderSize(scheme); });
    check(n);
    // The trailing parentheses zero the array, which is what leaves zeros behind a file shorter
    // than n.
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[std::size_t(n)]());
    if (!bytes) {
        __mvSetErrno(MV_NOMEM);
        throw Failed{};
    }
    int64_t end = 0;
    check(__mvS_Seek(storage, 0, SEEK_END, &end));
    // The minimum is taken in 64 bits before narrowing, so a large file cannot wrap: with n =
    // 4096, a 5,000,000,000-byte file gives 4096 and a 100-byte file 100. An empty file skips the
    // read.
    int available = int(std::min<int64_t>(end, n));
    if (available > 0) check(__mvS_SeeknRead(storage, 0, bytes.get(), available));
    *size = n;
    return bytes;
}

// An open probe of the compression library, closed on every way out.
class Probe {
public:
    Probe(int scheme, bool demux) : _demux(demux)
    {
        check(__mvCD_Checked([&] {
            return demux ? clOpenDemux(scheme, &_handle) : clOpenDecompressor(scheme, &_handle);
        }));
    }
    ~Probe()
    {
        if (_handle) close();
    }
    void readHeader(MVstorage* storage, int scheme)
    {
        int size = 0;
        std::unique_ptr<unsigned char[]> bytes = header(storage, scheme, &size);
        check(__mvCD_Checked([&] { return clReadHeader(_handle, size, bytes.get()); }));
    }
    void close()
    {
        // The handle is cleared before the closing call, so if that call fails the destructor
        // finds null and does not close a second time.
        CLhandle h = _handle;
        _handle = nullptr;
        check(__mvCD_Checked([&] { return _demux ? clCloseDemux(h) : clCloseDecompressor(h); }));
    }
    CLhandle handle() const { return _handle; }

private:
    CLhandle _handle = nullptr;
    bool _demux;
};

struct Kinds {
    bool video = false;
    bool audio = false;
};

Kinds probeKinds(MVstorage* storage)
{
    Probe demux(CL_SCHEME_DEMUX, true);
    demux.readHeader(storage, CL_SCHEME_DEMUX);
    CLhandle d = demux.handle();
    Kinds kinds;
    switch (clGetParam(d, CL_PARAM_MPEG_STREAM_KIND)) {
    case 0:
        kinds.audio = true;
        break;
    case 1:
        kinds.video = true;
        break;
    case 2:
        // A stream of kind 2 may lack either sort, so each is counted: 1 video and 0 audio streams
        // give a movie without an audio track.
        kinds.video = clGetParam(d, CL_PARAM_MPEG_VIDEO_STREAMS) > 0;
        kinds.audio = clGetParam(d, CL_PARAM_MPEG_AUDIO_STREAMS) > 0;
        break;
    default:
        __mvSetError(MV_MPEG1_UNSUPPORTED, "stream kind %d", clGetParam(d, CL_PARAM_MPEG_STREAM_KIND));
        throw Failed{};
    }
    demux.close();
    return kinds;
}

MVmovie* makeMovie(MVstorage* storage, int mode)
{
    Params p = newParams();
    checkParams(mvSetMovieDefaults(p.get(), MV_FORMAT_MPEG1));
    MVmovie* movie = nullptr;
    check(__mvMV_Create(storage, p.get(), nullptr, &movie));
    if (__mvMV_SetPrescan(movie, (mode & MV_MPEG1_NO_PRESCAN) ? 0 : 1) != 0 ||
        __mvMV_SetAudioBandwidth(movie, mode & MV_MPEG1_AUDIO_BANDWIDTH_MASK) != 0 || __mvMV_SetReadOnly(movie) != 0) {
        // The error is saved because destroying the movie may set another. The extra reference
        // keeps the storage alive through the destruction, leaving it to the caller.
        int error = __mvGetErrno();
        __mvS_IncrStorageRefCnt(storage);
        __mvMV_Destroy(movie);
        __mvSetErrno(error);
        throw Failed{};
    }
    return movie;
}

void addImageTrack(MVmovie* movie, MVstorage* storage)
{
    Probe video(CL_SCHEME_MPEG1_VIDEO, false);
    video.readHeader(storage, CL_SCHEME_MPEG1_VIDEO);
    // Names and values alternate, and clGetParams fills the odd places: width lands in pairs[1],
    // height in pairs[3], rate in pairs[5], pixel aspect in pairs[7]. The 8 counts ints, not
    // pairs.
    int pairs[] = {CL_PARAM_WIDTH, 0, CL_PARAM_HEIGHT, 0, CL_PARAM_MPEG_RATE, 0,
                   CL_PARAM_MPEG_PIXEL_ASPECT, 0};
    check(__mvCD_Checked([&] { return clGetParams(video.handle(), pairs, 8); }));
    video.close();
    Params p = newParams();
    checkParams(dmSetImageDefaults(p.get(), pairs[1], pairs[3], DM_PACKING_RGBX));
    checkParams(dmParamsSetFloat(p.get(), DM_IMAGE_RATE, clParamFloat(pairs[5])));
    checkParams(dmParamsSetFloat(p.get(), DM_IMAGE_PIXEL_ASPECT, clParamFloat(pairs[7])));
    checkParams(dmParamsSetString(p.get(), DM_IMAGE_COMPRESSION, "MPEG-1 Video"));
    checkParams(dmParamsSetEnum(p.get(), DM_IMAGE_INTERLACING, DM_IMAGE_NONINTERLACED));
    checkParams(dmParamsSetEnum(p.get(), DM_IMAGE_ORIENTATION, DM_BOTTOM_TO_TOP));
    MVtrack* track = nullptr;
    check(__mvMV_AddTrack(movie, DM_IMAGE, p.get(), nullptr, &track));
}

void addAudioTrack(MVmovie* movie, MVstorage* storage)
{
    Probe audio(CL_SCHEME_MPEG1_AUDIO, false);
    audio.readHeader(storage, CL_SCHEME_MPEG1_AUDIO);
    // The bandwidth stored by makeMovie is handed over before the parameters are read, so they are
    // asked for with that setting in force.
    clSetParam(audio.handle(), CL_PARAM_MPEG_BANDWIDTH,
               __mvMPEG1_BandwidthCode(__mvMV_GetAudioBandwidth(movie)));
    int pairs[] = {CL_PARAM_MPEG_CHANNELS, 0, CL_PARAM_MPEG_SAMPLE_WIDTH, 0, CL_PARAM_MPEG_RATE, 0};
    check(__mvCD_Checked([&] { return clGetParams(audio.handle(), pairs, 6); }));
    audio.close();
    Params p = newParams();
    checkParams(dmSetAudioDefaults(p.get(), pairs[3], clParamFloat(pairs[5]), pairs[1]));
    checkParams(dmParamsSetString(p.get(), DM_AUDIO_COMPRESSION, "MPEG-1 Audio"));
    checkParams(dmParamsSetEnum(p.get(), DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT));
    MVtrack* track = nullptr;
    check(__mvMV_AddTrack(movie, DM_AUDIO, p.get(), nullptr, &track));
}

// What was set while the movie was made is no change of it: a movie on a
// writable storage (memory) would otherwise count as modified and never
// close, having no writer.
void finish(MVmovie* movie)
{
    check(__mvMV_SetMatrix2dIdentity(movie));
    // The rectangle comes from the movie's bounds, so this has to follow the adding of tracks.
    int32_t rect[4];
    check(__mvMV_GetBoundingRect(movie, rect));
    check(__mvMV_SetRect(movie, rect[0], rect[1], rect[2], rect[3]));
    check(__mvMV_InitDone(movie));
}

}  // namespace

// Bits outside the mask are dropped first, so a whole open mode can be passed. A masked 0x40000
// gives 1; anything but the two listed values, 0 included, gives 2.
int __mvMPEG1_BandwidthCode(int bits)
{
    switch (bits & MV_MPEG1_AUDIO_BANDWIDTH_MASK) {
    case 0x60000:
        return 0;
    case 0x40000:
        return 1;
    default:
        return 2;
    }
}

int __mvReadMPEG1(MVstorage* storage, int mode, MVmovie** result)
{
    MVmovie* movie = nullptr;
    try {
        check(__mvS_CacheFile(storage, 0));
        Kinds kinds = probeKinds(storage);
        if (!kinds.video) {
            __mvSetErrno(MV_MPEG1_NEEDS_IMAGE);
            return -1;
        }
        movie = makeMovie(storage, mode);
        addImageTrack(movie, storage);
        if (kinds.audio) addAudioTrack(movie, storage);
        finish(movie);
    } catch (const Failed&) {
        // The movie is null here when the failure came before or inside makeMovie, which undoes
        // its own work.
        if (movie) {
            int error = __mvGetErrno();
            __mvS_IncrStorageRefCnt(storage);
            __mvMV_Destroy(movie);
            __mvSetErrno(error);
        }
        return -1;
    }
    *result = movie;
    return 0;
}
