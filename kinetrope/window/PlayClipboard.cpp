// Edit > Copy and the window's drop sites: the clipboard movie shares the
// open movie's sample data; drops name movie files to open.
#include <X11/Intrinsic.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Vk/VkCutPaste.h"
#include "kinetrope/clipboard/ClipboardConverters.h"
#include "kinetrope/clipboard/ClipboardMovie.h"
#include "kinetrope/clipboard/TempFile.h"
#include "kinetrope/document/Composition.h"
#include "kinetrope/document/MediaSelection.h"
#include "kinetrope/moviecopy/MovieCopy.h"
#include "kinetrope/window/Play.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtracks.h"

namespace {

constexpr int kImageMedium = 200;
const char* const kIconTarget = "_VRL_ICON";

}  // namespace

void Play::setUpCutPaste()
{
    _cutPaste = new VkCutPaste(baseWidget());
    VkCutPaste::addDropSite(baseWidget(),
                            {"APPLE_QUICKTIME_FILE", "VRL_MOVIE_FILE", "_VRL_MOVIE_FILENAME", kIconTarget},
                            dropProcCallback, this);
    registerTessalyConverters(XtDisplay(baseWidget()), _cutPaste);
}

void Play::releaseClipboardMovie()
{
    if (_clipboardNumber) forgetClipboardMovie(_clipboardNumber);
    if (_clipboardMovie) mvDestroyMovie(_clipboardMovie);
    if (!_clipboardFile.empty()) std::remove(_clipboardFile.c_str());
    _clipboardNumber = 0;
    _clipboardMovie = 0;
    _clipboardFile.clear();
}

void Play::copy()
{
    releaseClipboardMovie();
    // A fresh private file each time: its name cannot be taken over between copies.
    _clipboardFile = createTempFile("mvapp_priv_");
    if (_clipboardFile.empty()) return;
    _clipboardMovie = createEmptyMovieFile(_clipboardFile.c_str(), MV_FORMAT_QT);
    if (!_clipboardMovie) {
        releaseClipboardMovie();
        return;
    }
    MVid source = _composition->getMovie();
    int count = mvGetNumTracks(source);
    std::vector<TrackCopySpec> records(static_cast<size_t>(count > 0 ? count : 0), TrackCopySpec{});
    std::vector<TrackCopySpec*> pointers(records.size(), nullptr);
    MediaSelection* selection = _composition->getGlobalSelection();
    for (int i = 0; i < count; ++i) {
        TrackCopySpec& r = records[static_cast<size_t>(i)];
        if (selection) {
            r = TrackCopySpec{1, 0, selection->GetSelectionStart(), selection->GetSelectionDuration(),
                              static_cast<int32_t>(selection->GetSelectionTimeScale())};
        } else {
            MVid track = 0;
            if (mvFindTrackByIndex(source, i, &track) != DM_SUCCESS || mvGetTrackMedium(track) != kImageMedium)
                continue;
            // One frame: a single unit of a fine scale (the sound's rate)
            // would be shorter than a frame and copy nothing.
            int64_t scale = _composition->getTimeScale();
            double rate = mvGetImageRate(track);
            int64_t frame = rate > 0 ? static_cast<int64_t>(std::llround(scale / rate)) : 1;
            r = TrackCopySpec{1, 0, _composition->getCurrentTime(), frame > 0 ? frame : 1,
                              static_cast<int32_t>(scale)};
        }
        pointers[static_cast<size_t>(i)] = &r;
    }
    if (copyTracksToMovie(_clipboardMovie, source, pointers.data(), 1) != 0) {
        releaseClipboardMovie();
        return;
    }
    _clipboardNumber = registerClipboardMovie(_clipboardMovie);
    _cutPaste->own(&_clipboardNumber, XtLastTimestampProcessed(XtDisplay(baseWidget())));
}

void Play::dropProcCallback(Widget, Atom target, const char* data, unsigned long length,
                            XtPointer clientData)
{
    static_cast<Play*>(clientData)->dropProc_CB(target, data, length);
}

void Play::dropProc_CB(Atom target, const char* data, unsigned long length)
{
    if (!data || length == 0) return;
    char* name = XGetAtomName(XtDisplay(baseWidget()), target);
    bool icon = name && std::string(name) == kIconTarget;
    if (name) XFree(name);
    if (icon) {
        std::vector<std::string> files = VkIconDataToFileNames(data, length);
        if (!files.empty()) openFile(files.front().c_str());
        return;
    }
    // The data is a file name without a terminator; one trailing zero may
    // come with it, any other zero makes it no name at all.
    std::string file(data, length);
    if (file.back() == '\0') file.pop_back();
    if (file.empty() || file.find('\0') != std::string::npos) return;
    openFile(file.c_str());
}
