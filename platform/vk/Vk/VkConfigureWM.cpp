/*
 * Translates the flags into Motif decoration and function masks and sets both on the window's base
 * widget; a window without one is left alone.
 */
#include "Vk/VkConfigureWM.h"

#include <Xm/MwmUtil.h>
#include <Xm/Xm.h>

#include "Vk/VkSimpleWindow.h"

void VkConfigureWM(VkSimpleWindow* w, Boolean setAll, Boolean border, Boolean title,
                   Boolean menu, Boolean resize, Boolean iconify, Boolean maximize)
{
    if (!w || !w->baseWidget()) return;
    int decor = 0;
    int func = 0;
    // The ALL bits invert the meaning of the others: setAll with just resize on gives every
    // decoration and function except resizing. That is why MWM_FUNC_MOVE is added below without
    // setAll only.
    if (setAll) {
        decor |= MWM_DECOR_ALL;
        func |= MWM_FUNC_ALL;
    }
    if (border) decor |= MWM_DECOR_BORDER;
    if (title) decor |= MWM_DECOR_TITLE;
    if (menu) {
        decor |= MWM_DECOR_MENU;
        func |= MWM_FUNC_CLOSE;
    }
    if (resize) {
        decor |= MWM_DECOR_RESIZEH;
        func |= MWM_FUNC_RESIZE;
    }
    if (iconify) {
        decor |= MWM_DECOR_MINIMIZE;
        func |= MWM_FUNC_MINIMIZE;
    }
    if (maximize) {
        decor |= MWM_DECOR_MAXIMIZE;
        func |= MWM_FUNC_MAXIMIZE;
    }
    // Moving stays possible whatever the flags say.
    if (!setAll) func |= MWM_FUNC_MOVE;
    XtVaSetValues(w->baseWidget(), XmNmwmDecorations, decor, XmNmwmFunctions, func, nullptr);
}
