// The filter panel: one condition row per usable column of a table and one
// value list per column of interned strings. Apply announces the AND of
// their conditions and the "Scale to filter" state; Close hides the window
// that holds the panel.
#ifndef LIB_OVK_FILTER_OVKFILTERPANEL_H
#define LIB_OVK_FILTER_OVKFILTERPANEL_H

#include <vector>

#include "lib/ovk/filter/OvkFilterPanelUI.h"
#include "lib/ovk/filter/OvkSearchState.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

class DvExp;
class DvTable;
class OvkSearchCollection;
class OvkSearchExp;
class VkSimpleWindow;

//! The call data of "filterCallback". The expression (count 0, or NULL for
//! no condition) belongs to the receiver: it takes a reference, or frees
//! an unused one with ref and unref.
struct OvkFilterPanelPayload {
    DvExp* exp;              //!< the AND of the rows' conditions, or NULL
    Boolean scaleToFilter;   //!< the toggle's state
};

//! Filter panel component.
class OvkFilterPanel : public OvkFilterPanelUI {
public:
    //! Builds the panel with its collection "varFilters"; strings compare
    //! in lower case and a null makes a comparison null.
    OvkFilterPanel(const char* name, Widget parent);
    explicit OvkFilterPanel(const char* name);
    //! Deletes the rows and value lists it made and the collection.
    ~OvkFilterPanel() override;
    const char* className() override;

    //! One row per usable column, then the value lists (setKeyTables).
    void setTable(DvTable* table);
    //! One value list per interned-string column, over its sorted distinct values.
    void setKeyTables(DvTable* table);
    //! One value list per usable column of table.
    void addKeyTable(DvTable* table);

    //! Apply: announces "filterCallback" with an OvkFilterPanelPayload.
    void doFilter(Widget w, XtPointer callData) override;
    //! Close: hides the window.
    void closeWindow(Widget w, XtPointer callData) override;
    //! Does nothing: the toggle is read on Apply.
    void toggleScaleToFilter(Widget w, XtPointer callData) override;
    //! Hides the window that holds the panel (which must be set).
    void close();
    //! Shows or hides the toggle, which keeps its place.
    void showScaleToggle(Boolean show);

    //! The window that holds the panel (set by its owner).
    void setWindow(VkSimpleWindow* window) { _window = window; }
    //! The rows and value lists.
    OvkSearchCollection* searchCollection() const { return _searchCollection; }

    static VkComponent* CreateOvkFilterPanel(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkFilterPanelInterface();

    static const char* const filterCallback;

private:
    OvkSearchCollection* _searchCollection;
    VkSimpleWindow* _window;
    OvkSearchState _searchState;
    std::vector<OvkSearchExp*> _rows;  // made here, deleted here
};

#endif
