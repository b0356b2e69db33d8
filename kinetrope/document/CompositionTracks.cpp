// The document's questions about its movie and tracks, its selections,
// saving, and whether the hardware board could play it.
#include <cstdlib>
#include <cstring>

#include "kinetrope/document/Composition.h"
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVparams.h"
#include "movie/api/MVtime.h"
#include "movie/api/MVtracks.h"
#include "platform/mediaparams/ImageParams.h"

namespace {
constexpr int kSelectionRoomStep = 8;
}  // namespace

// Answers 0 both without a movie and for an index the library does not find.
MVid Composition::findTrack(int index)
{
    MVid track = 0;
    if (!_movie || mvFindTrackByIndex(_movie, index, &track) != 0) return 0;
    return track;
}

bool Composition::isEditable() { return _movie && mvIsReadOnly(_movie) == 0; }

int Composition::getFileFormat() { return mvGetFileFormat(_movie); }

uint32_t Composition::getTimeScale() { return static_cast<uint32_t>(mvGetMovieTimeScale(_movie)); }

int Composition::getNumTracks() { return _movie ? mvGetNumTracks(_movie) : 0; }

int64_t Composition::getTrackOffset(int index, int64_t scale)
{
    return mvGetTrackOffset(findTrack(index), static_cast<int32_t>(scale));
}

int64_t Composition::getTrackDuration(int index, int64_t scale)
{
    return mvGetTrackDuration(findTrack(index), static_cast<int32_t>(scale));
}

int32_t Composition::getTrackTimeScale(int index) { return mvGetTrackTimeScale(findTrack(index)); }

// An unknown index also answers DM_IMAGE, so getTrackType() calls it "Image". Check the index
// against getNumTracks() where the difference matters.
int Composition::getTrackMedium(int index)
{
    MVid track = findTrack(index);
    return track ? mvGetTrackMedium(track) : DM_IMAGE;
}

const char* Composition::getTrackType(int index)
{
    switch (getTrackMedium(index)) {
    case DM_IMAGE:
        return "Image";
    case DM_AUDIO:
        return "Audio";
    default:
        return "Unknown";
    }
}

int Composition::getNumTracksOfType(int medium)
{
    int n = 0;
    for (int i = 0; i < getNumTracks(); ++i) n += getTrackMedium(i) == medium;
    return n;
}

double Composition::getImageRate()
{
    for (int i = 0; i < getNumTracks(); ++i) {
        if (getTrackMedium(i) != DM_IMAGE) continue;
        double rate = mvGetImageRate(findTrack(i));
        // The first image track decides, and later ones are not looked at. A rate of 0 from the
        // library gives way to the remembered one.
        return rate != 0.0 ? rate : _imageRate;
    }
    return _imageRate;
}

int64_t Composition::getDuration()
{
    return _movie ? mvGetMovieDuration(_movie, mvGetMovieTimeScale(_movie)) : 0;
}

void Composition::clearAllSelections()
{
    setGlobalSelection(nullptr);
    for (int i = 0; i < getNumTracks(); ++i) setTrackSelection(i, nullptr);
}

MediaSelection* Composition::getGlobalSelection() { return _globalSelection; }

MediaSelection* Composition::getTrackSelection(int index)
{
    // An index past the slots is no error: no selection has been stored that far yet.
    if (index < 0 || index >= _trackSelectionCount) return nullptr;
    return _trackSelections[index];
}

// The held selection is deleted first, so pass a new object, never the one getGlobalSelection()
// returned.
void Composition::setGlobalSelection(MediaSelection* selection)
{
    delete _globalSelection;
    _globalSelection = selection;
}

void Composition::setTrackSelection(int index, MediaSelection* selection)
{
    if (index < 0) {
        delete selection;  // owned from here on, and nowhere to keep it
        return;
    }
    // Room grows by 8 slots a round: with none so far, index 20 takes three rounds and ends at 24.
    while (index >= _trackSelectionCount) {
        int32_t count = _trackSelectionCount + kSelectionRoomStep;
        void* grown = std::realloc(_trackSelections, sizeof(MediaSelection*) * count);
        // A failed realloc leaves the old array and count valid, so only the new selection is
        // dropped.
        if (!grown) {
            delete selection;
            return;
        }
        _trackSelections = static_cast<MediaSelection**>(grown);
        // New slots must be null before they are counted, because the delete below and
        // getTrackSelection() read them.
        for (int32_t i = _trackSelectionCount; i < count; ++i) _trackSelections[i] = nullptr;
        _trackSelectionCount = count;
    }
    delete _trackSelections[index];
    _trackSelections[index] = selection;
}

// Only the global selection goes into the movie; track selections are not written.
int Composition::save()
{
    if (!_movie || mvIsReadOnly(_movie) != 0) return -1;
    if (_globalSelection) {
        mvSetMovieSelectionTime(_movie, _globalSelection->GetSelectionStart(),
                                _globalSelection->GetSelectionDuration(),
                                static_cast<int32_t>(_globalSelection->GetSelectionTimeScale()));
    } else {
        // Without this, a selection stored earlier would come back at the next open. openFile()
        // reads the zero duration as none.
        mvSetMovieSelectionTime(_movie, 0, 0, mvGetMovieTimeScale(_movie));
    }
    // A failed write returns before _dirty is cleared, so the document still counts as changed.
    if (mvWrite(_movie) != DM_SUCCESS) return -1;
    _dirty = false;
    return 0;
}

int Composition::isNimbraPlayable()
{
    // Without a movie the count is 0, so the library calls below are not reached with an empty
    // handle. Audio tracks do not matter.
    if (getNumTracksOfType(DM_IMAGE) != 1) return 0;
    MVid track = 0;
    if (mvFindTrackByMedium(_movie, DM_IMAGE, &track) != 0) return 0;
    int width = mvGetImageWidth(track);
    int height = mvGetImageHeight(track);
    if (width < 16 || width > 768 || height < 16 || height > 592) return 0;
    // Both sides must be multiples of 8: 720 by 480 passes, while a width of 100 leaves 4 over and
    // fails.
    if (width % 8 != 0 || height % 8 != 0) return 0;
    const char* compression = mvGetImageCompression(track);
    if (!compression || std::strcmp(compression, "JPEG") != 0) return 0;
    if (mvGetImageInterlacing(track) == 0) return 0;
    return mvGetImageOrientation(track) != DM_BOTTOM_TO_TOP ? 1 : 0;
}
