// The open movie document of a player window: the movie handle, the name of
// its file, the user's selections on it, and whether the file is the
// document's own scratch file (removed from disk when the document lets go).
#ifndef KINETROPE_DOCUMENT_COMPOSITION_H
#define KINETROPE_DOCUMENT_COMPOSITION_H

#include <cstdint>
#include <cstdio>

#include "kinetrope/document/MediaSelection.h"
#include "movie/api/MVtypes.h"

//! One movie document; failures answer -1.
class Composition {
public:
    //! A new empty scratch movie.
    Composition();
    //! The named movie, or the scratch movie when it cannot be opened.
    Composition(const char* name, int mode);
    virtual ~Composition();

    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    //! Lets go of everything and becomes a new empty scratch movie.
    virtual void reset();
    //! "Untitled" for the scratch movie, else the file name as given.
    virtual const char* getTitle();
    virtual const char* getFilename();
    //! Replaces the name (the scratch flag stays).
    virtual void setFilename(const char* name);
    virtual bool isScratchFile();
    //! Whether the movie library lets the movie be written.
    virtual bool isEditable();
    virtual bool isDirty();
    //! The movie's file-format code.
    virtual int getFileFormat();
    //! The movie's time scale.
    virtual uint32_t getTimeScale();
    virtual int getNumTracks();
    //! Track start and duration in scale (its low 32 bits).
    virtual int64_t getTrackOffset(int index, int64_t scale);
    virtual int64_t getTrackDuration(int index, int64_t scale);
    virtual int32_t getTrackTimeScale(int index);
    //! Removes the global selection and every track selection.
    virtual void clearAllSelections();
    //! The global selection, still owned by the document (null: none).
    virtual MediaSelection* getGlobalSelection();
    //! A track's selection, or null.
    virtual MediaSelection* getTrackSelection(int index);
    //! Takes ownership of selection (null clears), deleting the old one.
    virtual void setGlobalSelection(MediaSelection* selection);
    virtual void setTrackSelection(int index, MediaSelection* selection);
    //! Opens name with the library's open mode; on failure *message (may be
    //! null) names the reason and the document stays as it was.
    virtual int openFile(const char* name, int mode, const char** message);
    //! Creates a new movie file of format 3, time scale 600.
    virtual int createFile(const char* name);
    //! The movie's current time in its own scale.
    virtual int64_t getCurrentTime();
    virtual void setCurrentTime(int64_t time);
    virtual void setDirty(bool dirty);

    //! Writes the selection and the movie; 0, or -1 (read-only, failed write).
    int save();
    //! A track's medium (200 image, 201 audio); 200 for an unknown index.
    int getTrackMedium(int index);
    //! "Image", "Audio" or "Unknown".
    const char* getTrackType(int index);
    int getNumTracksOfType(int medium);
    //! The first image track's rate, else the rate remembered at open.
    double getImageRate();
    //! 1 when the hardware JPEG board can play the movie, else 0.
    int isNimbraPlayable();
    //! The movie's duration in its own scale (0 without a movie).
    int64_t getDuration();
    //! Writes the file, format, time scale, length, tracks and selections
    //! as text, for debugging.
    void printStructure(std::FILE* out = stdout);
    //! The movie handle (0 before the first open or create).
    MVid getMovie() const { return _movie; }

private:
    void setup();
    bool init();
    void destroy();
    MVid findTrack(int index);
    void takeFilename(const char* name, bool scratch);

    char* _filename;
    bool _isScratch;
    MediaSelection* _globalSelection;
    MediaSelection** _trackSelections;
    int32_t _trackSelectionCount;
    MVid _movie;
    double _imageRate;
    bool _dirty;
};

#endif
