// The reader of each format code, and the common steps of opening and
// creating a movie on a storage.
#include "movie/internal/MVavi.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVmakerOld.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVmpeg1.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"

namespace {

int readMaker1(MVstorage* storage, int16_t*, int, MVmovie** movie)
{
    return __mvReadVrl1(storage, movie);
}

int readMaker2(MVstorage* storage, int16_t*, int, MVmovie** movie)
{
    return __mvReadVrl2(storage, movie);
}

int readMaker3(MVstorage* storage, int16_t*, int, MVmovie** movie)
{
    return __mvReadVrl3(storage, movie);
}

int readOmf(MVstorage* storage, int16_t*, int, MVmovie** movie)
{
    return __mvReadOMFI(storage, movie);
}

int readAvi(MVstorage* storage, int16_t*, int, MVmovie** movie)
{
    return __mvReadAvi(storage, movie);
}

int readMpeg1(MVstorage* storage, int16_t*, int mode, MVmovie** movie)
{
    return __mvReadMPEG1(storage, mode, movie);
}

int readQuickTime(MVstorage* storage, int16_t* resourceId, int, MVmovie** movie)
{
    return __mvReadQT(storage, resourceId, movie);
}

// The reader of each format code (a null one opens as no movie).
MVmovieReader readers[MV_FORMAT_MPEG1 + 1] = {
    readMaker1,  // maker's version 1
    readMaker2,  // maker's version 2
    readMaker3,  // maker's version 3
    readQuickTime,  // QuickTime
    readOmf,     // OMF Interchange
    readAvi,     // AVI
    readMpeg1,   // MPEG-1
};

bool known(int format)
{
    return format >= MV_FORMAT_MAKER_1 && format <= MV_FORMAT_MPEG1;
}

}  // namespace

MVmovieReader __mvSetReader(int format, MVmovieReader reader)
{
    if (!known(format)) return nullptr;
    MVmovieReader old = readers[format];
    readers[format] = reader;
    return old;
}

int __mvOpenMovieWithStorage(MVstorage* storage, int16_t* resourceId, int mode, MVmovie** movie)
{
    int format = __mvIdentifyFormat(storage);
    if (format < 0) return -1;
    if (!readers[format]) {
        __mvSetErrno(MV_BAD_FILE_FORMAT);
        return -1;
    }
    return readers[format](storage, resourceId, mode, movie);
}

int __mvCheckCreateParams(DMparams* params)
{
    if (!params) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    if (dmParamsIsPresent(params, MV_FILE_FORMAT) &&
        dmParamsGetEnum(params, MV_FILE_FORMAT) == MV_FORMAT_MPEG1) {
        __mvSetError(MV_MPEG1_UNSUPPORTED, "cannot create a new movie");
        return -1;
    }
    if (__mvMV_CheckCreateParams(params) != 0 || __mvMV_CheckParams(params) != 0) return -1;
    return 0;
}

int __mvCreateMovieWithStorage(MVstorage* storage, DMparams* params, DMparams* returnList,
                               MVmovie** movie)
{
    if (__mvCheckCreateParams(params) != 0) return -1;
    MVmovie* made = nullptr;
    if (__mvMV_Create(storage, params, returnList, &made) != 0) return -1;
    // A movie made from nothing has no edits to set up yet; it just takes
    // the file's present end as the size to restore.
    if (__mvMV_InitDone(made) != 0) {
        // The storage stays the caller's on failure.
        __mvS_IncrStorageRefCnt(storage);
        __mvMV_Destroy(made);
        return -1;
    }
    *movie = made;
    return 0;
}
