/*
 * Turns regions and scene points into pixels of the viewer's drawing area, plays pointer and
 * button events there, and reads back what the overlay and the selection fields show. A region's
 * box centre goes through the camera's projection to a pixel, and the pointer is then sent to that
 * pixel. Clicks land wherever the pointer was left, so a move has to come before them. Camera,
 * viewport and texts are asked of the viewer anew on each call, so a pixel holds only while the
 * view stays as it was.
 */
#include "tests/terrov/viewer/MapUser.h"

#include <Xm/Xm.h>

#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>

#include "lib/dg/nodes/DgGeography.h"
#include "terrov/viewer/TerrovViewer.h"
#include "terrov/viewer/TerrovViewerForm.h"
#include "tests/lib/ovk/OvkTestSupport.h"

namespace terrovtest {

SoXtExaminerViewer* MapUser::ex() const { return _viewer->examinerViewer(); }

Widget MapUser::area() const { return ex()->getNormalWidget(); }

bool MapUser::pickMode()
{
    // The first of the viewer's buttons is the arrow of pick mode.
    WidgetList buttons = nullptr;
    Cardinal n = 0;
    XtVaGetValues(ex()->getButtonForm(), XmNchildren, &buttons, XmNnumChildren, &n, nullptr);
    if (n == 0) return false;
    ovktest::clickWidget(buttons[0]);
    return ovktest::runUntil([this] { return !ex()->isViewing(); });
}

bool MapUser::regionPoint(int i, int* x, int* y) const
{
    SoSearchAction search;
    search.setNode(_viewer->geographyNode());
    search.apply(_viewer->sceneRoot());
    if (!search.getPath()) return false;
    // The found path belongs to the search action, so the region is appended to a copy. The copy
    // starts with no references: ref keeps it alive through apply, and unref then frees it.
    SoPath* path = search.getPath()->copy();
    path->ref();
    path->append(i);
    const SbViewportRegion& viewport = ex()->getViewportRegion();
    SoGetBoundingBoxAction bounds(viewport);
    bounds.apply(path);
    path->unref();
    const SbBox3f box = bounds.getBoundingBox();
    if (box.isEmpty()) return false;
    const SbVec3f centre = box.getCenter();
    return screenPoint(centre[0], centre[1], centre[2], x, y);
}

bool MapUser::screenPoint(float px, float py, float pz, int* x, int* y) const
{
    const SbViewportRegion& viewport = ex()->getViewportRegion();
    const SbViewVolume volume = ex()->getCamera()->getViewVolume(viewport.getViewportAspectRatio());
    SbVec3f screen;
    volume.projectToScreen(SbVec3f(px, py, pz), screen);
    // The projection runs from 0 to 1 with its origin at the lower left, while X counts rows from
    // the top, hence 1 - y. In a 400 by 300 window (0.25, 0.75) gives x 100 and y 75.
    const SbVec2s size = viewport.getWindowSize();
    *x = int(screen[0] * size[0]);
    *y = int((1 - screen[1]) * size[1]);
    return *x >= 0 && *y >= 0 && *x < size[0] && *y < size[1];
}

void MapUser::pointTo(int x, int y)
{
    ovktest::pointerTo(area(), x, y);
    ovktest::settle();
}

bool MapUser::pointAt(int i, const std::string& expectLine0)
{
    int x, y;
    if (!regionPoint(i, &x, &y)) return false;
    auto named = [&] {
        std::vector<std::string> lines = overlay();
        return !lines.empty() && !lines[0].empty() &&
               (expectLine0.empty() || lines[0] == expectLine0);
    };
    // A normal redraw still pending from earlier work (a loaded machine
    // draws late) rightly takes the highlight away again; a person would
    // move the pointer a little, and so does this, within one deadline.
    for (int attempt = 0; attempt < 10; attempt++) {
        // Going one pixel aside first makes the return a real motion; a pointer already at (x, y)
        // would not move.
        if (attempt > 0) pointTo(x + 1, y);
        pointTo(x, y);
        if (ovktest::runUntil(named, 3000)) return true;
    }
    return false;
}

void MapUser::click(unsigned button, int count)
{
    // No settling between the clicks, so that two of them can count as a double click.
    for (int i = 0; i < count; i++) {
        ovktest::pointerButton(button, true);
        ovktest::pointerButton(button, false);
    }
    ovktest::settle();
}

std::vector<std::string> MapUser::overlay() const
{
    std::vector<std::string> lines;
    const SoMFString& text = _viewer->messageText()->string;
    for (int i = 0; i < text.getNum(); i++) lines.push_back(text[i].getString());
    return lines;
}

std::string MapUser::selectedName() const
{
    return ovktest::fieldText(XtNameToWidget(_viewer->baseWidget(), "*ovkSelectionName"));
}

std::string MapUser::selectedMessage() const
{
    return ovktest::fieldText(XtNameToWidget(_viewer->baseWidget(), "*ovkSelectionValue"));
}

}  // namespace terrovtest
