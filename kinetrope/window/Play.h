// The controller of a player window: performs the menu commands, opens and
// saves movies, starts the shared transport and routes every announcement
// of the view and the transports to the components that must follow.
#ifndef KINETROPE_WINDOW_PLAY_H
#define KINETROPE_WINDOW_PLAY_H

#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kinetrope/transport/TransportPayloads.h"
#include "kinetrope/window/PlayUI.h"
#include "movie/api/MVtypes.h"

class PlayPrefsDialog;
class PlayWindow;
class VkCutPaste;

//! Window controller.
class Play : public PlayUI {
public:
    Play(const char* name, Widget parent, Composition* document);
    explicit Play(const char* name);
    ~Play() override;
    const char* className() override;
    void afterRealizeHook() override;

    virtual void setParent(PlayWindow* window);
    //! Opens a movie into this window; answers 0.
    virtual int openFile(const char* name);
    //! Saves the movie under a new name; 0, or -1 when nothing was saved.
    virtual int saveas(const char* name);
    //! Edit > Copy: the selection (else the current frame's image) becomes
    //! the clipboard movie, offered on the clipboard.
    virtual void copy();
    virtual void prefs(Widget w, XtPointer callData);
    virtual void zoom(int index);
    virtual void zoomIn(Widget w, XtPointer callData);
    virtual void zoomOut(Widget w, XtPointer callData);
    virtual void timeUnitChange(TimeUnitType unit);
    virtual void playSelectionOnly(bool on);
    virtual void playEveryFrame(Widget w, XtPointer callData);
    virtual void playMode(__MVloopmode mode);
    virtual void playSpeed(int index);
    //! Has no effect.
    virtual void externalControl(Widget w, XtPointer callData);
    //! Prints the document's structure on standard output.
    void debugStructure();
    virtual void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void quit_CB(VkCallbackObject* caller, void* clientData, void* callData);
    virtual void updateZoomMenu();
    virtual void updatePlaySelectionOnly();
    void showTransport(bool on);
    void initializeMenuStates();
    void adjustUIforMPEG();
    void handlePreferences(VkCallbackObject* caller, void* clientData, void* callData);
    void deactivateSelectionState() {}
    void activateSelectionState() {}
    int zoomIndex() const { return _zoomIndex; }
    //! The movie of the last copy, or 0.
    MVid clipboardMovie() const { return _clipboardMovie; }
    //! Opens the file a drop names (desktop icon data: its first file).
    void dropProc_CB(Atom target, const char* data, unsigned long length);
    //! The preferences dialog made last, or NULL.
    PlayPrefsDialog* prefsDialog() const { return _prefsDialogs.empty() ? nullptr : _prefsDialogs.back(); }

    // Dispatchers: each passes an announcement on to the components that follow it.
    void currentTimeChanged_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void startPlaying_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void stopPlaying_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void selectionChanged_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void volumeChanged_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void mediaDuration_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void newTimeUnit_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void newTrackStructure_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void sharedCurrentTimeChanged_Dispatcher(VkCallbackObject* caller, void* clientData,
                                             void* callData);
    void sharedStartPlaying_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void sharedStopPlaying_Dispatcher(VkCallbackObject* caller, void* clientData, void* callData);
    void sharedSelectionChanged_Dispatcher(VkCallbackObject* caller, void* clientData,
                                           void* callData);
    void sharedPSOChanged_CB(VkCallbackObject* caller, void* clientData, void* callData);
    void sharedPLMChanged_CB(VkCallbackObject* caller, void* clientData, void* callData);
    void sharedSpeedChanged_CB(VkCallbackObject* caller, void* clientData, void* callData);
    void lostShareServer_CB(VkCallbackObject* caller, void* clientData, void* callData);

    //! Shares this window through a transport already connected (not owned
    //! until the window ends); the window becomes shared when wired next.
    void setSharedTransport(SharedTransport* shared) { _sharedTransport = shared; }

    static const char* const trackStructureChangedCallback;
    static const char* const timeUnitChangedCallback;
    static const char* const mediaDurationChangedCallback;
    static const char* const volumeChangedCallback;

protected:
    virtual void wirePreview();
    virtual void wireLocalPreview();
    virtual void wireSharedPreview();
    virtual void wireTransport();
    virtual void wireLocalTransport();
    virtual void wireSharedTransport();
    virtual void wireMidiTransport();
    virtual void wireThisObject();

private:
    void startSharedTransport();
    void announceDuration();
    //! Announces the duration again when the library learnt more of it.
    void announceLearntDuration();
    void chooseZoomIndex();
    int actualSave(const char* name);
    void setMenuItemActive(const char* pane, const char* item, bool on);
    void setUpCutPaste();
    void releaseClipboardMovie();
    static void dropProcCallback(Widget site, Atom target, const char* data, unsigned long length,
                                 XtPointer clientData);

    PlayWindow* _window = nullptr;
    VkCutPaste* _cutPaste = nullptr;
    std::string _clipboardFile;
    MVid _clipboardMovie = 0;
    uint32_t _clipboardNumber = 0;
    int _zoomIndex = 0;
    bool _playSelectionOnly = false;
    int64_t _announcedDuration = -1;
    std::vector<PlayPrefsDialog*> _prefsDialogs;
    std::vector<SharedTransport*> _lostShared;
};

#endif
