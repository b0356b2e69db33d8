// The player's clipboard conversions: its private movie target offered as
// movie, audio and image files, registered with the cut-and-paste object.
#ifndef KINETROPE_CLIPBOARD_CLIPBOARDCONVERTERS_H
#define KINETROPE_CLIPBOARD_CLIPBOARDCONVERTERS_H

#include <X11/Intrinsic.h>

class VkCutPaste;

//! The private target, whose 4-byte value is a clipboard movie number.
extern const char* const kPrivateMovieTarget;

//! Registers the private target and its fifteen conversions.
void registerTessalyConverters(Display* display, VkCutPaste* cutPaste);

//! Converters: the name of a new temporary file (length with its zero)
//! holding the clipboard movie in the requested form; 1, or 0 for nothing.
int convertToMovieFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length);
int convertToAudioFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length);
int convertToImageFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length);

//! Availability tests: 1 or 0.
int alwaysConvertible(XtPointer data);
int hasAudioTrackConvertible(XtPointer data);
int hasImageTrackConvertible(XtPointer data);

#endif
