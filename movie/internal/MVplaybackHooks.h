// What the public calls ask of playback before a movie goes away.
#ifndef MOVIE_INTERNAL_MVPLAYBACKHOOKS_H
#define MOVIE_INTERNAL_MVPLAYBACKHOOKS_H

struct MVmovie;

//! Closes and destroys the movie's playback instance when it has one (the
//! close's failure is -1); 0 otherwise, and always before playback exists.
int __mvPB_CloseHackForPublicAPI(MVmovie* movie);

#endif
