// The player's application object: every start-up setting, read from the
// command line and the X resources of the class "Kinetrope".
#ifndef KINETROPE_APP_PLAYAPP_H
#define KINETROPE_APP_PLAYAPP_H

#include <X11/Intrinsic.h>

#include "Vk/VkApp.h"
#include "kinetrope/transport/TransportPayloads.h"
#include "movie/api/MVtypes.h"

class ClassResourceManager;

//! Start-up settings of the player.
class PlayApp : public VkApp {
public:
    PlayApp(const char* appClassName, int* argc, char** argv, XrmOptionDescRec* options = nullptr,
            int numOptions = 0);
    ~PlayApp() override;
    PlayApp(const PlayApp&) = delete;
    PlayApp& operator=(const PlayApp&) = delete;

    bool shouldShowMenu() const { return _showMenu; }
    bool shouldShowTransport() const { return _showTransport; }
    bool shouldAutoPlay() const { return _autoPlay; }
    TimeUnitType getDefaultTimeUnit() const;
    __MVloopmode getDefaultLoopMode() const;
    __MVloopmode getCurrentLoopMode() const { return _playMode; }
    static const char* getUsageString() { return _usageString; }
    //! Stores a value for later runs of the class; false when it could not.
    bool saveResource(const char* specifier, const char* value);
    //! Stores the preferences for later runs; each one stored becomes the saved choice.
    void savePreferences(__MVloopmode loopMode, bool autoPlay);
    //! The preferences as last saved (at first, as this run started with them).
    __MVloopmode savedLoopMode() const { return _savedLoopMode; }
    bool savedAutoPlay() const { return _savedAutoPlay; }
    static void printUsage(const char* programName);
    static void FramefwdKeyAction(Widget w);
    static void FramebackKeyAction(Widget w);

    // Settings the window, controller and panel read.
    bool exitOnError() const { return _exitOnError; }
    bool nofork() const { return _nofork; }
    bool noWindowBorders() const { return _noWindowBorders; }
    const char* screenLocation() const { return _screenLocation; }
    bool viewOnly() const { return _viewOnly; }
    float zoomFactor() const { return _zoomFactor; }
    float speedFactor() const { return _speedFactor; }
    int loopCount() const { return _loopCount; }
    bool quitWhenDone() const { return _quitWhenDone; }
    unsigned openMode() const { return _openMode; }
    int numMovieFiles() const { return _numMovieFiles; }
    const char* movieFile(int i) const;
    const char* shareServerMaster() const { return _shareServerMaster; }
    int shareServerPort() const { return _shareServerPort; }
    bool useExternalController() const { return _useExternalController; }
    int numZoomValues() const { return _numZoomValues; }
    float zoomValue(int i) const { return _zoomValues[i]; }
    int numSpeedValues() const { return _numSpeedValues; }
    float speedValue(int i) const { return _speedValues[i]; }

private:
    struct Resources;
    void printState() const;

    Boolean _verbose;
    Boolean _doubleBuffer;
    Boolean _exitOnError;
    Boolean _nofork;
    Boolean _noWindowBorders;
    char* _screenLocation;
    Boolean _viewOnly;
    float _zoomFactor;
    float _speedFactor;
    int _loopCount;
    int _swingCount;
    __MVloopmode _playMode;
    char* _audioBandwidth;
    unsigned _openMode;
    Boolean _fullscreen, _presentation;
    char** _movieFiles;
    int _numMovieFiles;
    char* _shareServerMaster;
    int _shareServerPort;
    Boolean _useExternalController;
    char* _zoomEntries;
    int _numZoomValues;
    float* _zoomValues;
    char* _speedEntries;
    int _numSpeedValues;
    float* _speedValues;
    Boolean _showMenu;
    Boolean _showTransport;
    Boolean _autoPlay;
    Boolean _quitWhenDone;
    char* _defaultTimeUnit;
    char* _defaultLoopMode;
    __MVloopmode _savedLoopMode;
    bool _savedAutoPlay;
    ClassResourceManager* _resourceManager;

    static XrmOptionDescRec _cmdLineOptions[];
    static XtResource _resources[];
    static String _defaultResources[];
    static const char* const _usageString;
};

#endif
