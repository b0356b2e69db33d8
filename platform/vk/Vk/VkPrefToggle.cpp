/*
 * Keeps an accepted on/off value beside the state of a toggle button. Before the button exists, or
 * after it is destroyed, getValue answers with the stored value, so changed is false.
 */
#include "Vk/VkPrefToggle.h"

#include <Xm/ToggleB.h>

#include <cstring>

VkPrefToggle::VkPrefToggle(const char* name) : VkPrefItem(name), _value(False), _toggle(nullptr) {}

const char* VkPrefToggle::className() { return "VkPrefToggle"; }

Widget VkPrefToggle::createItem(Widget parent)
{
    // The button starts from the stored value, so a setValue made before build is not lost.
    _toggle = XtVaCreateManagedWidget(_name, xmToggleButtonWidgetClass, parent, XmNset,
                                      _value ? XmSET : XmUNSET, nullptr);
    // The application defaults label the toggle by its name unless the
    // program gave a label of its own.
    if (std::strcmp(_label, _name) != 0) {
        XmString s = XmStringCreateLocalized(_label);
        XtVaSetValues(_toggle, XmNlabelString, s, nullptr);
        XmStringFree(s);
    }
    return _toggle;
}

void VkPrefToggle::widgetDestroyed()
{
    _toggle = nullptr;
    VkPrefItem::widgetDestroyed();
}

Boolean VkPrefToggle::getValue()
{
    // Any nonzero button state becomes True, and setValue normalises in the same way, so changed
    // can compare the two directly.
    return _toggle ? (XmToggleButtonGetState(_toggle) ? True : False) : _value;
}

void VkPrefToggle::setValue(Boolean on)
{
    _value = on ? True : False;
    revert();
}

Boolean VkPrefToggle::changed() { return getValue() != _value; }

void VkPrefToggle::accept() { _value = getValue(); }

void VkPrefToggle::revert()
{
    // The last argument False keeps the button's value-changed callbacks from running when the
    // program sets the state.
    if (_toggle) XmToggleButtonSetState(_toggle, _value, False);
}
