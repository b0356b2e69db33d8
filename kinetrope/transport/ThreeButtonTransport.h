// The simplest transport with widgets: return-to-zero, stop and play toggle
// buttons on a form.
#ifndef KINETROPE_TRANSPORT_THREEBUTTONTRANSPORT_H
#define KINETROPE_TRANSPORT_THREEBUTTONTRANSPORT_H

#include <X11/Intrinsic.h>

#include "kinetrope/transport/MediaTransport.h"

//! Three buttons whose play and stop states follow the playback notices.
class ThreeButtonTransport : public MediaTransport {
public:
    //! Builds the buttons on parent.
    ThreeButtonTransport(const char* name, Widget parent);
    //! No widgets.
    explicit ThreeButtonTransport(const char* name);
    ~ThreeButtonTransport() override = default;
    const char* className() override;

    //! Playback began elsewhere: play shows set, stop unset.
    virtual void beginPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Playback stopped elsewhere: stop shows set, play unset.
    virtual void stopPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Makes the form and the buttons.
    virtual void create(Widget parent);
    virtual void playButtonActivate(Widget w, XtPointer callData);
    virtual void rtzButtonActivate(Widget w, XtPointer callData);
    virtual void stopButtonActivate(Widget w, XtPointer callData);

    Widget playButton() const { return _playButton; }
    Widget rtzButton() const { return _rtzButton; }
    Widget stopButton() const { return _stopButton; }

private:
    static void playButtonActivateCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void rtzButtonActivateCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void stopButtonActivateCallback(Widget w, XtPointer clientData, XtPointer callData);
    Widget makeButton(const char* name, const char* const* picture, Boolean set,
                      XtCallbackProc callback);

    Widget _form = nullptr;
    Widget _playButton = nullptr;
    Widget _rtzButton = nullptr;
    Widget _stopButton = nullptr;
};

#endif
