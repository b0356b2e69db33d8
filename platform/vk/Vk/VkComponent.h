// A user-interface component: a named object that owns one widget tree whose
// outermost widget is its base widget.
#ifndef VK_VKCOMPONENT_H
#define VK_VKCOMPONENT_H

#include <X11/Intrinsic.h>

#include "Vk/VkCallbackObject.h"

//! Base of every component: a name, a base widget, show/hide and the quit check.
class VkComponent : public VkCallbackObject {
public:
    //! Builds a component without widgets; the subclass makes the base widget.
    explicit VkComponent(const char* name);
    //! Destroys the base widget (when it still exists) and announces deleteCallback.
    virtual ~VkComponent();

    //! The class name as text ("VkComponent").
    virtual const char* className();
    //! Manages the base widget.
    virtual void show();
    //! Unmanages the base widget.
    virtual void hide();
    //! Realizes the base widget.
    virtual void realize();
    //! True allows the owner to close or quit.
    virtual Boolean okToQuit();
    //! The base widget.
    virtual operator Widget() const;
    //! Sets a named attribute (interface-builder protocol); false when unknown.
    virtual Boolean setAttribute(const char* name, XtPointer value);
    //! Names of the attributes setAttribute knows (NULL-terminated), or NULL.
    virtual const char** attributeList();
    //! Reads a named attribute; false when unknown.
    virtual Boolean getAttribute(const char* name, XtPointer* value);
    //! Called when the base widget is destroyed behind the component's back.
    virtual void widgetDestroyed();
    //! Called once, when the base widget is first mapped after realization.
    virtual void afterRealizeHook();

    //! The component's name.
    const char* name() const { return _name; }
    //! The base widget (NULL before it is made or after it was destroyed).
    Widget baseWidget() const { return _baseWidget; }
    //! Whether the base widget is managed.
    Boolean isShown() const;
    //! Whether p points at a live component.
    static Boolean isComponent(VkComponent* p);

    //! Name of the callback announced when the component is deleted.
    static const char* const deleteCallback;

protected:
    //! Watches the base widget for destruction and for its first mapping.
    void installDestroyHandler();
    //! Stops watching the base widget.
    void removeDestroyHandler();
    //! Runs afterRealizeHook unless it ran already.
    void runAfterRealizeHook();
    //! Installs resource lines (NULL-terminated) as defaults below this component.
    void setDefaultResources(Widget w, const String* resourceSpec);

    char* _name;
    Widget _baseWidget;

private:
    static void widgetDestroyedCallback(Widget, XtPointer clientData, XtPointer);
    static void structureHandler(Widget, XtPointer clientData, XEvent* event, Boolean*);

    Boolean _realizeHookPending;
    Boolean _afterRealizeDone;
};

#endif
