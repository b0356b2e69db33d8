/*
 * Offers a movie on the clipboard as movie, sound or image files. Registration links one private
 * target to every row of a table, each with a converter and a test of whether the movie can supply
 * that kind. The three converters differ only in the writer they hand to convertWith, which finds
 * the movie, has the file written and returns its name as text. The requested target's name
 * travels along to the writer.
 */
#include "kinetrope/clipboard/ClipboardConverters.h"

#include <cstring>
#include <string>

#include "Vk/VkApp.h"
#include "Vk/VkCutPaste.h"
#include "kinetrope/clipboard/ClipboardFiles.h"
#include "kinetrope/clipboard/ClipboardMovie.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"

// Registration uses this name both for the target itself and for the atom that every conversion
// starts from, so the two must stay the same text.
const char* const kPrivateMovieTarget = "__tamberlay_private_movie_target_type";

namespace {

struct ConversionRow {
    const char* target;
    VkConvertProc convert;
    VkConvertibleProc convertible;
};

// Rows of one kind share a converter, so the target name is all that tells the writer which one
// was asked for. A new row needs a writer that accepts its name.
const ConversionRow kConversions[] = {
    {"APPLE_QUICKTIME_FILE", convertToMovieFile, alwaysConvertible},
    {"VRL_MOVIE_FILE", convertToMovieFile, alwaysConvertible},
    {"_VRL_MOVIE_FILENAME", convertToMovieFile, alwaysConvertible},
    {"AIFF_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"AIFF_C_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"NEXT_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"SD2_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"WAVE_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"VRL_AUDIO_FILE", convertToAudioFile, hasAudioTrackConvertible},
    {"_VRL_AUDIO_FILENAME", convertToAudioFile, hasAudioTrackConvertible},
    {"VRL_RGBIMAGE_FILE", convertToImageFile, hasImageTrackConvertible},
    {"_VRL_RGB_IMAGE_FILENAME", convertToImageFile, hasImageTrackConvertible},
    {"GIF_89_FILE", convertToImageFile, hasImageTrackConvertible},
    {"TIFF_FILE", convertToImageFile, hasImageTrackConvertible},
    {"JFIF_FILE", convertToImageFile, hasImageTrackConvertible},
};

// The atom's name, through the requestor's display (else the application's).
std::string targetName(Widget w, Atom target)
{
    Display* display = w ? XtDisplay(w) : (theApplication ? theApplication->display() : nullptr);
    // None is not a valid atom, and asking the server for its name would raise an X error.
    if (!display || target == None) return std::string();
    char* name = XGetAtomName(display, target);
    std::string text = name ? name : "";
    if (name) XFree(name);
    return text;
}

// Hands a file name over as the conversion's text.
int deliver(const std::string& name, char** text, unsigned long* length)
{
    *length = name.size() + 1;
    *text = XtMalloc(static_cast<Cardinal>(*length));
    // The length includes the closing zero: "a.mv" has 4 characters, so 5 bytes are allocated and
    // copied. The buffer comes from XtMalloc and passes to the caller.
    std::memcpy(*text, name.c_str(), *length);
    return 1;
}

using FileWriter = bool (*)(MVid, const char*, std::string*);

// Returns 1 on success and 0 on failure. The outputs are cleared first, so a missing movie or a
// failed write leaves null and 0 behind.
int convertWith(FileWriter write, Widget w, XtPointer data, Atom target, char** text,
                unsigned long* length)
{
    *text = nullptr;
    *length = 0;
    MVid movie = converterMovieOf(nullptr, data);
    std::string name;
    if (!movie || !write(movie, targetName(w, target).c_str(), &name)) return 0;
    return deliver(name, text, length);
}

// Only the success of the lookup counts; the track found is dropped. Without a movie the answer is
// 0 and no lookup is made.
int hasMedium(XtPointer data, int medium)
{
    MVid movie = converterMovieOf(nullptr, data);
    MVid track = 0;
    return movie && mvFindTrackByMedium(movie, medium, &track) == DM_SUCCESS ? 1 : 0;
}

}  // namespace

// Does nothing without a display or a cut-and-paste object.
void registerTessalyConverters(Display* display, VkCutPaste* cutPaste)
{
    if (!display || !cutPaste) return;
    cutPaste->registerTarget(kPrivateMovieTarget, kPrivateMovieTarget, 8, 2, nullptr, nullptr);
    Atom from = XInternAtom(display, kPrivateMovieTarget, False);
    for (const ConversionRow& row : kConversions) {
        // Passing False makes the server create an atom that does not exist yet, so each row gets
        // a usable one. targetName later turns it back into the row's text.
        cutPaste->registerConversion(from, XInternAtom(display, row.target, False), row.convert,
                                     row.convertible, nullptr);
    }
}

int convertToMovieFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length)
{
    return convertWith(writeMovieFile, w, data, target, text, length);
}

int convertToAudioFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length)
{
    return convertWith(writeAudioFile, w, data, target, text, length);
}

int convertToImageFile(Widget w, XtPointer data, Atom target, char** text, unsigned long* length)
{
    return convertWith(writeImageFile, w, data, target, text, length);
}

// Does not look at the data, so a missing movie shows up only when convertWith returns 0.
int alwaysConvertible(XtPointer) { return 1; }

int hasAudioTrackConvertible(XtPointer data) { return hasMedium(data, DM_AUDIO); }

int hasImageTrackConvertible(XtPointer data) { return hasMedium(data, DM_IMAGE); }
