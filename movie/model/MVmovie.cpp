// Movie object: creation, finishing a read movie, destruction and change
// notices.
#include "movie/internal/MVmovie.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovieRender.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"

namespace {

// Builds the movie record around its storage and tears it down again. Creation starts from zeroed
// memory and registers the handle last, so an unfinished movie is never a valid handle. Once a
// file has been read, __mvMV_InitDone notes its length, and destruction cuts a writable file back
// to the noted length. Change notices set the modified flag that __mvMV_InitDone clears.
constexpr int firstProgressRoom = 4;
const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Atomic, so it can be replaced while another thread reports a change; null means there is nobody
// to call.
std::atomic<MVplaybackRefresh> playbackRefresh{nullptr};

// Everything a movie owns but its tracks and storage.
void release(MVmovie* movie)
{
    __mvMV_ReleaseOffscreen(movie);
    __mvIS_Destroy(movie->_tracks);
    __mvFM_Destroy(movie->_fileSpace);
    dmParamsDestroy(movie->_params);
    std::free(movie->_progressFractions);
    std::free(movie->_progressShares);
    std::free(movie);
}

int seekEnd(MVstorage* storage, int64_t* end)
{
    *end = 0;
    return __mvS_Seek(storage, 0, SEEK_END, end);
}

}  // namespace

int __mvMV_Create(MVstorage* storage, DMparams* params, DMparams* returnList, MVmovie** movie)
{
    if (!storage || !params || !movie) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    if (__mvMV_CheckCreateParams(params) != 0 || __mvMV_CheckParams(params) != 0) return -1;
    MVmovie* m = static_cast<MVmovie*>(std::calloc(1, sizeof(MVmovie)));
    // The parts are made in order and the record is zeroed, so parts not yet made are null when
    // release runs. The storage is not released on failure and stays with the caller.
    if (!m || __mvIS_Create(&m->_tracks) != 0 || dmParamsCreate(&m->_params) != DM_SUCCESS) {
        if (m) release(m);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    m->_kind = MV_KIND_MOVIE;
    m->_storage = storage;
    if (__mvFM_Create(m, storage, &m->_fileSpace) != 0) {
        release(m);
        return -1;
    }
    m->_prescan = 1;
    m->_fileFormat = dmParamsGetEnum(params, MV_FILE_FORMAT);
    m->_audioBandwidth = 0x60000;
    m->_audioEnable = 1;
    std::memset(m->_rect, 0xff, sizeof m->_rect);
    m->_playVolume = 1.0f;
    m->_playSpeed = 1.0;
    std::memcpy(m->_matrix, identity, sizeof identity);
    // Known before the parameters go in, so a read-only movie is never
    // marked modified.
    m->_readOnly = __mvS_FileMode(storage) == 0 ? 1 : 0;
    if (__mvMV_SetParams(m, params, returnList) != 0) {
        release(m);
        return -1;
    }
    // Raises the write location to 8 unless setting the parameters already moved it that far.
    if (__mvFM_GetLocationToWrite(m->_fileSpace) < 8) __mvFM_SetLocationToWrite(m->_fileSpace, 8);
    m->_progressFractions = static_cast<float*>(std::calloc(firstProgressRoom, sizeof(float)));
    m->_progressShares = static_cast<float*>(std::calloc(firstProgressRoom, sizeof(float)));
    if (!m->_progressFractions || !m->_progressShares) {
        release(m);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    m->_progressRoom = firstProgressRoom;
    // Nothing after this can fail, so no error path has to unregister.
    if (__mvRegisterHandle(m) != 0) {
        release(m);
        return -1;
    }
    *movie = m;
    return 0;
}

int __mvMV_InitDone(MVmovie* movie)
{
    movie->_modified = 0;
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i)
        if (__mvT_InitEditList(__mvIS_Elem(movie->_tracks, i)) != 0) return -1;
    int64_t end = 0;
    if (seekEnd(movie->_storage, &end) != 0) return -1;
    // The exact length is kept for restoring, while writing starts at the next multiple of 8: a
    // file of 1003 bytes gives 1008.
    return __mvFM_SetRestoreFileSize(movie->_fileSpace, end);
}

int __mvMV_Destroy(MVmovie* movie)
{
    // Data appended since the last save goes; a movie whose file cannot be
    // restored stays whole so that the caller may try again.
    if (!movie->_readOnly && __mvFM_RestoreFile(movie->_fileSpace) != 0) return -1;
    // From here on handle checks fail, before any of the memory they would read is freed.
    __mvUnregisterHandle(movie);
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i)
        __mvT_Destroy(__mvIS_Elem(movie->_tracks, i));
    // Fetched now because release frees the record that holds it.
    MVstorage* storage = movie->_storage;
    release(movie);
    __mvS_Destroy(storage);
    return 0;
}

int __mvMV_Find(MVid handle, MVmovie** movie)
{
    // Only a zero handle is refused; whether it names a live movie is a question for the handle
    // registry.
    if (!handle) {
        __mvSetErrno(MV_BAD_ID);
        return -1;
    }
    *movie = reinterpret_cast<MVmovie*>(handle);
    return 0;
}

void __mvMV_SetPlaybackRefresh(MVplaybackRefresh refresh)
{
    playbackRefresh = refresh;
}

void __mvMV_NeedsUpdate(MVmovie* movie, int kind)
{
    if (!movie || movie->_readOnly) return;
    if (kind != MV_CHANGE_ATTRIBUTES && kind != MV_CHANGE_STRUCTURE) return;
    movie->_modified = 1;
    // Attribute changes end here. A structural change also clears the optimized mark and notifies
    // playback.
    if (kind != MV_CHANGE_STRUCTURE) return;
    dmParamsSetInt(movie->_params, MV_OPTIMIZED, 0);
    // Loaded once, so the pointer tested is the one called even if it is replaced meanwhile.
    if (MVplaybackRefresh refresh = playbackRefresh.load()) refresh(movie);
}
