// The strip under the movie view: three buttons, the current time as text,
// the time ruler below it and a volume dial. It shows what the controller
// tells it and announces its children's actions under its own name.
#ifndef KINETROPE_WINDOW_PLAYTRANSPORT_H
#define KINETROPE_WINDOW_PLAYTRANSPORT_H

#include <string>

#include "kinetrope/transport/MediaTransport.h"

class Composition;
class ThreeButtonTransport;
class Timeline;

//! Call data of "volumeChangedCallback".
struct PlayVolume_CBStruct {
    float volume;  //!< 0.0 silent to 1.0 full
};

//! The transport panel of a player window.
class PlayTransport : public MediaTransport {
public:
    PlayTransport(const char* name, Widget parent, Composition* document);
    explicit PlayTransport(const char* name);
    ~PlayTransport() override;
    const char* className() override;

    void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newTimeUnit_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    void newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    virtual void newTrackStructure_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void newVolume_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void beginPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void stopPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! One frame forward or back (the arrow keys).
    virtual void framefwdButtonActivate();
    virtual void framebackActivate();
    //! Shows or hides the ruler.
    virtual void enableTimeline(bool on);
    //! Sets the dial's sensitivity.
    virtual void enableDial(bool on);

    static const char* const volumeChangedCallback;

    Widget timeLabel() const { return _timeLabel; }
    Widget volumeDial() const { return _volumeDial; }
    Timeline* timeline() const { return _timeline; }
    ThreeButtonTransport* threeButton() const { return _threeButton; }
    //! How often the label's text was set.
    int labelUpdates() const { return _labelUpdates; }

protected:
    virtual void create(Widget parent);
    virtual void setLabel(Widget label, const char* text);
    virtual void updateTimeAndSelection();
    virtual void childnewCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void childnewSelection_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void childbeginPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void childstopPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void updateTime();
    virtual void updateSelection();
    virtual void volumeDrag(Widget w, XtPointer callData);

private:
    static void volumeDragCallback(Widget w, XtPointer clientData, XtPointer callData);
    static int dialValueFor(float volume);

    ThreeButtonTransport* _threeButton;
    Widget _timeLabel;
    Widget _volumeDial;
    Timeline* _timeline;
    Composition* _composition;
    std::string _labelText;
    int64_t _frameStep;
    uint32_t _frameStepScale;
    int _labelUpdates;

    static String _defaultPlayTransportResources[];
};

#endif
