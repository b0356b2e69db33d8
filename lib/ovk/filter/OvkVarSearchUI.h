// The widgets of a condition row: label, operator menu, value field, value
// menu (for key columns) and the And/Or menu, side by side.
#ifndef LIB_OVK_FILTER_OVKVARSEARCHUI_H
#define LIB_OVK_FILTER_OVKVARSEARCHUI_H

#include "lib/ovk/filter/OvkSearchExp.h"

//! Horizontal row column of the row's widgets; keeps every menu item.
class OvkVarSearchUI : public OvkSearchExp {
public:
    OvkVarSearchUI(const char* name, Widget parent);
    explicit OvkVarSearchUI(const char* name);
    ~OvkVarSearchUI() override;
    const char* className() override;

    // The menu items' operations (empty here).
    virtual void setAnd(Widget w, XtPointer callData);
    virtual void setCompareEq(Widget w, XtPointer callData);
    virtual void setCompareGe(Widget w, XtPointer callData);
    virtual void setCompareGt(Widget w, XtPointer callData);
    virtual void setCompareLe(Widget w, XtPointer callData);
    virtual void setCompareLt(Widget w, XtPointer callData);
    virtual void setCompareNe(Widget w, XtPointer callData);
    virtual void setContains(Widget w, XtPointer callData);
    virtual void setEquals(Widget w, XtPointer callData);
    virtual void setIsNull(Widget w, XtPointer callData);
    virtual void setMatches(Widget w, XtPointer callData);
    virtual void setNoAndOr(Widget w, XtPointer callData);
    virtual void setOr(Widget w, XtPointer callData);

    Widget labelWidget() const { return _ovkVarSearchLabel; }                //!< the column's name
    Widget operatorMenu() const { return _ovkVarSearchOptionMenu; }          //!< the operator menu
    Widget valueField() const { return _ovkVarSearchValue; }                 //!< the value text
    Widget valueMenu() const { return _ovkVarSearchIndexOptionMenu; }        //!< the key values
    Widget andOrMenu() const { return _ovkVarSearchAndOrMenu; }              //!< And/Or
    //! An item of the three menus by its name ("ovkVarSearchGt"), or NULL.
    Widget menuItem(const char* name) const;

protected:
    void create(Widget parent);

    Widget _ovkVarSearchLabel;
    Widget _ovkVarSearchOptionMenu;
    Widget _ovkVarSearchOptionPulldown;
    Widget _ovkVarSearchValue;
    Widget _ovkVarSearchIndexOptionMenu;
    Widget _ovkVarSearchIndexPulldown;
    Widget _ovkVarSearchAndOrMenu;
    Widget _ovkVarSearchAndOrPulldown;
    // Operator items, in menu order.
    Widget _ovkVarSearchEq;
    Widget _ovkVarSearchNe;
    Widget _ovkVarSearchGt;
    Widget _ovkVarSearchLt;
    Widget _ovkVarSearchGe;
    Widget _ovkVarSearchLe;
    Widget _ovkVarSearchContains;
    Widget _ovkVarSearchMatches;
    Widget _ovkVarSearchEquals;
    Widget _ovkVarSearchIsNull;
    // The value menu's first item; key values follow it.
    Widget _ovkVarSearchIndexIgnored;
    // And/Or items.
    Widget _ovkVarSearchNoAndOr;
    Widget _ovkVarSearchAnd;
    Widget _ovkVarSearchOr;

    static String _defaultOvkVarSearchUIResources[];

private:
    Widget addItem(Widget pulldown, const char* name, XtCallbackProc callback);

    static void setAndCallback(Widget, XtPointer, XtPointer);
    static void setCompareEqCallback(Widget, XtPointer, XtPointer);
    static void setCompareGeCallback(Widget, XtPointer, XtPointer);
    static void setCompareGtCallback(Widget, XtPointer, XtPointer);
    static void setCompareLeCallback(Widget, XtPointer, XtPointer);
    static void setCompareLtCallback(Widget, XtPointer, XtPointer);
    static void setCompareNeCallback(Widget, XtPointer, XtPointer);
    static void setContainsCallback(Widget, XtPointer, XtPointer);
    static void setEqualsCallback(Widget, XtPointer, XtPointer);
    static void setIsNullCallback(Widget, XtPointer, XtPointer);
    static void setMatchesCallback(Widget, XtPointer, XtPointer);
    static void setNoAndOrCallback(Widget, XtPointer, XtPointer);
    static void setOrCallback(Widget, XtPointer, XtPointer);
};

#endif
