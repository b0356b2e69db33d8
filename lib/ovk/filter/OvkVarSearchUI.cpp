/*
 * Builds one horizontal condition row out of a label, an operator menu, a text field, a value menu
 * and an And/Or menu, and turns menu choices into virtual calls. create makes the widgets from
 * left to right and hooks each operator and And/Or item to a static callback with the object as
 * client data. Such a callback casts the client data back and runs the operation of the same name
 * inside vkGuard. The operations have empty bodies here, so a choice has an effect only where a
 * derived class overrides them. menuItem finds items again by widget name.
 */
#include "lib/ovk/filter/OvkVarSearchUI.h"

#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>

#include "Vk/VkGuard.h"
#include "lib/ovk/misc/OvkArgs.h"

// Fallback resources, tied to the widgets by name: renaming a widget in create without its line
// here loses its text. The list must end in nullptr. In the entry for ovkVarSearchNoAndOr the
// value is a backslash and a space, because the resource parser drops plain leading blanks; the
// escaped blank survives as a one-space label.
String OvkVarSearchUI::_defaultOvkVarSearchUIResources[] = {
    const_cast<String>("*ovkVarSearchAnd.labelString:  And"),
    const_cast<String>("*ovkVarSearchAndOrMenu.labelString:  "),
    const_cast<String>("*ovkVarSearchContains.labelString:  Contains"),
    const_cast<String>("*ovkVarSearchEq.labelString:  ="),
    const_cast<String>("*ovkVarSearchEquals.labelString:  Equals"),
    const_cast<String>("*ovkVarSearchGe.labelString:  >="),
    const_cast<String>("*ovkVarSearchGt.labelString:  >"),
    const_cast<String>("*ovkVarSearchIndexIgnored.labelString:  <Ignored>"),
    const_cast<String>("*ovkVarSearchIndexOptionMenu.labelString:  "),
    const_cast<String>("*ovkVarSearchIsNull.labelString:  Is Null"),
    const_cast<String>("*ovkVarSearchLabel.labelString:  A reasonably long string"),
    const_cast<String>("*ovkVarSearchLe.labelString:  <="),
    const_cast<String>("*ovkVarSearchLt.labelString:  <"),
    const_cast<String>("*ovkVarSearchMatches.labelString:  Matches"),
    const_cast<String>("*ovkVarSearchNe.labelString:  !="),
    const_cast<String>("*ovkVarSearchNoAndOr.labelString:  \\ "),
    const_cast<String>("*ovkVarSearchOptionMenu.labelString:  "),
    const_cast<String>("*ovkVarSearchOr.labelString:  Or"),
    nullptr,
};

// The toolkit's entries: each calls its operation on the row.
#define OVK_VAR_SEARCH_CALLBACK(operation)                                              \
    void OvkVarSearchUI::operation##Callback(Widget w, XtPointer clientData, XtPointer callData) \
    {                                                                                   \
        auto* self = static_cast<OvkVarSearchUI*>(clientData);                          \
        vkGuard("OvkVarSearch", [&] { self->operation(w, callData); });                 \
    }                                                                                   \
    void OvkVarSearchUI::operation(Widget, XtPointer) {}

// Each use defines two functions: setAnd, for instance, yields the static setAndCallback, which Xt
// can call, and the empty virtual setAnd. A new operation needs both declarations in the class as
// well as a line here.
OVK_VAR_SEARCH_CALLBACK(setAnd)
OVK_VAR_SEARCH_CALLBACK(setCompareEq)
OVK_VAR_SEARCH_CALLBACK(setCompareGe)
OVK_VAR_SEARCH_CALLBACK(setCompareGt)
OVK_VAR_SEARCH_CALLBACK(setCompareLe)
OVK_VAR_SEARCH_CALLBACK(setCompareLt)
OVK_VAR_SEARCH_CALLBACK(setCompareNe)
OVK_VAR_SEARCH_CALLBACK(setContains)
OVK_VAR_SEARCH_CALLBACK(setEquals)
OVK_VAR_SEARCH_CALLBACK(setIsNull)
OVK_VAR_SEARCH_CALLBACK(setMatches)
OVK_VAR_SEARCH_CALLBACK(setNoAndOr)
OVK_VAR_SEARCH_CALLBACK(setOr)

#undef OVK_VAR_SEARCH_CALLBACK

OvkVarSearchUI::OvkVarSearchUI(const char* name, Widget parent) : OvkVarSearchUI(name) { create(parent); }

// Leaves the widgets null; they exist only after create has run. The other constructor delegates
// here first, so create starts from the same state.
OvkVarSearchUI::OvkVarSearchUI(const char* name)
    : OvkSearchExp(name),
      _ovkVarSearchLabel(nullptr),
      _ovkVarSearchOptionMenu(nullptr),
      _ovkVarSearchOptionPulldown(nullptr),
      _ovkVarSearchValue(nullptr),
      _ovkVarSearchIndexOptionMenu(nullptr),
      _ovkVarSearchIndexPulldown(nullptr),
      _ovkVarSearchAndOrMenu(nullptr),
      _ovkVarSearchAndOrPulldown(nullptr),
      _ovkVarSearchEq(nullptr),
      _ovkVarSearchNe(nullptr),
      _ovkVarSearchGt(nullptr),
      _ovkVarSearchLt(nullptr),
      _ovkVarSearchGe(nullptr),
      _ovkVarSearchLe(nullptr),
      _ovkVarSearchContains(nullptr),
      _ovkVarSearchMatches(nullptr),
      _ovkVarSearchEquals(nullptr),
      _ovkVarSearchIsNull(nullptr),
      _ovkVarSearchIndexIgnored(nullptr),
      _ovkVarSearchNoAndOr(nullptr),
      _ovkVarSearchAnd(nullptr),
      _ovkVarSearchOr(nullptr)
{
}

OvkVarSearchUI::~OvkVarSearchUI() {}

const char* OvkVarSearchUI::className() { return "OvkVarSearchUI"; }

// Calls on the same pulldown append, so call order is menu order. A null callback gives an item
// that reports nothing when chosen.
Widget OvkVarSearchUI::addItem(Widget pulldown, const char* name, XtCallbackProc callback)
{
    Widget item = XmCreatePushButton(pulldown, const_cast<char*>(name), nullptr, 0);
    // The client data must be an OvkVarSearchUI pointer, because the callbacks cast it straight
    // back to that type; a pointer to another class of the hierarchy could come back wrong.
    if (callback) XtAddCallback(item, XmNactivateCallback, callback, this);
    XtManageChild(item);
    return item;
}

Widget OvkVarSearchUI::menuItem(const char* name) const
{
    // Searches the operator, value and And/Or menus in that order and returns the first match.
    // "ovkVarSearchOr", for example, misses in the first two and is found in the third. Items
    // added later to the value menu are found too, so their names should differ from the fixed
    // ones.
    for (Widget pulldown : {_ovkVarSearchOptionPulldown, _ovkVarSearchIndexPulldown,
                            _ovkVarSearchAndOrPulldown}) {
        // Before create the pulldowns are null, and XtNameToWidget needs a real widget to start
        // from.
        if (!pulldown) continue;
        if (Widget w = XtNameToWidget(pulldown, name)) return w;
    }
    return nullptr;
}

void OvkVarSearchUI::create(Widget parent)
{
    // Has to precede the widget creation below, since widgets read their resources while they are
    // being created.
    setDefaultResources(parent, _defaultOvkVarSearchUIResources);
    OvkArgs row;
    row.add(XmNorientation, XmHORIZONTAL);
    _baseWidget = XmCreateRowColumn(parent, _name, row.list(), row.count());

    OvkArgs label;
    // With XmNrecomputeSize off, a later change of text doesn't resize the label. Its width
    // therefore comes from its first text, which is why the default resource is a long
    // placeholder. Shorter names end up against the operator menu because of the end alignment.
    label.add(XmNalignment, XmALIGNMENT_END).add(XmNrecomputeSize, False);
    _ovkVarSearchLabel = XmCreateLabel(_baseWidget, const_cast<char*>("ovkVarSearchLabel"),
                                       label.list(), label.count());
    XtManageChild(_ovkVarSearchLabel);

    // The pulldown is made before its option menu, which takes it through XmNsubMenuId, and both
    // have the row as parent, as Motif expects. It isn't managed here: the option menu posts it
    // when needed.
    _ovkVarSearchOptionPulldown =
        XmCreatePulldownMenu(_baseWidget, const_cast<char*>("ovkVarSearchOptionPulldown"), nullptr, 0);
    // The first item is what an option menu shows until another is chosen, so a new row starts on
    // "=".
    _ovkVarSearchEq = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchEq", setCompareEqCallback);
    _ovkVarSearchNe = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchNe", setCompareNeCallback);
    _ovkVarSearchGt = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchGt", setCompareGtCallback);
    _ovkVarSearchLt = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchLt", setCompareLtCallback);
    _ovkVarSearchGe = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchGe", setCompareGeCallback);
    _ovkVarSearchLe = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchLe", setCompareLeCallback);
    _ovkVarSearchContains = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchContains", setContainsCallback);
    _ovkVarSearchMatches = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchMatches", setMatchesCallback);
    _ovkVarSearchEquals = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchEquals", setEqualsCallback);
    _ovkVarSearchIsNull = addItem(_ovkVarSearchOptionPulldown, "ovkVarSearchIsNull", setIsNullCallback);
    OvkArgs operators;
    operators.addPointer(XmNsubMenuId, _ovkVarSearchOptionPulldown);
    _ovkVarSearchOptionMenu = XmCreateOptionMenu(_baseWidget, const_cast<char*>("ovkVarSearchOptionMenu"),
                                                 operators.list(), operators.count());
    XtManageChild(_ovkVarSearchOptionMenu);

    _ovkVarSearchValue = XmCreateTextField(_baseWidget, const_cast<char*>("ovkVarSearchValue"), nullptr, 0);
    XtManageChild(_ovkVarSearchValue);

    _ovkVarSearchIndexPulldown =
        XmCreatePulldownMenu(_baseWidget, const_cast<char*>("ovkVarSearchIndexPulldown"), nullptr, 0);
    // No callback: choosing this item calls no operation of the row.
    _ovkVarSearchIndexIgnored = addItem(_ovkVarSearchIndexPulldown, "ovkVarSearchIndexIgnored", nullptr);
    OvkArgs values;
    values.addPointer(XmNsubMenuId, _ovkVarSearchIndexPulldown);
    _ovkVarSearchIndexOptionMenu = XmCreateOptionMenu(
        _baseWidget, const_cast<char*>("ovkVarSearchIndexOptionMenu"), values.list(), values.count());
    XtManageChild(_ovkVarSearchIndexOptionMenu);

    _ovkVarSearchAndOrPulldown =
        XmCreatePulldownMenu(_baseWidget, const_cast<char*>("ovkVarSearchAndOrPulldown"), nullptr, 0);
    // Placed first so that a new row starts with neither And nor Or.
    _ovkVarSearchNoAndOr = addItem(_ovkVarSearchAndOrPulldown, "ovkVarSearchNoAndOr", setNoAndOrCallback);
    _ovkVarSearchAnd = addItem(_ovkVarSearchAndOrPulldown, "ovkVarSearchAnd", setAndCallback);
    _ovkVarSearchOr = addItem(_ovkVarSearchAndOrPulldown, "ovkVarSearchOr", setOrCallback);
    OvkArgs andOr;
    andOr.addPointer(XmNsubMenuId, _ovkVarSearchAndOrPulldown);
    _ovkVarSearchAndOrMenu = XmCreateOptionMenu(_baseWidget, const_cast<char*>("ovkVarSearchAndOrMenu"),
                                                andOr.list(), andOr.count());
    XtManageChild(_ovkVarSearchAndOrMenu);
    // Comes after _baseWidget is set, because the handler watches that widget for its destruction.
    // The row itself is left unmanaged here.
    installDestroyHandler();
}
