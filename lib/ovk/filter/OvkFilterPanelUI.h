// The widgets of the filter panel: the rows' pane below the value lists'
// pane, Apply and Close, and the "Scale to filter" toggle.
#ifndef LIB_OVK_FILTER_OVKFILTERPANELUI_H
#define LIB_OVK_FILTER_OVKFILTERPANELUI_H

#include "Vk/VkComponent.h"

//! Form "ovkFilterPanes" (paned window), "ovkFilterButtonsRC" and
//! "ovkScaleToFilterToggle".
class OvkFilterPanelUI : public VkComponent {
public:
    OvkFilterPanelUI(const char* name, Widget parent);
    explicit OvkFilterPanelUI(const char* name);
    ~OvkFilterPanelUI() override;
    const char* className() override;

    //! Close was pressed (empty here).
    virtual void closeWindow(Widget w, XtPointer callData);
    //! Apply was pressed (empty here).
    virtual void doFilter(Widget w, XtPointer callData);
    //! The toggle changed (empty here).
    virtual void toggleScaleToFilter(Widget w, XtPointer callData);

    Widget applyButton() const { return _ovkFilterButton; }           //!< Apply
    Widget closeButton() const { return _ovkFilterCloseButton; }      //!< Close
    Widget panes() const { return _ovkFilterPanes; }                  //!< the paned window
    Widget itemListParent() const { return _ovkItemListParent; }      //!< the value lists' row
    Widget scaleToggle() const { return _ovkScaleToFilterToggle; }    //!< "Scale to filter"

protected:
    void create(Widget parent);

    Widget _ovkFilterButton;
    Widget _ovkFilterButtonsRC;
    Widget _ovkFilterCloseButton;
    Widget _ovkFilterForm;
    Widget _ovkFilterPanes;
    Widget _ovkItemListParent;
    Widget _ovkItemListScrolledWindow;
    Widget _ovkScaleToFilterToggle;

    static String _defaultOvkFilterPanelUIResources[];

private:
    static void closeWindowCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void doFilterCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void toggleScaleToFilterCallback(Widget w, XtPointer clientData, XtPointer callData);
};

#endif
