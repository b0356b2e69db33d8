// The base of a viewer window that lives inside a top-level window: its
// first showing replaces the holder's current viewer, so that one made by a
// load that fails never takes the place of the map shown; its menu panes go
// into the holder's menu bar, hidden until the window is first shown, so
// that a viewer's menus appear with the viewer.
#ifndef TERROV_APP_WINDOWAPP_H
#define TERROV_APP_WINDOWAPP_H

#include <Vk/VkComponent.h>
#include <Vk/VkComponentList.h>

class AppHolder;
class VkRadioSubMenu;
class VkSubMenu;
struct VkMenuDesc;

//! A viewer window in a holder.
class WindowApp : public VkComponent {
public:
    //! Made in holder, which owns it; the holder's current viewer stays
    //! until this one is first shown.
    WindowApp(const char* name, AppHolder* holder);
    //! Hides and deletes the panes, last first.
    ~WindowApp() override;
    const char* className() override;

    //! The first call shows the panes and installs the window in its
    //! holder; later calls show the component.
    void show() override;
    //! Makes a window with the same settings in holder.
    virtual WindowApp* copy(AppHolder* holder) = 0;

    //! A pane of the holder's menu bar, owned by this window.
    VkSubMenu* addMenuPane(const char* name);
    VkSubMenu* addMenuPane(const char* name, VkMenuDesc* desc);
    VkRadioSubMenu* addRadioMenuPane(const char* name);
    VkRadioSubMenu* addRadioMenuPane(const char* name, VkMenuDesc* desc);

    AppHolder* holder() const { return _holder; }  //!< the holding window
    bool shown() const { return _shown; }          //!< shown at least once

protected:
    AppHolder* _holder;       //!< the holding window
    bool _shown;              //!< the first show has run
    VkComponentList _panes;   //!< owned menu panes

private:
    //! Keeps pane, hidden until the first show.
    template <typename Pane>
    Pane* keep(Pane* pane);
};

#endif
