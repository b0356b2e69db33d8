// The pure parts of the player's start-up: the single-letter flag scan, the
// comma-separated entry lists, the loop state and the open mode.
#ifndef KINETROPE_APP_PLAYARGUMENTS_H
#define KINETROPE_APP_PLAYARGUMENTS_H

#include <string>
#include <vector>

#include "movie/api/MVtypes.h"

//! What the single-letter flags set; untouched fields keep their values.
struct PlayFlags {
    bool exitOnError = false;
    bool nofork = false;
    bool noWindowBorders = false;
    bool viewOnly = false;
    int loopCount = -1;
    int swingCount = -1;
    float zoomFactor = 1.0f;
    std::string screenLocation;
    std::string audioBandwidth;
    //! An unknown flag (or F) was met.
    bool unknownFlag = false;
    //! Index of the first argument after the flags (the first movie name).
    int firstName = 1;
};

//! Scans argv[1..argc-1] with the player's flags (D e f N v, l W z S b with
//! an argument, F taking an argument as an unknown flag); flags end at the
//! first argument that is not one, or after "--".
void scanPlayFlags(int argc, char** argv, PlayFlags& flags);

//! The numbers of a comma-separated list, each read as atof reads it; an
//! empty text gives none.
std::vector<float> parseEntries(const char* text);

//! The loop state after the counts and the default mode.
struct LoopState {
    __MVloopmode playMode = MV_LOOP_NONE;
    int loopCount = -1;
    bool autoPlay = false;
    bool quitWhenDone = false;
    bool showMenu = true;
    bool showTransport = true;
};

//! Derives the loop state: no counts take the default mode (loop or swing
//! with limit 0); a count plays at once without menus, quitting when a
//! limit of 1 or more is reached.
LoopState deriveLoopState(int loopCount, int swingCount, const char* defaultLoopMode,
                          LoopState current);

//! The mode word of every movie open for an audio bandwidth text.
unsigned openModeFor(const char* audioBandwidth);

//! "Loop" 1, "Swing" 2, anything else 0, without regard to case.
__MVloopmode loopModeNamed(const char* name);

//! The integers x and y of "x,y", or false (and nothing set) when the text
//! is not two integers around a comma.
bool parseScreenLocation(const char* text, int* x, int* y);

//! The window's geometry for a screen location "x,y": its bottom left
//! corner x to the right and y plus the picture's height (less the menu
//! bar's 32 pixels when that is hidden) above the screen's bottom. Empty
//! when the location is not two integers around a comma.
std::string windowGeometry(const char* screenLocation, int imageHeight, bool menuShown);

#endif
