// The window that holds a viewer's filter panel. The window manager's
// close only hides it (the panel's Close does the same); its viewer
// deletes it.
#ifndef TERROV_VIEWER_FILTERWINDOW_H
#define TERROV_VIEWER_FILTERWINDOW_H

#include <Vk/VkSimpleWindow.h>

class OvkFilterPanel;

//! Window of a filter panel.
class FilterWindow : public VkSimpleWindow {
public:
    //! The window with its panel "ovkFilterPanel", 630 x 630.
    FilterWindow(const char* name, ArgList args = nullptr, Cardinal argCount = 0);
    //! Deletes the panel.
    ~FilterWindow() override;
    const char* className() override;
    //! Always 1: the window holds nothing to save.
    Boolean okToQuit() override;
    //! Hides the window (through the panel's close).
    void handleWmDeleteMessage() override;
    //! Does nothing: the viewer's window decides about quitting.
    void handleWmQuitMessage() override;

    OvkFilterPanel* filterPanel() const { return _filterPanel; }  //!< the panel

private:
    OvkFilterPanel* _filterPanel;  //!< owned
};

#endif
