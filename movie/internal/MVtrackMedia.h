// What a medium gives a track: the 16 media method slots, filled by the
// medium's creator, and the process-wide list of creators by medium code.
#ifndef MOVIE_INTERNAL_MVTRACKMEDIA_H
#define MOVIE_INTERNAL_MVTRACKMEDIA_H

#include <cstdint>

#include "platform/mediaparams/MediaParams.h"

struct MVtrack;

//! The slots in their fixed order; the track layer passes the track first.
struct MVtrackMediaMethods {
    double (*GetRate)(MVtrack* track);
    int (*GetLength)(MVtrack* track);
    int (*GetScannedLength)(MVtrack* track);
    int (*SetParams)(MVtrack* track, DMparams* params, DMparams* returnList);
    //! Appends a chunk of `size` bytes already stored at `offset`.
    int (*InitDirEntry)(MVtrack* track, int64_t offset, uint32_t size);
    int (*ReadFramesAtTime)(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            uint32_t bufferSize, void* buffer, int* frames, uint32_t* bytes);
    int (*InsertFramesAtTime)(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              const void* buffer, uint32_t bufferSize, DMparams* params,
                              int paramIndex);
    int (*RenderToGL)(MVtrack* track, int64_t time, int32_t scale);
    int (*RenderToGLPlay)(MVtrack* track, int64_t time, int32_t scale);
    int (*RenderToAudioBuffer)(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                               int direction, uint32_t bufferSize, uint32_t* bytes, int* frames,
                               void* buffer, DMparams* outParams, int ordinal);
    //! The number of render methods; their codes through `methods` when given.
    int (*GetRenderMethods)(MVtrack* track, const int** methods);
    //! Frees the directory list, the parameter list, the media data and the
    //! track record itself.
    int (*Destroy)(MVtrack* track);
    int32_t (*GetPreferredTimeScale)(MVtrack* track);
    int (*Update)(MVtrack* track);
    int (*ReadFrames)(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer);
    int (*InsertFrames)(MVtrack* track, int first, int count, const void* buffer);
};

//! Fills a new track's medium, parameters, directory list, media data,
//! slots and (images) display size. 0 or -1.
typedef int (*MVtrackMediaCreator)(DMparams* params, DMparams* returnList, MVtrack* track);

//! Adds a creator at the head of the list: it serves its medium from now
//! on. 0, or -1 with 2004.
int __mvT_AddNewTrackMediaHandler(int medium, MVtrackMediaCreator creator);
//! Same as __mvT_AddNewTrackMediaHandler, without filling the built-ins first.
int __mvT_PushMediaHandler(int medium, MVtrackMediaCreator creator);
//! Takes the newest entry of that medium and creator off the list: the
//! medium is served again by what served it before. 0, or -1 with 2028
//! when no such entry is listed.
int __mvT_RemoveMediaHandler(int medium, MVtrackMediaCreator creator);
//! Registers the built-in media; run once, by the first lookup or addition.
void __mvT_InitMediaHandlers(void);
//! The newest creator of the medium, or null.
MVtrackMediaCreator __mvT_FindMediaHandler(int medium);

//! The medium's check of a data-parameter entry about to be added (the
//! audio medium's rate check). 0 or -1.
int __mvT_CheckDataParams(MVtrack* track, DMparams* params);

#endif
