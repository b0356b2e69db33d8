// Saving a movie: the writer of its "FILE_FORMAT", then the file's end as
// the size to restore.
#include <cstdio>

#include "movie/internal/MVavi.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVmaker3.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"

namespace {

// The writers by format code. A format without one cannot be saved: its
// edits stay unsaved and the movie stays modified. Versions 1 and 2 of the
// maker's format are saved with the version-3 writer.
MVmovieWriter writers[MV_FORMAT_MPEG1 + 1] = {
    nullptr,  // maker's version 1: saved as version 3
    nullptr,  // maker's version 2: saved as version 3
    __mvWriteVrl3,  // maker's version 3
    __mvWriteQT,  // QuickTime
    nullptr,  // OMF Interchange: frames go out as they are inserted
    __mvWriteAvi,  // AVI: read only
    nullptr,  // MPEG-1: read only
};

bool known(int format)
{
    return format >= MV_FORMAT_MAKER_1 && format <= MV_FORMAT_MPEG1;
}

int unsupported()
{
    __mvSetErrno(MV_UNSUPPORTED);
    return -1;
}

int save(MVmovie* movie)
{
    int format = dmParamsGetEnum(movie->_params, MV_FILE_FORMAT);
    // An OMF file already holds every frame inserted into it.
    if (format == MV_FORMAT_OMFI && movie->_storage->_kind == MV_STORAGE_OMFI) return 0;
    int old = format;
    if (format == MV_FORMAT_MAKER_1 || format == MV_FORMAT_MAKER_2) {
        if (!writers[MV_FORMAT_MAKER_3]) return unsupported();
        if (dmParamsSetEnum(movie->_params, MV_FILE_FORMAT, MV_FORMAT_MAKER_3) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        format = MV_FORMAT_MAKER_3;
    }
    if (!known(format) || !writers[format]) return unsupported();
    if (writers[format](movie, movie->_storage, movie->_fileSpace) == 0) return 0;
    // The file still holds the old format's movie.
    if (format != old) dmParamsSetEnum(movie->_params, MV_FILE_FORMAT, old);
    return -1;
}

}  // namespace

MVmovieWriter __mvMV_SetWriter(int format, MVmovieWriter writer)
{
    if (!known(format)) return nullptr;
    MVmovieWriter old = writers[format];
    writers[format] = writer;
    return old;
}

int __mvMV_Write(MVmovie* movie)
{
    if (movie->_modified) {
        if (save(movie) != 0) return -1;
        movie->_modified = 0;
    }
    int64_t end = 0;
    if (__mvS_Seek(movie->_storage, 0, SEEK_END, &end) != 0) return -1;
    return __mvFM_SetRestoreFileSize(movie->_fileSpace, end);
}
