#include "Vk/VkProgressDialog.h"

#include <Xm/MessageB.h>
#include <Xm/Scale.h>

VkProgressDialog::VkProgressDialog(const char* name)
    : VkInterruptDialog(name), _percent(0)
{
}

const char* VkProgressDialog::className() { return "VkProgressDialog"; }

Widget VkProgressDialog::createDialog(Widget parent)
{
    Widget d = VkInterruptDialog::createDialog(parent);
    // The gauge is read-only: the work moves it, not the user.
    XtVaCreateManagedWidget("percentDone", xmScaleWidgetClass, d, XmNorientation,
                                     XmHORIZONTAL, XmNminimum, 0, XmNmaximum, 100, XmNshowValue,
                                     True, XmNsensitive, False, nullptr);
    return d;
}

void VkProgressDialog::prepost(const char* msg)
{
    VkInterruptDialog::prepost(msg);
    showPercent();
}

void VkProgressDialog::setPercentDone(int percent)
{
    _percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    showPercent();
}

void VkProgressDialog::showPercent()
{
    // One dialog per parent shell: the gauge of the one shown now.
    Widget gauge = _dialog ? XtNameToWidget(_dialog, "percentDone") : nullptr;
    if (!gauge) return;
    XmScaleSetValue(gauge, _percent);
    XFlush(XtDisplay(gauge));
}
