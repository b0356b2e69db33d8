// The widgets of a value list: the column's name with Set All and Clear
// buttons, beside a multiple-selection list of the column's values.
#ifndef LIB_OVK_FILTER_OVKKEYSELECTIONSEARCHUI_H
#define LIB_OVK_FILTER_OVKKEYSELECTIONSEARCHUI_H

#include "lib/ovk/filter/OvkSearchExp.h"

//! Form with the buttons' form and the scrolled list "ovkKeySelectionSearchKeyList".
class OvkKeySelectionSearchUI : public OvkSearchExp {
public:
    OvkKeySelectionSearchUI(const char* name, Widget parent);
    explicit OvkKeySelectionSearchUI(const char* name);
    ~OvkKeySelectionSearchUI() override;
    const char* className() override;

    //! Set All was pressed (empty here).
    virtual void setAll(Widget w, XtPointer callData);
    //! Clear was pressed (empty here).
    virtual void clearAll(Widget w, XtPointer callData);

    Widget nameLabel() const { return _ovkKeySelectionSearchName; }         //!< the column's name
    Widget allButton() const { return _ovkKeySelectionSearchAllButton; }    //!< Set All
    Widget clearButton() const { return _ovkKeySelectionSearchClearButton; }  //!< Clear
    Widget list() const { return _ovkKeySelectionSearchKeyList; }           //!< the values

protected:
    void create(Widget parent);

    Widget _ovkKeySelectionSearchButtons;
    Widget _ovkKeySelectionSearchName;
    Widget _ovkKeySelectionSearchAllButton;
    Widget _ovkKeySelectionSearchClearButton;
    Widget _ovkKeySelectionSearchKeyListWindow;
    Widget _ovkKeySelectionSearchKeyList;

    static String _defaultOvkKeySelectionSearchUIResources[];

private:
    static void setAllCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void clearAllCallback(Widget w, XtPointer clientData, XtPointer callData);
};

#endif
