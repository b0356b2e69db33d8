// The widget of a label text: one read-only text field.
#ifndef LIB_OVK_SELECTION_OVKLABELTEXTUI_H
#define LIB_OVK_SELECTION_OVKLABELTEXTUI_H

#include "Vk/VkComponent.h"

//! A read-only text field named after the component.
class OvkLabelTextUI : public VkComponent {
public:
    //! Builds the field under parent.
    OvkLabelTextUI(const char* name, Widget parent);
    //! Builds no widgets.
    explicit OvkLabelTextUI(const char* name);
    ~OvkLabelTextUI() override;
    const char* className() override;

protected:
    //! Makes the field (unmanaged) under parent.
    void create(Widget parent);

    static String _defaultOvkLabelTextUIResources[];
};

#endif
