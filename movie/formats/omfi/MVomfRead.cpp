// Reading an OMF Interchange file into a movie: one image track for each
// video media object; sample j of a track is directory offset j.
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"
#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Builds a read-only movie from the media objects of an open toolkit file. __mvReadOMFI makes the
// movie and readMedia goes through the objects, skipping sound and giving each video object to
// addVideo, which prepares a header for JPEG, adds a track and has addDirectory enter the samples.
// No picture data is read: an entry's offset holds the media number and sample index, from which
// __mvOMFI_ReadFrame later finds the frame. The description in the MVomfToolkit is refilled for
// each object, so one must be finished before the next begins.
const char* const onlyUncompressedOrJpeg = "OMF only supports uncompressed/JPEG compression scheme\n";

int unsupported(const char* text)
{
    return __mvOMFI_SetError(MV_OMFI_UNSUPPORTED, text);
}

int interlacing(const OMFmediaDesc& d)
{
    if (d.frameLayout == OMF_LAYOUT_TWO_FIELDS && d.width == 720) return DM_IMAGE_INTERLACED_ODD;
    return DM_IMAGE_INTERLACED_EVEN;
}

int trackParams(const OMFmediaDesc& d, int packing, DMparams* p)
{
    // For the field layouts the described height is that of one field, so 240 becomes 480 lines.
    int lines = d.frameLayout == OMF_LAYOUT_FULL ? d.height : d.height * 2;
    // Results are or-ed together and tested once at the end, which works because DM_SUCCESS is
    // zero.
    DMstatus status = dmSetImageDefaults(p, d.width, lines, packing);
    if (d.frameLayout != OMF_LAYOUT_FULL)
        status |= dmParamsSetEnum(p, DM_IMAGE_INTERLACING, interlacing(d));
    status |= dmParamsSetFloat(p, DM_IMAGE_RATE,
                               double(d.editRate.numerator) / double(d.editRate.denominator));
    status |= dmParamsSetString(p, DM_IMAGE_COMPRESSION,
                                d.compression == OMF_COMPRESSION_JPEG ? "JPEG" : DM_IMAGE_UNCOMPRESSED);
    status |= dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    if (status == DM_SUCCESS) return 0;
    __mvSetErrno(MV_NOMEM);
    return -1;
}

int addTrack(MVmovie* movie, const OMFmediaDesc& d, int packing, MVtrack** track)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    MVid id = 0;
    int result = trackParams(d, packing, p) == 0
                     ? mvAddTrack(reinterpret_cast<MVid>(movie), DM_IMAGE, p, nullptr, &id)
                     : -1;
    dmParamsDestroy(p);
    *track = reinterpret_cast<MVtrack*>(id);
    return result;
}

int64_t sampleSize(const MVomfToolkit* t, const OMFvideoInfo& info, int32_t j)
{
    bool rgb = t->desc.pixelFormat == OMF_PIXEL_RGB;
    // RGB is stored in 3 bytes a pixel and delivered in 4, so 921,600 becomes 1,228,800, the
    // reverse of the sum in readUncompressed.
    if (t->desc.compression != OMF_COMPRESSION_JPEG || !info.offsets)
        return rgb ? int64_t(info.sampleSize) * 4 / 3 : info.sampleSize;
    // readJpeg refuses a buffer smaller than what it lays out, so this size has to include the
    // headers and fill added there.
    return __mvOMFI_JpegSampleSize(t->desc.frameLayout, info.offsets[j + 1] - info.offsets[j],
                                   t->headerLength);
}

int addDirectory(MVomfToolkit* t, MVtrack* track, int32_t samples)
{
    OMFvideoInfo info{};
    t->api.omfGetVideoInfoStruct(t->file, t->videoMedia, &info);
    if (__mvOMFI_Check(t) != 0) return -1;
    if (__mvT_SetTimeScale(track, info.timeScale) != 0) return -1;
    for (int32_t j = 0; j < samples; ++j) {
        int64_t size = sampleSize(t, info, j);
        // __mvOMFI_ReadFrame takes the size as an int, hence the upper limit.
        if (size < 0 || size > INT32_MAX)
            return __mvOMFI_SetError(MV_OMFI_ERROR, "Sample size out of range\n");
        // The shift binds before the or: media 2, sample 5 puts 2 in the upper bits and 5 in the
        // lower. Media numbers start at 1, so the upper part is not 0, which selectMedia takes as
        // no media given.
        int64_t offset = int64_t(t->videoMedia) << kOmfMediaShift | j;
        if (__mvT_InitDirEntry(track, offset, uint32_t(size)) != 0) return -1;
    }
    return __mvT_UpdateLength(track);
}

int addVideo(MVomfToolkit* t, MVmovie* movie, int32_t media)
{
    t->videoMedia = media;
    const OMFmediaDesc& d = t->desc;
    if (d.compression != OMF_COMPRESSION_NONE && d.compression != OMF_COMPRESSION_JPEG)
        return unsupported(onlyUncompressedOrJpeg);
    t->api.omfmSoftwareCodec(t->file, 0);
    if (d.compression == OMF_COMPRESSION_JPEG) {
        unsigned char luminance[64], chrominance[64];
        t->api.omfmGetJPEGComprTables(t->file, media, luminance, chrominance);
        if (__mvOMFI_Check(t) != 0) return -1;
        t->headerLength =
            __mvOMFI_BuildReadingHeader(luminance, chrominance, d.width, d.height, t->header);
        // One header is kept for each JPEG media object, as t->header is overwritten by the next;
        // selectMedia copies the right one back. The media number is the index, so place 0 stays
        // empty.
        if (t->headers.size() <= size_t(media)) t->headers.resize(size_t(media) + 1);
        t->headers[size_t(media)].assign(t->header, t->header + t->headerLength);
    }
    int32_t samples = t->api.omfmGetNumSamples(t->file, media);
    if (__mvOMFI_Check(t) != 0) return -1;
    int packing = d.pixelFormat == OMF_PIXEL_RGB      ? DM_PACKING_RGBX
                  : d.pixelFormat == OMF_PIXEL_YUV422 ? DM_PACKING_CbYCrY
                                                      : 0;
    if (!packing) return unsupported("OMF only supports YUV422/RGB data\n");
    // The upper limits let addDirectory pack media and sample into one offset that
    // __mvOMFI_ReadFrame can split again; the denominator is divided by in trackParams.
    if (d.width <= 0 || d.height <= 0 || d.editRate.denominator == 0 || samples < 0 ||
        samples > kOmfMostSamples || media > kOmfMostMedia)
        return unsupported("Video media description out of range\n");
    MVtrack* track = nullptr;
    if (addTrack(movie, d, packing, &track) != 0) return -1;
    return addDirectory(t, track, samples);
}

int readMedia(MVomfToolkit* t, MVmovie* movie)
{
    int32_t count = t->api.omfmGetNumMediaObjects(t->file);
    if (__mvOMFI_Check(t) != 0) return -1;
    for (int32_t n = 1; n <= count; ++n) {
        int32_t kind = t->api.omfmGetNthMediaDesc(t->file, n, &t->desc);
        if (__mvOMFI_Check(t) != 0) return -1;
        // Sound objects are passed over, while an unknown kind or a single unusable video object
        // fails the whole file.
        if (kind == OMF_MEDIA_AUDIO) continue;
        if (kind != OMF_MEDIA_VIDEO)
            return __mvOMFI_SetError(MV_OMFI_ERROR, "Unknown media kind\n");
        if (addVideo(t, movie, n) != 0) return -1;
    }
    return 0;
}

}  // namespace

int __mvReadOMFI(MVstorage* storage, MVmovie** movie)
{
    MVomfToolkit* t = static_cast<MVomfToolkit*>(storage->_userData);
    if (!t || !t->file) {
        __mvSetErrno(MV_BAD_FILE_FORMAT);
        return -1;
    }
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS || mvSetMovieDefaults(p, MV_FORMAT_OMFI) != DM_SUCCESS) {
        dmParamsDestroy(p);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    MVmovie* m = nullptr;
    int result = __mvMV_Create(storage, p, nullptr, &m);
    dmParamsDestroy(p);
    if (result != 0) return -1;
    __mvMV_SetReadOnly(m);
    if (readMedia(t, m) != 0 || __mvMV_InitDone(m) != 0) {
        // The storage stays the caller's.
        int error = __mvGetErrno();
        // Destroying the movie would otherwise release the storage with it. The saved error is put
        // back afterwards, as the destruction may change it.
        __mvS_IncrStorageRefCnt(storage);
        __mvMV_Destroy(m);
        __mvSetErrno(error);
        return -1;
    }
    *movie = m;
    return 0;
}
