/*
 * Gathers the player's start-up settings and keeps them for the life of the application. The
 * constructor reads the X resources into a temporary Resources, lets single-letter flags still in
 * argv override some of them, then derives what depends on several settings: loop state, value
 * lists, movie names and open mode. Its steps build on one another, so their order matters. Text
 * is held as private copies that the destructor frees. Saved preferences leave through the
 * resource manager, and two static key actions pass frame steps to the transport attached to a
 * widget.
 */
#include "kinetrope/app/PlayApp.h"

#include <X11/StringDefs.h>
#include <Xm/Xm.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Vk/ClassResourceManager.h"
#include "kinetrope/about/AboutDialog.h"
#include "kinetrope/app/KinetropeDefaults.h"
#include "kinetrope/app/PlayArguments.h"
#include "kinetrope/window/PlayTransport.h"

// The values of the resource table, as Xt converts them.
struct PlayApp::Resources {
    String shareServerMaster;
    int shareServerPort;
    Boolean verbose, doubleBuffer, exitOnError, nofork, noWindowBorders;
    String screenLocation;
    Boolean viewOnly;
    float zoomFactor;
    String zoomEntries;
    float speedFactor;
    String speedEntries;
    int loopCount, swingCount;
    String audioBandwidth;
    Boolean showMenu, showTransport, autoPlay;
    String defaultTimeUnit, defaultLoopMode;
    Boolean fullscreen, presentation, useExternalController;
};

// The field gives both the size and the offset Xt writes to, so its declared type must fit the
// representation type named in the row. Defaults are text that Xt converts: "-1" arrives in an int
// field as -1.
#define PLAY_RES(name, cls, type, field, def)                                               \
    {const_cast<char*>(name), const_cast<char*>(cls), const_cast<char*>(type),              \
     sizeof(PlayApp::Resources::field), XtOffsetOf(PlayApp::Resources, field), XtRString, \
     const_cast<char*>(static_cast<const char*>(def))}

XtResource PlayApp::_resources[] = {
    PLAY_RES("shareServerMaster", "ShareServerMaster", XtRString, shareServerMaster, nullptr),
    PLAY_RES("shareServerPort", "ShareServerPort", XtRInt, shareServerPort, "-1"),
    PLAY_RES("verbose", "Verbose", XtRBoolean, verbose, "FALSE"),
    PLAY_RES("doubleBuffer", "DoubleBuffer", XtRBoolean, doubleBuffer, "False"),
    PLAY_RES("exitOnError", "ExitOnError", XtRBoolean, exitOnError, "FALSE"),
    PLAY_RES("nofork", "Nofork", XtRBoolean, nofork, "FALSE"),
    PLAY_RES("noWindowBorders", "NoWindowBorders", XtRBoolean, noWindowBorders, "False"),
    PLAY_RES("screenLocation", "ScreenLocation", XtRString, screenLocation, "undefined"),
    PLAY_RES("viewOnly", "ViewOnly", XtRBoolean, viewOnly, "False"),
    PLAY_RES("zoomFactor", "ZoomFactor", XtRFloat, zoomFactor, "1.0"),
    PLAY_RES("zoomEntries", "ZoomEntries", XtRString, zoomEntries, "0.25,0.5,1.0,2.0,3.0,4.0"),
    PLAY_RES("speedFactor", "SpeedFactor", XtRFloat, speedFactor, "1.0"),
    PLAY_RES("speedEntries", "SpeedEntries", XtRString, speedEntries, "-2,-1,-0.5,0.5,1,2"),
    PLAY_RES("loopCount", "LoopCount", XtRInt, loopCount, "-1"),
    PLAY_RES("swingCount", "SwingCount", XtRInt, swingCount, "-1"),
    PLAY_RES("audioBandwidth", "AudioBandwidth", XtRString, audioBandwidth, "h"),
    PLAY_RES("showMenu", "ShowMenu", XtRBoolean, showMenu, "True"),
    PLAY_RES("showTransport", "ShowTransport", XtRBoolean, showTransport, "True"),
    PLAY_RES("autoPlay", "AutoPlay", XtRBoolean, autoPlay, "False"),
    PLAY_RES("defaultTimeUnit", "DefaultTimeUnit", XtRString, defaultTimeUnit, "Seconds"),
    PLAY_RES("defaultLoopMode", "DefaultLoopMode", XtRString, defaultLoopMode, "None"),
    PLAY_RES("fullscreen", "Fullscreen", XtRBoolean, fullscreen, "False"),
    PLAY_RES("presentation", "Presentation", XtRBoolean, presentation, "False"),
    PLAY_RES("useExternalController", "UseExternalController", XtRBoolean,
             useExternalController, "False"),
};

#undef PLAY_RES

#define PLAY_FLAG(option, specifier) \
    {const_cast<char*>(option), const_cast<char*>(specifier), XrmoptionNoArg, const_cast<char*>("TRUE")}
#define PLAY_ARG(option, specifier) \
    {const_cast<char*>(option), const_cast<char*>(specifier), XrmoptionSepArg, nullptr}

// Each specifier must match a resource name in the table above, since that is how an option's
// value reaches Resources: "-z 2" sets *zoomFactor to "2", which Xt converts to 2.0. Joined
// letters such as "-Nl5" match no entry and are left for scanPlayFlags.
XrmOptionDescRec PlayApp::_cmdLineOptions[] = {
    PLAY_FLAG("-verbose", "*verbose"),
    PLAY_FLAG("-D", "*doubleBuffer"),
    PLAY_FLAG("-nofork", "*nofork"),
    PLAY_FLAG("-e", "*exitOnError"),
    PLAY_FLAG("-f", "*nofork"),
    PLAY_FLAG("-N", "*noWindowBorders"),
    PLAY_ARG("-S", "*screenLocation"),
    PLAY_FLAG("-v", "*viewOnly"),
    PLAY_ARG("-z", "*zoomFactor"),
    PLAY_ARG("-l", "*loopCount"),
    PLAY_ARG("-W", "*swingCount"),
    PLAY_ARG("-b", "*audioBandwidth"),
    PLAY_FLAG("-fullscreen", "*fullscreen"),
    PLAY_FLAG("-presentation", "*presentation"),
    PLAY_FLAG("-m", "*useExternalController"),
    PLAY_ARG("-host", "*shareServerMaster"),
    PLAY_ARG("-port", "*shareServerPort"),
};

#undef PLAY_FLAG
#undef PLAY_ARG

String PlayApp::_defaultResources[] = {nullptr};

const char* const PlayApp::_usageString =
    "[Xtoolkit-options] [-nofork ] [-e] [-N] [-v ] [-z zoomfactor] [-l loopcount] "
    "[-W swingcount] [-b bandwidth] [moviefile]";

namespace {

// The copy comes from strdup, so it is released with free, not delete[]. Null stays null, which
// free accepts.
char* copyOf(const char* s) { return s ? strdup(s) : nullptr; }

// An empty list still gets an array of one float, left unset, so readers must go by the separate
// count and not by the pointer.
float* copyValues(const std::vector<float>& v)
{
    auto* out = new float[v.empty() ? 1 : v.size()];
    for (size_t i = 0; i < v.size(); ++i) out[i] = v[i];
    return out;
}

const char* truth(Boolean b) { return b ? "TRUE" : "FALSE"; }

// A negative count means that none was given; 0 is a real value and prints as "0".
std::string countText(int n) { return n < 0 ? "undefined" : std::to_string(n); }

}  // namespace

// The option table and count passed by the caller are ignored; the base class gets this class's
// own table.
PlayApp::PlayApp(const char* appClassName, int* argc, char** argv, XrmOptionDescRec*, int)
    : VkApp(appClassName, argc, argv, _cmdLineOptions,
            static_cast<int>(XtNumber(_cmdLineOptions))),
      _quitWhenDone(False),
      _resourceManager(nullptr)
{
    // The defaults go in before XtGetApplicationResources runs: that query fills r once, and later
    // additions to the resource database would not reach these members.
    mergeKinetropeDefaults(display());
    setDefaultResources(baseWidget(), _defaultResources);

    Resources r{};
    XtGetApplicationResources(baseWidget(), &r, _resources, XtNumber(_resources), nullptr, 0);
    // Strings in r are not owned here, so they are copied before the destructor may free them.
    // This one has no default and can stay null, so users of shareServerMaster() must allow for
    // that.
    _shareServerMaster = copyOf(r.shareServerMaster);
    _shareServerPort = r.shareServerPort;
    _verbose = r.verbose;
    _doubleBuffer = r.doubleBuffer;
    _fullscreen = r.fullscreen;
    _presentation = r.presentation;
    _speedFactor = r.speedFactor;
    _zoomEntries = copyOf(r.zoomEntries ? r.zoomEntries : "");
    _speedEntries = copyOf(r.speedEntries ? r.speedEntries : "");
    _showMenu = r.showMenu;
    _showTransport = r.showTransport;
    _autoPlay = r.autoPlay;
    // The fallback keeps the member non-null, which strcasecmp in getDefaultTimeUnit requires.
    _defaultTimeUnit = copyOf(r.defaultTimeUnit ? r.defaultTimeUnit : "Seconds");
    _defaultLoopMode = copyOf(r.defaultLoopMode ? r.defaultLoopMode : "None");
    _useExternalController = r.useExternalController;

    _resourceManager = new ClassResourceManager(display(), DefaultScreen(display()),
                                                applicationClassName(), true, true);

    // The scan changes only the fields whose flags it meets, so the fields it can set start from
    // the resource values. With *loopCount at 2 and "-Nl5" in argv, noWindowBorders becomes true
    // and loopCount 5.
    PlayFlags flags;
    flags.exitOnError = r.exitOnError;
    flags.nofork = r.nofork;
    flags.noWindowBorders = r.noWindowBorders;
    flags.viewOnly = r.viewOnly;
    flags.loopCount = r.loopCount;
    flags.swingCount = r.swingCount;
    flags.zoomFactor = r.zoomFactor;
    flags.screenLocation = r.screenLocation ? r.screenLocation : "undefined";
    flags.audioBandwidth = r.audioBandwidth ? r.audioBandwidth : "";
    scanPlayFlags(*argc, argv, flags);
    // An unknown flag or a missing flag argument prints the usage, but start-up goes on with the
    // settings gathered so far.
    if (flags.unknownFlag) {
        std::fprintf(stderr, "\nusage: %s %s\n\n", argv && argv[0] ? argv[0] : "kinetrope",
                     _usageString);
    }
    _exitOnError = flags.exitOnError;
    _nofork = flags.nofork;
    _noWindowBorders = flags.noWindowBorders;
    _viewOnly = flags.viewOnly;
    _loopCount = flags.loopCount;
    _swingCount = flags.swingCount;
    _zoomFactor = flags.zoomFactor;
    // Both strings end with the local flags, hence the copies. They are never null, so main can
    // build a std::string from the screen location.
    _screenLocation = copyOf(flags.screenLocation.c_str());
    _audioBandwidth = copyOf(flags.audioBandwidth.c_str());

    // Every comma adds a value, and an empty entry reads as 0: "1,,2" gives 1, 0 and 2. Empty text
    // gives a count of 0.
    std::vector<float> zooms = parseEntries(_zoomEntries);
    std::vector<float> speeds = parseEntries(_speedEntries);
    _numZoomValues = static_cast<int>(zooms.size());
    _zoomValues = copyValues(zooms);
    _numSpeedValues = static_cast<int>(speeds.size());
    _speedValues = copyValues(speeds);

    // Names start where the flag scan stopped: with *argc 4 and firstName 2, argv[2] and argv[3]
    // are the two movies.
    _numMovieFiles = *argc > flags.firstName ? *argc - flags.firstName : 0;
    // The extra slot holds the closing null, so the array has a valid element even without movies.
    _movieFiles = new char*[_numMovieFiles + 1];
    for (int i = 0; i < _numMovieFiles; ++i) _movieFiles[i] = copyOf(argv[flags.firstName + i]);
    _movieFiles[_numMovieFiles] = nullptr;

    // This must precede the copy into loop below; deriveLoopState may turn the menu and transport
    // off but never on.
    if (_viewOnly) _showTransport = _showMenu = False;

    LoopState loop;
    loop.autoPlay = _autoPlay;
    loop.showMenu = _showMenu;
    loop.showTransport = _showTransport;
    // A loop count wins over a swing count. "-l 3" gives continuous looping with limit 3, starts
    // playing, hides menu and transport and quits when done; "-l 0" does the same without
    // quitting. With neither count, the default mode applies, with limit 0 for Loop or Swing and
    // -1 for None.
    loop = deriveLoopState(_loopCount, _swingCount, _defaultLoopMode, loop);
    _playMode = loop.playMode;
    _loopCount = loop.loopCount;
    _autoPlay = loop.autoPlay;
    _quitWhenDone = loop.quitWhenDone;
    _showMenu = loop.showMenu;
    _showTransport = loop.showTransport;

    // Only the first letter counts, in either case: f gives 0x70000, q gives 0x10000 and the rest,
    // the default "h" included, 0x50000.
    _openMode = openModeFor(_audioBandwidth);
    // Taken from the default mode and not from _playMode, so a loop or swing count given for this
    // run does not pass for a saved loop mode.
    _savedLoopMode = getDefaultLoopMode();
    _savedAutoPlay = _autoPlay;

    setAboutDialog(new AboutDialog("AboutDialog"));

    if (_verbose) printState();
}

PlayApp::~PlayApp()
{
    // This body runs before the VkApp destructor, so the dialog goes while the base object is
    // still whole. Clearing the pointer afterwards keeps anyone from finding the deleted dialog.
    delete aboutDialog();
    setAboutDialog(nullptr);
    delete _resourceManager;
    // Each release matches its allocation: strdup copies go to free, arrays made with new[] to
    // delete[].
    for (int i = 0; i < _numMovieFiles; ++i) free(_movieFiles[i]);
    delete[] _movieFiles;
    delete[] _zoomValues;
    delete[] _speedValues;
    free(_shareServerMaster);
    free(_screenLocation);
    free(_audioBandwidth);
    free(_zoomEntries);
    free(_speedEntries);
    free(_defaultTimeUnit);
    free(_defaultLoopMode);
}

// Shows the settings after derivation, so it is called last in the constructor. With "-W 3" both
// counts print 3, because deriveLoopState moves the swing limit into _loopCount.
void PlayApp::printState() const
{
    std::fprintf(stderr,
                 "Kinetrope Initial State:\n\texitOnError = %s\n\tnofork = %s\n\tautoPlay = %s\n"
                 "\tnoWindowBorders = %s\n\tscreenLocation = %s\n\tviewOnly = %s\n"
                 "\tzoomFactor = %.1f\n\tloopCount = %s\n\tswingCount = %s\n\tplaymode = %d\n"
                 "\taudioBandwidth = %s\n\tfullscreen = %s\n\tpresentation = %s\n"
                 "\tuseExternalController = %s\n",
                 truth(_exitOnError), truth(_nofork), truth(_autoPlay), truth(_noWindowBorders),
                 _screenLocation, truth(_viewOnly), static_cast<double>(_zoomFactor),
                 countText(_loopCount).c_str(), countText(_swingCount).c_str(),
                 static_cast<int>(_playMode), _audioBandwidth, truth(_fullscreen),
                 truth(_presentation), truth(_useExternalController));
    std::fprintf(stderr, "\tfilename = %s\n", _numMovieFiles > 0 ? _movieFiles[0] : "(none)");
    for (int i = 1; i < _numMovieFiles; ++i) std::fprintf(stderr, "\t           %s\n", _movieFiles[i]);
}

// An index outside the list gives null, so callers can probe for a name without checking the count
// first.
const char* PlayApp::movieFile(int i) const
{
    return i >= 0 && i < _numMovieFiles ? _movieFiles[i] : nullptr;
}

// The comparison ignores case, and any word other than Frames or Timecode means seconds.
TimeUnitType PlayApp::getDefaultTimeUnit() const
{
    if (strcasecmp(_defaultTimeUnit, "Frames") == 0) return TIME_UNIT_FRAMES;
    if (strcasecmp(_defaultTimeUnit, "Timecode") == 0) return TIME_UNIT_TIMECODE;
    return TIME_UNIT_SECONDS;
}

// This is the mode the resource names; getCurrentLoopMode gives the one in force after the counts.
__MVloopmode PlayApp::getDefaultLoopMode() const { return loopModeNamed(_defaultLoopMode); }

bool PlayApp::saveResource(const char* specifier, const char* value)
{
    if (_resourceManager->setValue(specifier, value)) return true;
    std::fprintf(stderr, "%s: %s\n", name(), _resourceManager->errorText().c_str());
    return false;
}

// The two values are stored independently: if one fails, the other is still tried, and only a
// stored value updates its saved member. The running _playMode and _autoPlay stay as they are.
void PlayApp::savePreferences(__MVloopmode loopMode, bool autoPlay)
{
    // Indexed by loop mode, in the words loopModeNamed reads back at the next start.
    static const char* const modes[] = {"None", "Loop", "Swing"};
    // A mode outside the enumeration would index past the table, so it is saved as None.
    if (loopMode < MV_LOOP_NONE || loopMode > MV_LOOP_SWINGING) loopMode = MV_LOOP_NONE;
    if (saveResource("*defaultLoopMode", modes[loopMode])) _savedLoopMode = loopMode;
    if (saveResource("*autoPlay", autoPlay ? "True" : "False")) _savedAutoPlay = autoPlay;
}

void PlayApp::printUsage(const char* programName)
{
    std::fprintf(stderr, "usage: %s [movie.mv]\n", programName);
}

namespace {

// The cast is unchecked: a widget passed here must hold a PlayTransport pointer, stored as that
// exact type, or null as its user data. A null widget gives null.
PlayTransport* transportOf(Widget w)
{
    XtPointer data = nullptr;
    if (w) XtVaGetValues(w, XmNuserData, &data, nullptr);
    return static_cast<PlayTransport*>(data);
}

}  // namespace

// Called by main for the right arrow key; without a transport the key does nothing.
void PlayApp::FramefwdKeyAction(Widget w)
{
    if (PlayTransport* t = transportOf(w)) t->framefwdButtonActivate();
}

void PlayApp::FramebackKeyAction(Widget w)
{
    if (PlayTransport* t = transportOf(w)) t->framebackActivate();
}
