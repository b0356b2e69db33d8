/*
 * Reads X resources for a widget or for the application as a whole. Both VkGetResource forms build
 * parallel lists of name and class quarks, query the screen's database through lookup, and treat a
 * missing entry as null text. The widget form then converts the text to the requested type and can
 * fall back to a default, while the application form returns the text itself.
 */
#include "Vk/VkResource.h"

#include <X11/IntrinsicP.h>
#include <X11/StringDefs.h>

#include <cstring>
#include <string>
#include <vector>

#include "Vk/VkApp.h"

namespace {

const char* XtClassName(Widget w)
{
    return XtClass(w)->core_class.class_name;
}

// Dotted text adds one quark per component, so "a.b" adds two.
void appendComponents(const char* text, std::vector<XrmQuark>& quarks)
{
    XrmQuark parts[100];
    XrmStringToQuarkList(text, parts);
    for (int i = 0; parts[i] != NULLQUARK && i < 99; ++i) quarks.push_back(parts[i]);
}

// Name and class quarks from the root of w's tree down to w, as Xt itself
// builds them for widget resources.
void widgetPath(Widget w, std::vector<XrmQuark>& names, std::vector<XrmQuark>& classes)
{
    std::vector<Widget> chain;
    // The walk goes from w up to the root, so the chain is read in reverse to give root-first
    // order.
    for (Widget p = w; p; p = XtParent(p)) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Widget p = *it;
        if (!XtParent(p)) {
            String appName = nullptr;
            String appClass = nullptr;
            XtGetApplicationNameAndClass(XtDisplay(p), &appName, &appClass);
            names.push_back(XrmStringToQuark(XtName(p)));
            // The root is listed under the application's class, not its widget class, because
            // defaults files begin their entries with the application class.
            classes.push_back(XrmStringToQuark(appClass ? appClass : XtClassName(p)));
        } else {
            names.push_back(XrmStringToQuark(XtName(p)));
            classes.push_back(XrmStringToQuark(XtClassName(p)));
        }
    }
}

const char* lookup(XrmDatabase db, std::vector<XrmQuark> names, std::vector<XrmQuark> classes,
                   XrmRepresentation* type)
{
    // Names and classes are matched level by level. Under a two-level widget path, name "a.b" with
    // class "A" gives 4 against 3, and the lookup finds nothing.
    if (names.size() != classes.size()) return nullptr;
    // Xrm needs both lists ended by NULLQUARK; they were passed by value, so the caller's lists
    // stay unended.
    names.push_back(NULLQUARK);
    classes.push_back(NULLQUARK);
    XrmValue value{0, nullptr};
    if (!XrmQGetResource(db, names.data(), classes.data(), type, &value)) return nullptr;
    return value.addr;
}

// A converted value may be 0 (False, 0, black): success is told apart.
bool convert(Widget w, const char* text, const char* type, XtPointer* result)
{
    *result = nullptr;
    if (!text) return false;
    if (!type || strcmp(type, XtRString) == 0) {
        *result = const_cast<char*>(text);
        return true;
    }
    // The size counts the terminating '\0', as Xt expects of a string source.
    XrmValue from{static_cast<unsigned int>(strlen(text) + 1), const_cast<char*>(text)};
    // A null address makes the converter supply the storage, so the result must be copied out.
    XrmValue to{0, nullptr};
    if (!XtConvertAndStore(w, XtRString, &from, type, &to) || !to.addr) return false;
    // A value smaller than a pointer fills the first bytes and the rest stay zero; a larger one is
    // cut to pointer size.
    memcpy(result, to.addr, to.size < sizeof *result ? to.size : sizeof *result);
    return true;
}

}  // namespace

XtPointer VkGetResource(Widget w, const char* name, const char* className, const char* type,
                        const char* defaultValue)
{
    if (!w || !name) return nullptr;
    std::vector<XrmQuark> names, classes;
    widgetPath(w, names, classes);
    appendComponents(name, names);
    appendComponents(className ? className : name, classes);
    XrmRepresentation repType = NULLQUARK;
    const char* text = lookup(XtScreenDatabase(XtScreen(w)), names, classes, &repType);
    XtPointer value = nullptr;
    // The default is used when the entry is missing and also when its text does not convert. An
    // entry that converts to 0 is kept. If both fail the result is null.
    if (!convert(w, text, type, &value) && defaultValue) convert(w, defaultValue, type, &value);
    return value;
}

char* VkGetResource(const char* name, const char* className)
{
    if (!theApplication || !name) return nullptr;
    std::vector<XrmQuark> names, classes;
    // The path has just the application level above the name, so no widget in between takes part
    // in the match.
    names.push_back(XrmStringToQuark(theApplication->name()));
    classes.push_back(XrmStringToQuark(theApplication->applicationClassName()));
    appendComponents(name, names);
    appendComponents(className ? className : name, classes);
    XrmRepresentation repType = NULLQUARK;
    Widget shell = theApplication->baseWidget();
    // The text belongs to the resource database and must not be freed or changed by the caller.
    return const_cast<char*>(lookup(XtScreenDatabase(XtScreen(shell)), names, classes, &repType));
}

const char* VkGetMessageText(const char* key)
{
    if (!key || !*key) return nullptr;
    // The key serves as both name and class; a key with no entry gives null.
    return VkGetResource(key, key);
}

float VkResourceToFloat(XtPointer value)
{
    float f = 0.0f;
    // Copies the bytes back out in the layout convert stored them; a cast would convert the
    // pointer's number instead of reading its bits.
    memcpy(&f, &value, sizeof f);
    return f;
}
