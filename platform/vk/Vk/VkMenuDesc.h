// Static menu descriptions: an array of entries ended by an END entry.
#ifndef VK_VKMENUDESC_H
#define VK_VKMENUDESC_H

#include <X11/Intrinsic.h>

//! Kind of a menu entry.
enum VkMenuItemType {
    ACTION,
    CONFIRMFIRSTACTION,
    TOGGLE,
    LABEL,
    SEPARATOR,
    SUBMENU,
    RADIOSUBMENU,
    OBJECT,
    BAR,
    OPTION,
    POPUP,
    END
};

//! One entry of a static menu description.
struct VkMenuDesc {
    VkMenuItemType menuType;           //!< kind of entry
    const char* name;                  //!< widget name (labels come from resources)
    XtCallbackProc callback;           //!< action or toggle callback
    VkMenuDesc* submenu;               //!< entries of a submenu
    XtPointer clientData;              //!< client data (NULL: the menu's default)
    XtCallbackProc undoCallback;       //!< kept for descriptions that carry one; unused
};

#endif
