/*
 * Wraps a filter panel in a top-level window: the constructor builds the panel under the main
 * window widget, makes it the window's view and gives it a pointer back to the window, so that the
 * window manager's close can go through the panel's own close().
 */
#include "terrov/viewer/FilterWindow.h"

#include <Xm/Xm.h>

#include <Vk/VkConfigureWM.h>

#include "lib/ovk/filter/OvkFilterPanel.h"

FilterWindow::FilterWindow(const char* name, ArgList args, Cardinal argCount)
    : VkSimpleWindow(name, args, argCount), _filterPanel(nullptr)
{
    _filterPanel = new OvkFilterPanel("ovkFilterPanel", mainWindowWidget());
    XtVaSetValues(_filterPanel->baseWidget(), XmNwidth, 630, XmNheight, 630, nullptr);
    addView(_filterPanel);
    VkConfigureWM(this, False, True, True, True, True, True, True);
    _filterPanel->setWindow(this);
}

FilterWindow::~FilterWindow()
{
    delete _filterPanel;
}

const char* FilterWindow::className() { return "FilterWindow"; }

Boolean FilterWindow::okToQuit() { return True; }

void FilterWindow::handleWmDeleteMessage()
{
    _filterPanel->close();
}

void FilterWindow::handleWmQuitMessage() {}
