// Lets tests see which chunks the media take from storage (audio) or decode
// (image): the observer gets the track and the chunk index.
#ifndef MOVIE_MEDIA_MVCHUNKOBSERVER_H
#define MOVIE_MEDIA_MVCHUNKOBSERVER_H

struct MVtrack;

typedef void (*MVchunkObserver)(const MVtrack* track, int index);

//! Installs the observer (null: none).
void __mvMedia_SetChunkObserver(MVchunkObserver observer);
//! Tells the observer, when there is one.
void __mvMedia_ChunkUsed(const MVtrack* track, int index);

#endif
