// A single text field that looks like a bold label (the height slider's
// value, for one).
#ifndef LIB_OVK_SELECTION_OVKLABELTEXT_H
#define LIB_OVK_SELECTION_OVKLABELTEXT_H

#include "lib/ovk/misc/OvkInterfaceEntry.h"
#include "lib/ovk/selection/OvkLabelTextUI.h"

//! Label text component.
class OvkLabelText : public OvkLabelTextUI {
public:
    //! Builds the field and makes it look like a label.
    OvkLabelText(const char* name, Widget parent);
    //! Builds no widgets.
    explicit OvkLabelText(const char* name);
    ~OvkLabelText() override;
    const char* className() override;

    //! The field's width in columns.
    void setColumns(int count);
    //! The field's text.
    void setValue(const char* text);

    //! A new label text under parent.
    static VkComponent* CreateOvkLabelText(const char* name, Widget parent);
    //! The interface table: "value" and "columns".
    static const OvkInterfaceEntry* RegisterOvkLabelTextInterface();
};

#endif
