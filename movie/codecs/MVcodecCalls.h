// Every compression-library call of the codec layer runs with the layer's
// error handler installed and the caller's put back right after; a negative
// answer is error 2022.
#ifndef MOVIE_CODECS_MVCODECCALLS_H
#define MOVIE_CODECS_MVCODECCALLS_H

#include "movie/internal/MVcodec.h"
#include "movie/internal/MVerrno.h"

//! The call's answer, with 2022 set when it is negative.
template <typename Call>
int __mvCD_Checked(Call call)
{
    CLerrorHandler previous = clSetErrorHandler(__mvCD_ErrorHandler);
    int answer = call();
    clSetErrorHandler(previous);
    if (answer < 0) __mvSetErrno(MV_COMPRESSION_ERROR);
    return answer;
}

//! Puts the blank frame of a codec that still needs one through both
//! objects. 0, or -1 with 2004.
int __mvCD_PrimeOnce(MVcodec* codec);

//! The call's answer, handler installed, nothing checked.
template <typename Call>
int __mvCD_Unchecked(Call call)
{
    CLerrorHandler previous = clSetErrorHandler(__mvCD_ErrorHandler);
    int answer = call();
    clSetErrorHandler(previous);
    return answer;
}

#endif
