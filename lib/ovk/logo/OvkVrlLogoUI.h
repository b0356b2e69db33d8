// The widget of the logo panel: a 64 x 64 drawing area that may have a
// visual of its own.
#ifndef LIB_OVK_LOGO_OVKVRLLOGOUI_H
#define LIB_OVK_LOGO_OVKVRLLOGOUI_H

#include "Vk/VkComponent.h"

//! Visual drawing area named after the component.
class OvkVrlLogoUI : public VkComponent {
public:
    OvkVrlLogoUI(const char* name, Widget parent);
    explicit OvkVrlLogoUI(const char* name);
    //! Removes the resize and expose callbacks.
    ~OvkVrlLogoUI() override;
    const char* className() override;

    //! The window changed size (empty here).
    virtual void resizeLogo(Widget w, XtPointer callData);
    //! The window needs drawing (empty here).
    virtual void redrawLogo(Widget w, XtPointer callData);

    // The toolkit's entries; they do nothing once the component is gone.
    static void resizeLogoCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void redrawLogoCallback(Widget w, XtPointer clientData, XtPointer callData);

protected:
    void create(Widget parent);

    static String _defaultOvkVrlLogoUIResources[];
};

#endif
