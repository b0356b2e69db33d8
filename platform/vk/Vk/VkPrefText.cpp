/*
 * Edits one line of text, keeping the accepted value in _value and the pending edit in the text
 * field. changed compares the two, accept copies field to value and revert copies value to field.
 * Without a field the value stands in for the shown text, so changed is then false.
 */
#include "Vk/VkPrefText.h"

#include <Xm/Label.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include <cstring>

// A width of zero or less falls back to 10 columns.
VkPrefText::VkPrefText(const char* name, int columns)
    : VkPrefItem(name), _columns(columns > 0 ? columns : 10), _text(nullptr)
{
}

const char* VkPrefText::className() { return "VkPrefText"; }

Widget VkPrefText::createItem(Widget parent)
{
    Widget row = XtVaCreateWidget(_name, xmRowColumnWidgetClass, parent, XmNorientation,
                                  XmHORIZONTAL, nullptr);
    XmString s = XmStringCreateLocalized(_label);
    XtVaCreateManagedWidget("label", xmLabelWidgetClass, row, XmNlabelString, s, nullptr);
    XmStringFree(s);
    _text = XtVaCreateManagedWidget("text", xmTextFieldWidgetClass, row, XmNcolumns,
                                    static_cast<short>(_columns), nullptr);
    // Brings in a value that was set before the widgets existed.
    XmTextFieldSetString(_text, const_cast<char*>(_value.c_str()));
    XtManageChild(row);
    return row;
}

void VkPrefText::widgetDestroyed()
{
    // Cleared so that later calls fall back to _value and do not touch a dead widget.
    _text = nullptr;
    VkPrefItem::widgetDestroyed();
}

std::string VkPrefText::shownText() const
{
    if (!_text) return _value;
    char* s = XmTextFieldGetString(_text);
    std::string text = s ? s : "";
    XtFree(s);
    return text;
}

// Allocated with XtMalloc to match the caller's XtFree; the extra byte holds the terminating '\0'.
char* VkPrefText::getValue()
{
    std::string text = shownText();
    char* copy = XtMalloc(static_cast<Cardinal>(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void VkPrefText::setValue(const char* text)
{
    _value = text ? text : "";
    // Any unaccepted edit is overwritten: after setValue("a") the user may type "ab", and
    // setValue("c") then shows "c" with changed false.
    revert();
}

Boolean VkPrefText::changed() { return shownText() != _value; }

void VkPrefText::accept() { _value = shownText(); }

void VkPrefText::revert()
{
    if (_text) XmTextFieldSetString(_text, const_cast<char*>(_value.c_str()));
}
