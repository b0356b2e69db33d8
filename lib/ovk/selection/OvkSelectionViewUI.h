// The widgets of the selection view: a title and two read-only fields
// stacked in a spring box.
#ifndef LIB_OVK_SELECTION_OVKSELECTIONVIEWUI_H
#define LIB_OVK_SELECTION_OVKSELECTIONVIEWUI_H

#include "Vk/VkComponent.h"

//! Title "ovkSelectionLabel", name field "ovkSelectionName" and message
//! field "ovkSelectionValue".
class OvkSelectionViewUI : public VkComponent {
public:
    //! Builds the widgets under parent.
    OvkSelectionViewUI(const char* name, Widget parent);
    //! Builds no widgets.
    explicit OvkSelectionViewUI(const char* name);
    ~OvkSelectionViewUI() override;
    const char* className() override;

    Widget titleWidget() const { return _selectionLabel; }  //!< the title label
    Widget nameWidget() const { return _selectionName; }    //!< the name field
    Widget valueWidget() const { return _selectionValue; }  //!< the message field

protected:
    //! Makes the spring box (unmanaged) and its children under parent.
    void create(Widget parent);

    Widget _selectionLabel;
    Widget _selectionName;
    Widget _selectionValue;

    static String _defaultOvkSelectionViewUIResources[];

private:
    Widget createField(const char* name, Pixel background);
};

#endif
