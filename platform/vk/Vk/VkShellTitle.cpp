#include "Vk/VkShellTitle.h"

#include <X11/Shell.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <Xm/Xm.h>

#include <cstring>
#include <string>

#include "Vk/VkLocale.h"
#include "platform/base/Utf8.h"

namespace {

// The legacy property's text and encoding; Xt writes it whenever the
// resource changes, before or after realization.
void setLegacy(Widget shell, const char* textResource, const char* encodingResource,
               const std::string& utf8)
{
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty property{};
    if (Xutf8TextListToTextProperty(XtDisplay(shell), list, 1, XStdICCTextStyle, &property) >= Success) {
        XtVaSetValues(shell, textResource, property.value, encodingResource, property.encoding,
                      nullptr);
        XFree(property.value);
    } else {
        XtVaSetValues(shell, textResource, utf8.c_str(), encodingResource, XA_STRING, nullptr);
    }
}

// The UTF-8 form of a legacy text resource; false when there is none.
bool legacyAsUtf8(Widget shell, const char* textResource, const char* encodingResource,
                  std::string& out)
{
    char* text = nullptr;
    Atom encoding = None;
    XtVaGetValues(shell, textResource, &text, encodingResource, &encoding, nullptr);
    if (!text) return false;
    // None: the text is in the locale's encoding (a resource file's title).
    if (encoding == None && VkTextLocaleIsUtf8()) {
        out = utf8Repaired(text);
        return true;
    }
    XTextProperty property{reinterpret_cast<unsigned char*>(text), encoding == None ? XA_STRING : encoding,
                           8, static_cast<unsigned long>(std::strlen(text))};
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(XtDisplay(shell), &property, &list, &count) >= Success) {
        out = count > 0 && list[0] ? list[0] : "";
        XFreeStringList(list);
    } else {
        out = utf8Repaired(text);
    }
    return true;
}

void putUtf8(Widget shell, const char* property, const std::string& utf8)
{
    Display* display = XtDisplay(shell);
    XChangeProperty(display, XtWindow(shell), XInternAtom(display, property, False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}

// Writes both UTF-8 properties from the legacy resources.
void putUtf8Titles(Widget shell)
{
    std::string text;
    if (legacyAsUtf8(shell, XtNtitle, XtNtitleEncoding, text)) putUtf8(shell, "_NET_WM_NAME", text);
    if (XtIsTopLevelShell(shell) && legacyAsUtf8(shell, XtNiconName, XtNiconNameEncoding, text))
        putUtf8(shell, "_NET_WM_ICON_NAME", text);
}

// A window manager reads the titles as the window maps: they must be on the
// window before XtPopup maps it.
void popupCallback(Widget shell, XtPointer, XtPointer)
{
    if (!XtIsRealized(shell)) XtRealizeWidget(shell);
    putUtf8Titles(shell);
}

void set(Widget shell, const char* textResource, const char* encodingResource, const char* text)
{
    if (!shell) return;
    setLegacy(shell, textResource, encodingResource, utf8Repaired(text ? text : ""));
    // Once per shell.
    XtRemoveCallback(shell, XtNpopupCallback, popupCallback, nullptr);
    XtAddCallback(shell, XtNpopupCallback, popupCallback, nullptr);
    if (XtIsRealized(shell)) putUtf8Titles(shell);
}

}  // namespace

void VkSetShellTitle(Widget shell, const char* text) { set(shell, XtNtitle, XtNtitleEncoding, text); }

void VkSetShellIconName(Widget shell, const char* text)
{
    set(shell, XtNiconName, XtNiconNameEncoding, text);
}
