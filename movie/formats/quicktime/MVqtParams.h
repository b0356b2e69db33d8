// Parameter lists from sample descriptions, and the codec names of the
// format codes.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTPARAMS_H
#define MOVIE_FORMATS_QUICKTIME_MVQTPARAMS_H

#include "movie/formats/quicktime/MVqtRecords.h"
#include "platform/mediaparams/MediaParams.h"

//! Image parameters of `desc`. 0, or -1 (2007 a raw depth not read, 2004).
int __mvQT_SetImageParams(DMparams* params, const MVqtImageDesc& desc);
//! 0 when the library decodes the compression of `desc`, else -1 with 2019
//! naming its format code.
int __mvQT_CheckImageCompression(const MVqtImageDesc& desc);
//! Audio parameters of `desc`. 0, or -1 (2007 "Sound format" with the code,
//! 2003 the extended description of version 2, 2004).
int __mvQT_SetAudioParams(DMparams* params, const MVqtSoundDesc& desc);
//! Audio format of a sound format code: 401, 402, or -1 with 2007 naming
//! the code.
int __mvQT_AudioFormat(uint32_t format);

#endif
