// The clipboard movie written as the file another program asked for, by
// the target's name: a movie file (its own copy of the data), an audio
// file of the first audio track, or the first frame as an image file.
// Each makes a new temporary file "mvapp_..." and removes it on failure.
#ifndef KINETROPE_CLIPBOARD_CLIPBOARDFILES_H
#define KINETROPE_CLIPBOARD_CLIPBOARDFILES_H

#include <string>

#include "movie/api/MVtypes.h"

//! The prefix of the files made for other programs.
extern const char* const kClipboardFilePrefix;

//! Movie file format of a movie target; -1 for another name.
int movieFormatOfTarget(const char* target);
//! Audio file format of an audio target; -1 for another name.
int audioFormatOfTarget(const char* target);
//! Whether the name is an image target (the frame save's format names).
bool isImageTarget(const char* target);

//! True with the file's name in *name, or false (and no file).
bool writeMovieFile(MVid movie, const char* target, std::string* name);
bool writeAudioFile(MVid movie, const char* target, std::string* name);
bool writeImageFile(MVid movie, const char* target, std::string* name);

//! Called with the frames of each audio render pass (null: none). For tests.
void setAudioPassHook(void (*hook)(int frames, void* client), void* client);

#endif
