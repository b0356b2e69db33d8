// Shared by the viewer's display tests: the application (the components'
// test application with the viewer's defaults, the 3-D toolkit and the
// scene-node library), generated maps written to a private folder, and
// waits on the examiner viewer's frames and pixels.
#ifndef TESTS_TERROV_SUPPORT_TERROVTESTSUPPORT_H
#define TESTS_TERROV_SUPPORT_TERROVTESTSUPPORT_H

#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "tests/lib/ovk/OvkTestSupport.h"

class AppHolder;
class SoXtExaminerViewer;
class TerrovViewer;
class VkDialogManager;

namespace terrovtest {

//! Makes the application once: display, defaults, toolkit, node classes.
void init();

//! A generated map: fine square regions "r<i>" on a grid, grouped by
//! consecutive runs into coarse regions "g<k>" (when nCoarse > 0).
struct GridMap {
    unsigned nFine = 2;        //!< fine regions
    unsigned columns = 2;      //!< grid columns (rows follow)
    unsigned nCoarse = 0;      //!< coarse regions (0: one level)
    std::vector<double> h;     //!< height per fine region (default i + 1; NaN: none)
    std::vector<double> c;     //!< colour value per fine region (default i; NaN: none)
};

//! A private folder with a map's files: "fine.gfx" (and "coarse.gfx"),
//! "map.hierarchy", "regions.data" (columns name, h, c) and configurations.
class MapDir {
public:
    explicit MapDir(const GridMap& map);
    ~MapDir();
    MapDir(const MapDir&) = delete;
    MapDir& operator=(const MapDir&) = delete;

    //! Writes name in the folder; returns its path.
    std::string write(const std::string& name, const std::string& text) const;
    //! A configuration reading regions.data with the given view map body
    //! (and statements added to the input section, and an expressions
    //! section when expressions is not empty).
    std::string config(const std::string& name, const std::string& viewMap,
                       const std::string& input = "", const std::string& expressions = "") const;
    //! Rewrites regions.data with new heights and colour values, in place
    //! or by writing a new file and renaming it over the old one.
    void writeData(const std::vector<double>& h, const std::vector<double>& c,
                   bool byRename = false) const;
    const std::string& dir() const { return _dir; }  //!< the folder

private:
    std::string _dir;
    unsigned _nFine;
    unsigned _nCoarse;
};

//! A new shown top-level window ("appHolder").
AppHolder* newHolder();
//! A new window with the configuration file opened as a user does in
//! its folder (the working directory meanwhile); null when it shows no map.
AppHolder* openInFolder(const std::string& folder, const char* file);
//! The holder's viewer, or null.
TerrovViewer* viewerOf(AppHolder* holder);
//! Waits until the viewer's render area has drawn more than count frames
//! and the event queue is quiet; false on time-out.
bool waitForFrame(SoXtExaminerViewer* viewer, unsigned long count, int timeoutMs = 20000);
//! Lets the event loop go idle once, as the application's own loop does
//! between events, so that the work procedures waiting for that (the end
//! of a build's busy state) run; the tests' loops only dispatch events.
void runIdleWork();
//! Waits for the next frame after the current one.
bool waitForNextFrame(SoXtExaminerViewer* viewer, int timeoutMs = 20000);
//! The colour (0xRRGGBB) of the render area at a fraction of its size.
unsigned long mapPixel(SoXtExaminerViewer* viewer, double fx, double fy);
//! Chooses item of the holder's menu pane with the pointer (press on the
//! pane's button, click the item).
void chooseMenuItem(AppHolder* holder, const char* pane, const char* item);
//! The menu item's widget (searched through the holder's menu bar).
Widget menuItemWidget(AppHolder* holder, const char* item);

//! Once dialog is posted (also inside a nested loop that waits for it),
//! clicks its OK (ok) or Cancel button with the pointer.
void answerWhenPosted(VkDialogManager* dialog, bool ok);
//! The message of the dialog answerWhenPosted answered last ("" before).
std::string lastAnsweredMessage();
//! Red, green and blue of a packed colour.
int red(unsigned long rgb);
int green(unsigned long rgb);
int blue(unsigned long rgb);

}  // namespace terrovtest

#endif
