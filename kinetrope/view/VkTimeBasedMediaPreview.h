// A media view with a time axis: the document it shows, its duration and
// time scale, absolute positioning and the time announcements.
#ifndef KINETROPE_VIEW_VKTIMEBASEDMEDIAPREVIEW_H
#define KINETROPE_VIEW_VKTIMEBASEDMEDIAPREVIEW_H

#include <cstdint>

#include "kinetrope/view/VkMediaPreview.h"

class Composition;

//! A view of a movie document along its time.
class VkTimeBasedMediaPreview : public VkMediaPreview {
public:
    //! Shows a document (not owned).
    VkTimeBasedMediaPreview(const char* name, Composition* document);
    //! Opens and owns a document of the file.
    VkTimeBasedMediaPreview(const char* name, const char* fileName);
    ~VkTimeBasedMediaPreview() override;
    const char* className() override;

    //! Moves to time in scale, kept within the movie, and announces it.
    virtual void gotoAbsoluteTime(int64_t time, int64_t scale);
    virtual void play(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void stop(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void startPlaying(double speed);
    virtual void stopPlaying();
    virtual void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData) = 0;
    virtual void newTimeUnit_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void newTrackStructure_CB(VkCallbackObject* caller, void* clientData,
                                      void* callData) = 0;
    virtual void newVolume_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Takes a new duration (MediaDuration_CBStruct).
    virtual void newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData);

    Composition* composition() const { return _composition; }

    static const char* const currentTimeChangedCallback;
    static const char* const beginPlayingCallback;
    static const char* const stopPlayingCallback;

protected:
    Composition* _composition;
    int64_t _mediaDuration;
    uint32_t _mediaTimeScale;
    bool _ownsComposition;
};

#endif
