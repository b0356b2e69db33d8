// A multiple-selection list of the values of one column: the rows whose
// value is selected are kept.
#ifndef LIB_OVK_FILTER_OVKKEYSELECTIONSEARCH_H
#define LIB_OVK_FILTER_OVKKEYSELECTIONSEARCH_H

#include "lib/ovk/filter/OvkKeySelectionSearchUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

class DvColumn;

//! Value list component.
class OvkKeySelectionSearch : public OvkKeySelectionSearchUI {
public:
    OvkKeySelectionSearch(const char* name, Widget parent);
    explicit OvkKeySelectionSearch(const char* name);
    //! Releases the column.
    ~OvkKeySelectionSearch() override;
    const char* className() override;

    //! Shows the values of column (held), one item per row, none selected.
    void setKeyColumn(DvColumn* keyColumn);
    //! (c = v) OR ... over the selected values, the latest first; NULL when
    //! none or all are selected.
    DvExp* getExp() override;
    //! Selects every value.
    void setAll(Widget w, XtPointer callData) override;
    //! Deselects every value.
    void clearAll(Widget w, XtPointer callData) override;
    //! Its sensitivity; the list is shown only while sensitive.
    void setSensitive(Boolean sensitive) override;
    //! Lets the name take its size once the widgets are realized.
    void afterRealizeHook() override;

    //! The column shown, or NULL.
    DvColumn* keyColumn() const { return _keyColumn; }

    static VkComponent* CreateOvkKeySelectionSearch(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkKeySelectionSearchInterface();

private:
    DvColumn* _keyColumn;
};

#endif
