// Base of every binding component: a widget subtree with a name, built inside
// a parent or in a shell of its own, shown and hidden as a unit.
#ifndef SOXT_COMPONENT_H
#define SOXT_COMPONENT_H

#include <Inventor/SbLinear.h>
#include <Inventor/SbString.h>
#include <X11/Intrinsic.h>

class SoXtComponent;
//! Called when the user closes a component's own shell from the window manager.
typedef void SoXtComponentCB(void* userData, SoXtComponent* component);

class SoXtComponent {
public:
    //! Destroys the component's widgets (and its own shell, if it made one).
    virtual ~SoXtComponent();

    //! Manages the base widget and, for a component in its own shell, pops the shell up.
    virtual void show();
    //! Unmanages the base widget, or pops its own shell down.
    virtual void hide();
    //! Whether the component is shown and its window is mapped.
    SbBool isVisible();

    //! The base widget of the component.
    Widget getWidget() const { return _baseWidget; }
    //! Whether the component built a shell of its own.
    SbBool isTopLevelShell() const { return _ownShell != nullptr; }
    //! The shell the base widget lives in.
    Widget getShellWidget() const;
    //! The parent given at construction (or the shell the component made).
    Widget getParentWidget() const { return _parentWidget; }
    //! Sets or gets the size of the base widget (of the shell for an own shell).
    void setSize(const SbVec2s& size);
    SbVec2s getSize();
    //! The display of the base widget.
    Display* getDisplay();
    //! Window title and icon title of the component's own shell.
    void setTitle(const char* title);
    const char* getTitle() const { return _title.getString(); }
    void setIconTitle(const char* title);
    const char* getIconTitle() const { return _iconTitle.getString(); }
    //! Called instead of destroying the component when its shell is closed.
    void setWindowCloseCallback(SoXtComponentCB* func, void* data = nullptr);
    //! The component whose base widget is the given widget, or null.
    static SoXtComponent* getComponent(Widget widget);
    //! The widget name and class name of the component.
    const char* getWidgetName() const { return _widgetName.getString(); }
    const char* getClassName() const { return _className.getString(); }

protected:
    //! Builds inside parent when buildInsideParent and parent are given, else in an own shell.
    SoXtComponent(Widget parent = nullptr, const char* name = nullptr,
                  SbBool buildInsideParent = TRUE);
    //! Records the root widget the subclass built.
    void setBaseWidget(Widget widget);
    void setClassName(const char* name) { _className = name; }
    //! Called when the drawing area of the component is resized (size in pixels).
    virtual void sizeChanged(const SbVec2s& size);
    //! Called once the base widget has a window.
    virtual void afterRealizeHook() {}
    virtual const char* getDefaultWidgetName() const { return "SoXtComponent"; }
    virtual const char* getDefaultTitle() const { return "Xt Component"; }
    virtual const char* getDefaultIconTitle() const { return "Xt Component"; }

    //! Where subclasses build their widgets.
    Widget _parentWidget = nullptr;
    //! Whether the component was asked to build inside its parent.
    SbBool _buildInsideParent = TRUE;

private:
    static void baseDestroyedCB(Widget w, XtPointer client, XtPointer call);
    static void shellCloseCB(Widget w, XtPointer client, XtPointer call);
    static void structureEH(Widget w, XtPointer client, XEvent* event, Boolean* cont);

    Widget _baseWidget = nullptr;
    Widget _ownShell = nullptr;
    SbString _widgetName;
    SbString _className;
    SbString _title;
    SbString _iconTitle;
    SoXtComponentCB* _closeCB = nullptr;
    void* _closeData = nullptr;
    bool _realizeSeen = false;
};

#endif
