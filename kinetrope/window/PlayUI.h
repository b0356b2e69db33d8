// The layout of a player window: the movie view above the transport panel
// on one form, and on request a MIDI control-surface transport.
#ifndef KINETROPE_WINDOW_PLAYUI_H
#define KINETROPE_WINDOW_PLAYUI_H

#include "Vk/VkComponent.h"

class Composition;
class MidiTransport;
class PlayTransport;
class SharedTransport;
class VkMoviePreview;

//! Layout of the player window's work area.
class PlayUI : public VkComponent {
public:
    PlayUI(const char* name, Widget parent, Composition* document);
    explicit PlayUI(const char* name);
    ~PlayUI() override;
    const char* className() override;

    VkMoviePreview* view() const { return _view; }
    PlayTransport* transport() const { return _transport; }
    SharedTransport* sharedTransport() const { return _sharedTransport; }
    MidiTransport* midiTransport() const { return _midiTransport; }
    Composition* composition() const { return _composition; }

protected:
    virtual void create(Widget parent);
    //! Attaches the view's bottom to the panel (shown) or to the form.
    void attachView(bool toTransport);

    Widget _shell;
    VkMoviePreview* _view;
    PlayTransport* _transport;
    SharedTransport* _sharedTransport;
    MidiTransport* _midiTransport;
    Composition* _composition;
};

#endif
