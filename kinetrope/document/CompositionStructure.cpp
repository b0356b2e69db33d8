// The document's structure as text, for debugging a movie the player shows
// oddly: file, format, time scale and length, each track's kind and span,
// and every selection.
#include <cinttypes>

#include "kinetrope/document/Composition.h"

namespace {
// Prints the values in the selection's own time scale, which may differ from the movie's, so the
// scale is printed beside them.
void printSelection(std::FILE* out, const char* what, MediaSelection* s)
{
    std::fprintf(out, "  %s: start %" PRId64 ", duration %" PRId64 ", time scale %" PRId64 "\n", what,
                 s->GetSelectionStart(), s->GetSelectionDuration(), s->GetSelectionTimeScale());
}
}  // namespace

void Composition::printStructure(std::FILE* out)
{
    std::fprintf(out, "Movie \"%s\"%s", getTitle(), _isScratch ? " (scratch file)" : "");
    // Without a movie the report ends here, before the calls that need a handle.
    if (!_movie) {
        std::fprintf(out, ": no movie\n");
        return;
    }
    // Offsets and durations of all tracks are asked for in this one scale, so they can be compared
    // with each other and with the movie's duration.
    const uint32_t scale = getTimeScale();
    const int tracks = getNumTracks();
    std::fprintf(out,
                 ": file format %d, time scale %" PRIu32 ", duration %" PRId64
                 ", current time %" PRId64 ", %d track%s\n",
                 getFileFormat(), scale, getDuration(), getCurrentTime(), tracks, tracks == 1 ? "" : "s");
    for (int i = 0; i < tracks; ++i) {
        std::fprintf(out, "  track %d: %s, offset %" PRId64 ", duration %" PRId64 ", own time scale %" PRId32 "\n",
                     i, getTrackType(i), getTrackOffset(i, scale), getTrackDuration(i, scale),
                     getTrackTimeScale(i));
    }
    if (_globalSelection) printSelection(out, "selection", _globalSelection);
    // Room enough for the largest index: "track 2147483647 selection" takes 26 characters and the
    // closing null.
    char what[32];
    for (int i = 0; i < _trackSelectionCount; ++i) {
        // The array grows several slots at a time, so many of them can be null.
        if (!_trackSelections[i]) continue;
        std::snprintf(what, sizeof what, "track %d selection", i);
        printSelection(out, what, _trackSelections[i]);
    }
}
