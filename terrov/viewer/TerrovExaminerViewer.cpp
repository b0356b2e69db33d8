/*
 * Postpones expose repaints while the application's busy level is above zero by scheduling another
 * redraw; other redraws go straight to the base viewer.
 */
#include "terrov/viewer/TerrovExaminerViewer.h"

#include <Vk/VkApp.h>

TerrovExaminerViewer::TerrovExaminerViewer(Widget parent, const char* name)
    : SoXtExaminerViewer(parent, name, TRUE, SoXtFullViewer::BUILD_ALL, SoXtViewer::BROWSER)
{
}

void TerrovExaminerViewer::redraw()
{
    if (isExposeRedraw() && theApplication && theApplication->busyCount() > 0) {
        scheduleRedraw();
        return;
    }
    SoXtExaminerViewer::redraw();
}
