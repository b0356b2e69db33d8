// A row of tape-recorder buttons drawn as small icons on toggle buttons.
// The owner picks the buttons by giving a member function for each; a
// pressed button reports through its named callback. Latching buttons are
// kept consistent by a policy, the step buttons repeat while held, and
// pressed buttons show in colour.
#ifndef LIB_OVK_TRANSPORT_AVTRANSPORT_H
#define LIB_OVK_TRANSPORT_AVTRANSPORT_H

#include "Vk/VkComponent.h"

//! The transport button panel; the base widget is the form "transportForm".
class AvTransport : public VkComponent {
public:
    //! The buttons.
    enum AvTransportButtons {
        Stop = 0,
        Record = 1,
        PlayForward = 2,
        PlayReverse = 3,
        FastForward = 4,
        FastReverse = 5,
        ForwardOne = 6,
        BackOne = 7,
        GotoBeginning = 8,
        GotoEnd = 9,
        ForwardMarker = 10,
        BackMarker = 11,
    };
    //! What pressing a latching button releases: nothing else (0); every
    //! other latching button (1); as 1, but play and reverse leave record
    //! pressed and record presses play (2).
    enum AvTransportPolicy { AvPolicyIndependent = 0, AvPolicyExclusive = 1, AvPolicyRecordPlays = 2 };

    //! Makes the buttons whose member functions are given (registered on
    //! obj with clientData), left to right: go to beginning, fast reverse,
    //! back marker, back one, forward one, forward marker, fast forward, go
    //! to end, stop, play reverse, play forward, record. Stop starts pressed.
    AvTransport(const char* name, Widget parent, VkCallbackObject* obj, void* clientData,
                VkCallbackMethod playForward, VkCallbackMethod stop = nullptr,
                VkCallbackMethod record = nullptr, VkCallbackMethod gotoBeginning = nullptr,
                VkCallbackMethod gotoEnd = nullptr, VkCallbackMethod backOne = nullptr,
                VkCallbackMethod forwardOne = nullptr, VkCallbackMethod fastReverse = nullptr,
                VkCallbackMethod fastForward = nullptr, VkCallbackMethod backMarker = nullptr,
                VkCallbackMethod forwardMarker = nullptr, VkCallbackMethod playReverse = nullptr);
    ~AvTransport() override;
    const char* className() override;
    //! Forgets the buttons with the form.
    void widgetDestroyed() override;

    //! Makes button right of the last one and registers method on obj.
    virtual void addCallbackFunction(AvTransportButtons button, VkCallbackMethod method,
                                     VkCallbackObject* obj, void* clientData);
    //! Sets the policy (initially 1).
    virtual void setTransportPolicy(AvTransportPolicy policy);

    // Latching buttons: true presses (releasing others by the policy, and
    // firing with notify); false leaves a pressed button pressed, except
    // record under policy 2, which is released (and fires with 0).
    virtual void setPlayState(Boolean state, Boolean notify);
    virtual void setPlayReverseState(Boolean state, Boolean notify);
    virtual Boolean getPlayState();
    virtual Boolean getPlayReverseState();
    virtual void setStopState(Boolean state, Boolean notify);
    virtual Boolean getStopState();
    virtual void setRecordState(Boolean state, Boolean notify);
    virtual Boolean getRecordState();
    // Momentary buttons: true unsets the toggle; notify fires.
    virtual void setGotoBeginningState(Boolean state, Boolean notify);
    virtual void setGotoEndState(Boolean state, Boolean notify);
    virtual void setBackOneState(Boolean state, Boolean notify);
    virtual void setForwardOneState(Boolean state, Boolean notify);
    virtual void setFastReverseState(Boolean state, Boolean notify);
    virtual Boolean getFastReverseState();
    virtual void setFastForwardState(Boolean state, Boolean notify);
    virtual Boolean getFastForwardState();
    virtual void setBackMarkerState(Boolean state, Boolean notify);
    virtual void setForwardMarkerState(Boolean state, Boolean notify);
    //! Sensitivity of every existing button.
    virtual void setEnabled(Boolean flag);
    // Sensitivity of one button, which must exist.
    virtual void setPlayEnabled(Boolean flag);
    virtual void setPlayReverseEnabled(Boolean flag);
    virtual void setStopEnabled(Boolean flag);
    virtual void setRecordEnabled(Boolean flag);
    virtual void setGotoBeginningEnabled(Boolean flag);
    virtual void setGotoEndEnabled(Boolean flag);
    virtual void setBackOneEnabled(Boolean flag);
    virtual void setForwardOneEnabled(Boolean flag);
    virtual void setFastReverseEnabled(Boolean flag);
    virtual void setFastForwardEnabled(Boolean flag);
    virtual void setBackMarkerEnabled(Boolean flag);
    virtual void setForwardMarkerEnabled(Boolean flag);

    //! The toggle of a button, or NULL when it does not exist.
    Widget buttonWidget(AvTransportButtons button) const;
    //! The current policy.
    AvTransportPolicy transportPolicy() const { return _policy; }
    //! The named callback of a button.
    static const char* callbackName(AvTransportButtons button);

    // Named callbacks; record's call data is 1 (pressed) or 0 (released
    // under policy 2) in the pointer, the others have none.
    static const char* const AvStopCallback;
    static const char* const AvRecordCallback;
    static const char* const AvPlayForwardCallback;
    static const char* const AvPlayReverseCallback;
    static const char* const AvFastForwardCallback;
    static const char* const AvFastReverseCallback;
    static const char* const AvForwardOneCallback;
    static const char* const AvBackOneCallback;
    static const char* const AvGotoBeginningCallback;
    static const char* const AvGotoEndCallback;
    static const char* const AvForwardMarkerCallback;
    static const char* const AvBackMarkerCallback;

private:
    static constexpr int kButtons = 12;
    //! Pixmaps of one button: released normal, locate, armed, insensitive,
    //! then the same for pressed.
    enum { kNormal = 0, kLocate = 1, kArmed = 2, kInsensitive = 3, kPressed = 4, kPixmaps = 8 };

    void createToolToggleButton(AvTransportButtons button);
    void createXpmPixmapSuite(AvTransportButtons button);
    void colorButton(AvTransportButtons button, Boolean pressed);
    void latch(AvTransportButtons button, Boolean state, Boolean notify);
    void releaseLatching(AvTransportButtons except, bool keepRecord);
    void momentary(AvTransportButtons button, Boolean state, Boolean notify);
    void setButtonEnabled(AvTransportButtons button, Boolean flag);
    void selectionChanged(AvTransportButtons button, Boolean set);
    void startRepeat(AvTransportButtons button);
    void stopRepeat(AvTransportButtons button);
    void cancelOwnRepeats();
    AvTransportButtons buttonOf(Widget w) const;

    static void valueChangedCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void armCallback(Widget w, XtPointer clientData, XtPointer);
    static void disarmCallback(Widget w, XtPointer clientData, XtPointer);
    static void repeatTimeout(XtPointer clientData, XtIntervalId* id);

    Boolean _colored;
    AvTransportPolicy _policy;
    Widget _buttons[kButtons];
    Widget _lastButton;
    Boolean _pressed[kButtons];  //!< shown pressed
    Pixmap* _pixmaps[kButtons];  //!< kPixmaps each, freed with the toggle
};

#endif
