/*
 * A Motif list subclass whose contents come from a table of texts that the widget owns. Creation,
 * resource changes, VrHistoryListAdd and VrHistoryListClear all end in adopt, which copies the new
 * texts, frees the old table and refills the visible list, so that table and shown items stay in
 * step. Items put in through Motif's own list calls bypass the table and are lost at the next
 * adopt.
 */
#include "Vr/VrHistoryList.h"

#include <Xm/ListP.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct VrHistoryListPart {
    String* items;  // the resource value: owned table of owned texts
    int count;
};

// The superclass parts must come first and in this order, because Xt and Motif's list code reach
// their fields at those offsets.
struct VrHistoryListRec {
    CorePart core;
    XmPrimitivePart primitive;
    XmListPart list;
    VrHistoryListPart history;
};

struct VrHistoryListClassRec {
    CoreClassPart core_class;
    XmPrimitiveClassPart primitive_class;
    XmListClassPart list_class;
    struct {
        XtPointer extension;
    } history_class;
};

VrHistoryListPart& part(Widget w) { return reinterpret_cast<VrHistoryListRec*>(w)->history; }

#define HIST_OFFSET(field) static_cast<Cardinal>(offsetof(VrHistoryListRec, history.field))

// Xt stores just the pointer a caller passes for the items, so initialize and setValues replace it
// with an owned copy. A caller reading the resource gets the widget's own table, which it must not
// free and which the next change invalidates.
XtResource resources[] = {
    {const_cast<char*>(XmNhistoryListItems), const_cast<char*>("HistoryListItems"),
     const_cast<char*>(XmRStringTable), sizeof(String*), HIST_OFFSET(items),
     const_cast<char*>(XmRImmediate), nullptr},
    {const_cast<char*>(XmNhistoryListItemCount), const_cast<char*>("HistoryListItemCount"),
     const_cast<char*>(XmRInt), sizeof(int), HIST_OFFSET(count), const_cast<char*>(XmRImmediate),
     reinterpret_cast<XtPointer>(0)},
};

void freeTable(String* items, int count)
{
    if (!items) return;
    for (int i = 0; i < count; ++i) XtFree(items[i]);
    XtFree(reinterpret_cast<char*>(items));
}

// Makes the part own a copy of the given places and shows them.
void adopt(Widget w, String* items, int count, String* oldItems, int oldCount)
{
    std::vector<std::string> places;
    // A null entry becomes an empty text, so later entries keep their positions; a null table
    // counts as no places.
    for (int i = 0; items && i < count; ++i) places.emplace_back(items[i] ? items[i] : "");
    freeTable(oldItems, oldCount);
    VrHistoryListPart& p = part(w);
    p.count = static_cast<int>(places.size());
    p.items = p.count ? reinterpret_cast<String*>(XtMalloc(static_cast<Cardinal>(sizeof(String) * places.size())))
                      : nullptr;
    for (int i = 0; i < p.count; ++i) p.items[i] = XtNewString(places[static_cast<size_t>(i)].c_str());
    XmListDeleteAllItems(w);
    for (int i = 0; i < p.count; ++i) {
        XmString s = XmStringCreateLocalized(p.items[i]);
        // Position 0 appends, so the list shows the places in the table's order.
        XmListAddItemUnselected(w, s, 0);
        XmStringFree(s);
    }
}

void initialize(Widget, Widget w, ArgList, Cardinal*)
{
    VrHistoryListPart& p = part(w);
    if (p.count < 0) p.count = 0;
    // The given table belongs to the creator: adopt copies it and is told of no old table, so it
    // is not freed here.
    String* given = p.items;
    int count = given ? p.count : 0;
    p.items = nullptr;
    p.count = 0;
    adopt(w, given, count, nullptr, 0);
}

// Frees just the table; Xt goes on to call the list's own destroy method.
void destroy(Widget w) { freeTable(part(w).items, part(w).count); }

Boolean setValues(Widget old, Widget, Widget w, ArgList, Cardinal*)
{
    VrHistoryListPart& o = part(old);
    VrHistoryListPart& n = part(w);
    // The old record still holds the owned table, while the new one may hold a caller's pointer. A
    // new table or a new count is a change: cutting the count of an owned table from 5 to 3 copies
    // the first three texts and frees all five.
    if (o.items != n.items || o.count != n.count) {
        int count = n.items ? (n.count < 0 ? 0 : n.count) : 0;
        adopt(w, n.items, count, o.items, o.count);
        return True;
    }
    return False;
}

}  // namespace

static VrHistoryListClassRec vrHistoryListClassRec = {
    {
        reinterpret_cast<WidgetClass>(&xmListClassRec),       // superclass
        const_cast<char*>("VrHistoryList"),                   // class_name
        sizeof(VrHistoryListRec),                             // widget_size
        nullptr, nullptr, False,                              // class init, part init, inited
        initialize, nullptr,                                  // initialize, hook
        XtInheritRealize,                                     // realize
        nullptr, 0,                                           // actions
        resources, XtNumber(resources),                       // resources
        NULLQUARK, True, XtExposeCompressMaximal, True, False, // xrm_class, compression
        destroy,                                              // destroy
        XtInheritResize, XtInheritExpose,                     // resize, expose
        setValues, nullptr, XtInheritSetValuesAlmost, nullptr, // set values family
        nullptr,                                              // accept_focus
        XtVersion, nullptr, XtInheritTranslations,            // version, private, tm
        XtInheritQueryGeometry, XtInheritDisplayAccelerator,  // query geometry, accelerators
        nullptr,                                              // extension
    },
    {XmInheritBorderHighlight, XmInheritBorderUnhighlight, XtInheritTranslations, nullptr,
     nullptr, 0, nullptr},
    {nullptr},
    {nullptr},
};

WidgetClass vrHistoryListWidgetClass = reinterpret_cast<WidgetClass>(&vrHistoryListClassRec);

Widget VrCreateHistoryList(Widget parent, const char* name, ArgList args, Cardinal argCount)
{
    return XtCreateWidget(name, vrHistoryListWidgetClass, parent, args, argCount);
}

// Moves a known place to the top instead of listing it twice: adding b to a, b, c gives b, a, c.
// The comparison is exact, so "/tmp" and "/tmp/" are two places.
void VrHistoryListAdd(Widget list, const char* place)
{
    if (!list || !place || !XtIsSubclass(list, vrHistoryListWidgetClass)) return;
    VrHistoryListPart& p = part(list);
    std::vector<String> items;
    items.push_back(const_cast<String>(place));
    for (int i = 0; i < p.count; ++i) {
        if (strcmp(p.items[i], place) != 0) items.push_back(p.items[i]);
    }
    // adopt copies before it frees the old table.
    adopt(list, items.data(), static_cast<int>(items.size()), p.items, p.count);
}

// With no new items, adopt leaves a null table and a count of 0.
void VrHistoryListClear(Widget list)
{
    if (!list || !XtIsSubclass(list, vrHistoryListWidgetClass)) return;
    VrHistoryListPart& p = part(list);
    adopt(list, nullptr, 0, p.items, p.count);
}
