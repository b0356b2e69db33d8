#include "Vk/VkMenuItem.h"

#include <Xm/Xm.h>

#include <vector>

#include "Vk/VkMenu.h"

VkMenuItem::VkMenuItem(const char* name)
    : VkComponent(name), _parentMenu(nullptr), _position(-1), _active(True)
{
}

VkMenuItem::~VkMenuItem()
{
    if (_parentMenu) _parentMenu->forgetItem(this);
}

const char* VkMenuItem::className() { return "VkMenuItem"; }

void VkMenuItem::activate()
{
    _active = True;
    if (_baseWidget) XtSetSensitive(_baseWidget, True);
}

void VkMenuItem::deactivate()
{
    _active = False;
    if (_baseWidget) XtSetSensitive(_baseWidget, False);
}

void VkMenuItem::setLabel(const char* text)
{
    if (!_baseWidget || !text) return;
    XmString s = XmStringCreateLocalized(const_cast<char*>(text));
    XtVaSetValues(_baseWidget, XmNlabelString, s, nullptr);
    XmStringFree(s);
}

Widget VkMenuItem::createEntryWidget(Widget parent, WidgetCreator create, const Arg* extra,
                                     Cardinal extraCount)
{
    std::vector<Arg> args;
    if (_position >= 0) {
        Arg position;
        XtSetArg(position, XmNpositionIndex, static_cast<short>(_position));
        args.push_back(position);
    }
    args.insert(args.end(), extra, extra + extraCount);
    return create(parent, _name, args.data(), static_cast<Cardinal>(args.size()));
}
