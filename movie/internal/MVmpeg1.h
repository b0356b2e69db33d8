// MPEG-1 movie files: a system stream or a video stream, opened read-only
// with tracks that decode the stream through the compression library.
#ifndef MOVIE_INTERNAL_MVMPEG1_H
#define MOVIE_INTERNAL_MVMPEG1_H

struct MVmovie;
struct MVstorage;

//! Reads the stream on `storage` into a new read-only movie, which takes
//! over the caller's reference to the storage; `mode` is the open-mode
//! word (prescan and audio bandwidth bits). 0, or -1 (2022 a stream the
//! compression library cannot parse, 2026 no video, 2027 a stream kind not
//! read, 2004, or the error of a failing movie or track call).
int __mvReadMPEG1(MVstorage* storage, int mode, MVmovie** movie);

//! The audio decoder's bandwidth code of the open mode's bandwidth bits
//! (0x60000 gives 0, 0x40000 gives 1, the others 2).
int __mvMPEG1_BandwidthCode(int bits);

#endif
